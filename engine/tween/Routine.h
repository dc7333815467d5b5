#pragma once
// Timed routines: a coroutine owned by a component that waits seconds of game time between steps.
//
//   eng::Routine SocialFlipAnim::IE_SocialAnims() {
//       ... make this cycle's tweens ...
//       co_await eng::WaitForSeconds(2.1f);
//       co_socials = eng::StartRoutine(*this, IE_SocialAnims());
//   }
//   co_socials = eng::StartRoutine(*this, IE_SocialAnims());
//
// Contract:
// - StartRoutine runs the body at once, up to its first co_await (or its end), inside the call.
// - co_await WaitForSeconds(s) resumes the body in the Tweens stage, by the timing rule of delayed
//   calls (TweenManager.h): a wait begun in Update of frame N resumes in the Tweens stage of the
//   first frame with (frames since) / 60 >= s, and at the earliest in frame N's own; a wait begun
//   inside the Tweens stage resumes at the earliest in the next frame's. WaitForSeconds(0) therefore
//   means "in the next Tweens stage". WaitForSeconds is the only thing a routine can co_await.
// - The routine ends with its owner: once the owner is destroyed the body is never resumed again,
//   and its frame (with its locals) is destroyed at the next Tweens stage. Deactivating the owner
//   does not stop it. Stop() ends it the same way; a routine may stop itself, or its owner's other
//   routines, from inside its body.
// - A Routine that is never started is destroyed unrun. Exceptions must not leave the body
//   (std::terminate). Never destroy the scene from inside a routine.
#include <utility>

#include "engine/core/Coroutine.h"
#include "engine/scene/Component.h"
#include "engine/tween/TweenManager.h"

namespace eng {

class RoutineHandle;
struct WaitForSeconds;

// The return type of a routine's coroutine function. Move-only; pass it to StartRoutine.
class Routine {
public:
    struct promise_type {
        Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
        // Only timed waits may be awaited.
        WaitForSeconds await_transform(WaitForSeconds wait) noexcept;

        TweenManager* manager = nullptr;
        tween::detail::Ref ref;
    };

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

private:
    friend RoutineHandle StartRoutine(Component& owner, Routine routine);
    explicit Routine(coro::coroutine_handle<promise_type> h) : handle_(h) {}
    coro::coroutine_handle<promise_type> handle_;
};

// Waits `seconds` of game time (negative counts as 0) inside a routine: co_await WaitForSeconds(1.5f);
struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;

    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<Routine::promise_type> h) const noexcept;
    void await_resume() const noexcept {}
};

inline WaitForSeconds Routine::promise_type::await_transform(WaitForSeconds wait) noexcept { return wait; }

// A handle to a started routine; reads empty once it finished, was stopped or its owner died.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(tween::detail::Ref ref) : ref_(ref) {}

    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    void Stop() const;

    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;

private:
    tween::detail::Ref ref_;
};

// Starts `routine`, owned by `owner` (see the contract above).
RoutineHandle StartRoutine(Component& owner, Routine routine);

}  // namespace eng
