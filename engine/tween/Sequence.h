#pragma once
// Sequence: tweens, waits and callbacks laid out on one timeline and played as one tween.
//
//   Sequence s = tween::NewSequence();
//   s.AppendInterval(rest).Append(tween::LocalMoveY(sight, 0.9f, 0.4f).SetEase(Ease::Linear))
//    .AppendInterval(rest).SetLoops(-1, LoopType::Yoyo);
//
// Building: items are added until the sequence starts (its first step after its delay); later
// additions are ignored. A tween can join one sequence only, and only before it has started (a
// tween made this frame has not). Its own delay, loops and ease play inside its slot, whose length
// is delay + loops * duration (an endless tween plays once). From then on the sequence drives it:
// its own handle still reads active, but Kill, Complete, SetDelay and SetLoops on it do nothing.
//
// Playing: a sequence is a tween of its timeline (see Tween.h for delay, loops, callbacks and
// Complete; its default ease is Linear and eases the whole timeline). Each step moves the playhead;
// moving forwards, every tween the playhead reaches or passes is brought to its time in timeline
// order (starting it, reading its start value, then and only then), and every callback reached
// runs once per forward pass, after the tweens placed before it. A Yoyo pass backwards plays the
// tweens backwards to their start values, in reverse order, and runs no callbacks; a Restart loop
// rewinds every tween to its start value before the next pass. A nested tween's OnComplete runs
// whenever a forward pass takes it to its end.
//
// Targets: a sequence counts as a tween of every target of the tweens it holds, plus the one given
// to SetTarget. It ends silently as soon as any of them is destroyed, and KillTweensOf any of them
// stops the whole sequence. A sequence holding only waits and callbacks has no target: give it one
// with SetTarget (usually the component that made it), or an endless one runs forever.
#include <functional>

#include "engine/core/Tracked.h"
#include "engine/tween/Tween.h"

namespace eng {

class Sequence final : public TweenSettings<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(tween::detail::Ref ref) : TweenSettings(ref) {}

    // Places `t` (a Tween or another Sequence) at the end of the timeline.
    Sequence Append(const TweenHandle& t) const;
    // Places `t` where the last item added (by any of these calls) was placed, so it plays
    // alongside it.
    Sequence Join(const TweenHandle& t) const;
    // Places `t` at `at` seconds from the start of the timeline (negative counts as 0).
    Sequence Insert(float at, const TweenHandle& t) const;
    // Lengthens the timeline by a wait.
    Sequence AppendInterval(float seconds) const;
    // Runs `fn` at the end of the timeline as it is now, or at `at` seconds.
    Sequence AppendCallback(std::function<void()> fn) const;
    Sequence InsertCallback(float at, std::function<void()> fn) const;
    // One more object whose death ends the sequence and whose KillTweensOf stops it.
    Sequence SetTarget(const Tracked& target) const;

    // Length of one pass of the timeline, in seconds (0 for an empty or ended sequence).
    float Duration() const;
};

namespace tween {
// A new, empty sequence in the running scene. Its clock starts like a tween's (TweenManager.h).
Sequence NewSequence();
}  // namespace tween

}  // namespace eng
