#pragma once
// The coroutine types, wherever the standard library keeps them: <coroutine> in C++20 libraries, the
// older <experimental/coroutine> in the web toolchain's libc++ (the compiler finds its traits in
// either place). Code names them through eng::coro, never std:: directly.
#if __has_include(<coroutine>)
#include <coroutine>
namespace eng::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace eng::coro
#else
#include <experimental/coroutine>
namespace eng::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace eng::coro
#endif
