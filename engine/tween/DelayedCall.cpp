/*
 * Stores a one-shot action as a Call entry in the TweenManager and returns a handle holding only
 * the entry's Ref. Both DelayedCall overloads meet in Make, where a null owner means no lifetime
 * check. Each handle query resolves the Ref again and does nothing when no matching entry is
 * found.
 */
#include "engine/tween/DelayedCall.h"

#include <algorithm>
#include <utility>

namespace eng {

using tween::detail::Entry;
using tween::detail::Kind;

namespace {

Entry* FindCall(tween::detail::Ref ref) {
    TweenManager* m = TweenManager::Current();
    Entry* e = m ? m->Resolve(ref) : nullptr;
    return (e && e->kind == Kind::Call) ? e : nullptr;
}

DelayedCallHandle Make(const Tracked* owner, float seconds, std::function<void()> action) {
    TweenManager& m = TweenManager::Get();
    const tween::detail::Ref ref = m.Create(Kind::Call, owner);
    Entry& e = m.At(ref);
    // With 0 as the first argument, std::max turns NaN into 0 as well as negative delays.
    e.delay = std::max(0.0f, seconds);
    e.onComplete = std::move(action);
    return DelayedCallHandle(ref);
}

}  // namespace

bool DelayedCallHandle::IsActive() const {
    const Entry* e = FindCall(ref_);
    return e && TweenManager::Current()->Live(*e);
}

void DelayedCallHandle::Kill(bool runNow) const {
    if (Entry* e = FindCall(ref_)) TweenManager::Current()->Kill(*e, runNow);
}

namespace tween {

DelayedCallHandle DelayedCall(const Tracked& owner, float seconds, std::function<void()> action) {
    return Make(&owner, seconds, std::move(action));
}

DelayedCallHandle DelayedCall(float seconds, std::function<void()> action) {
    return Make(nullptr, seconds, std::move(action));
}

}  // namespace tween
}  // namespace eng
