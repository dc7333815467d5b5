#pragma once
// Delayed calls: run an action once, after a number of seconds of game time, on the main thread
// inside the Tweens stage (timing rule in TweenManager.h: a 1 s call made in Update runs 60 frames
// later, in that frame's Tweens stage; a 0 s call made in Update runs in this frame's).
//
//   tween::DelayedCall(*this, 1.0f, [this] { inControl = true; });
//
// With an owner, the call is dropped unrun once the owner is destroyed, so the action may use the
// owner (and `this` of it) freely. Without an owner nothing checks anything: the action must hold
// only handles, and test them. KillTweensOf does not stop delayed calls (they are not tweens): keep
// the handle to cancel one.
#include <functional>

#include "engine/core/Tracked.h"
#include "engine/tween/TweenManager.h"

namespace eng {

// A handle to one pending delayed call; reads empty once the call ran or was killed.
class DelayedCallHandle {
public:
    DelayedCallHandle() = default;
    explicit DelayedCallHandle(tween::detail::Ref ref) : ref_(ref) {}

    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }
    // Cancels the call; with `runNow` the action runs at once instead (unless its owner is gone).
    void Kill(bool runNow = false) const;

    friend bool operator==(const DelayedCallHandle&, const DelayedCallHandle&) = default;

private:
    tween::detail::Ref ref_;
};

namespace tween {
// Runs `action` after `seconds` (negative counts as 0) unless `owner` is destroyed first.
DelayedCallHandle DelayedCall(const Tracked& owner, float seconds, std::function<void()> action);
// Runs `action` after `seconds`, whatever happens meanwhile.
DelayedCallHandle DelayedCall(float seconds, std::function<void()> action);
}  // namespace tween

}  // namespace eng
