/*
 * Runs coroutines as Routine entries of the TweenManager. StartRoutine moves the coroutine frame
 * into a new entry and resumes it; each co_await then lands in await_suspend, which finds that
 * entry through the promise and begins its wait.
 */
#include "engine/tween/Routine.h"

#include <algorithm>
#include <exception>

namespace eng {

using tween::detail::Entry;
using tween::detail::Kind;

namespace {

Entry* FindRoutine(tween::detail::Ref ref) {
    TweenManager* m = TweenManager::Current();
    Entry* e = m ? m->Resolve(ref) : nullptr;
    return (e && e->kind == Kind::Routine) ? e : nullptr;
}

}  // namespace

void Routine::promise_type::unhandled_exception() noexcept { std::terminate(); }

void WaitForSeconds::await_suspend(coro::coroutine_handle<Routine::promise_type> h) const noexcept {
    Routine::promise_type& p = h.promise();
    if (!p.manager) return;
    // A stopped routine has no live entry: it stays suspended until its frame is destroyed.
    if (Entry* e = p.manager->Resolve(p.ref)) p.manager->BeginWait(*e, std::max(0.0f, seconds));
}

bool RoutineHandle::IsRunning() const {
    const Entry* e = FindRoutine(ref_);
    return e && TweenManager::Current()->Live(*e);
}

void RoutineHandle::Stop() const {
    if (Entry* e = FindRoutine(ref_)) TweenManager::Current()->Kill(*e, false);
}

RoutineHandle StartRoutine(Component& owner, Routine routine) {
    if (!routine.handle_) return {};
    TweenManager& m = TweenManager::Get();
    const tween::detail::Ref ref = m.Create(Kind::Routine, &owner);
    Entry& e = m.At(ref);
    // Emptying `routine` hands the frame to the entry; otherwise the parameter's destructor would
    // destroy a frame still in use.
    auto h = std::exchange(routine.handle_, {});
    h.promise().manager = &m;
    h.promise().ref = ref;
    e.routine = h;
    // The promise must be filled in before this, as the body's first co_await reads it. Afterwards
    // only `ref` is used, since the body may already have ended.
    m.Resume(e);
    return RoutineHandle(ref);
}

}  // namespace eng
