#pragma once
// Tweens: animate one value of a scene object (or of any Tracked object, such as a material) from
// its value when the tween starts to a target value over a duration in seconds of game time.
//
//   eng::tween::MoveY(transform, 3.0f, 0.5f).SetEase(Ease::OutCubic).SetDelay(0.2f).OnComplete([..]{..});
//
// Contract shared by every tween (the frame timing itself is in TweenManager.h):
// - The start value is read when the tween starts, that is once its delay has passed, not when it
//   is made. Every step writes the value for the time reached; the last step writes exactly the
//   target (a Yoyo tween with an even loop count ends exactly on its start value instead). With an
//   authored curve as ease, progress runs over the curve's keys from first to last and the final
//   value is start + (target - start) * the last key's value.
// - Single-coordinate tweens (MoveX, LocalMoveY, ...) write only their coordinate and keep the
//   others as they are at each step, so tweens of different coordinates combine, and code that
//   sets another coordinate every step (for example in OnUpdate) is not overwritten.
// - A tween whose target is destroyed ends silently at the next step: nothing is written and no
//   callback runs. Two tweens of the same value both write it; the one made later writes last.
// - Settings (ease, delay, loops, callbacks) are meant to be chained right where the tween is made.
//   Everything on an empty handle does nothing. Once a tween is appended to a sequence it belongs
//   to the sequence: Kill, Complete, SetDelay and SetLoops on its own handle do nothing.
// - Callbacks run on the main thread inside the Tweens stage (or inside Kill(true) / KillTweensOf
//   with complete). They may make, kill and complete any tween, destroy objects, and so on.
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/Math.h"
#include "engine/core/Tracked.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"

namespace eng {

// The part every tween and sequence handle shares. Copy freely; it reads empty once the tween
// ended (completed or killed), its target died, or its scene is gone.
class TweenHandle {
public:
    TweenHandle() = default;

    // True from creation until completion or kill (also while it waits out its delay).
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }
    // True once its delay has passed and it has read its start value.
    bool IsStarted() const;
    // Stops it. Without `complete` nothing more is written and no callback runs. With `complete`
    // it jumps to its final value at once (an endless one to the end of its current loop; one still
    // in its delay reads its start value first) and runs OnUpdate, then OnComplete.
    void Kill(bool complete = false) const;
    void Complete() const { Kill(true); }

    friend bool operator==(const TweenHandle&, const TweenHandle&) = default;

protected:
    explicit TweenHandle(tween::detail::Ref ref) : ref_(ref) {}
    tween::detail::Entry* entry() const;

    tween::detail::Ref ref_;

    friend class Sequence;
};

namespace tween::detail {
void SetEase(Ref ref, Ease ease);
void SetEase(Ref ref, const AnimationCurve& curve);
void SetDelay(Ref ref, float seconds);
void SetLoops(Ref ref, int loops, LoopType type);
void OnStart(Ref ref, std::function<void()> fn);
void OnUpdate(Ref ref, std::function<void()> fn);
void OnComplete(Ref ref, std::function<void()> fn);
}  // namespace tween::detail

// The chainable settings of Tween and Sequence; each returns the handle for further chaining.
template <class Self>
class TweenSettings : public TweenHandle {
public:
    // The easing curve by its Penner name (default: the manager's default ease for a tween,
    // Linear for a sequence, where it eases the sequence's own timeline).
    Self SetEase(Ease ease) const {
        tween::detail::SetEase(ref_, ease);
        return self();
    }
    // An authored curve instead (copied): progress 0..1 maps onto the curve's first..last key.
    Self SetEase(const AnimationCurve& curve) const {
        tween::detail::SetEase(ref_, curve);
        return self();
    }
    // Seconds to wait before starting. Ignored once started or nested. Negative counts as 0.
    Self SetDelay(float seconds) const {
        tween::detail::SetDelay(ref_, seconds);
        return self();
    }
    // How many times to play: 1 (the default) plays once, -1 (any negative) loops forever, 0
    // counts as 1. The delay is waited once, before the first loop. Ignored once nested; an endless
    // tween put into a sequence plays once there.
    Self SetLoops(int loops, LoopType type = LoopType::Restart) const {
        tween::detail::SetLoops(ref_, loops, type);
        return self();
    }
    // Runs once, when it starts (after its delay, just after reading its start value).
    Self OnStart(std::function<void()> fn) const {
        tween::detail::OnStart(ref_, std::move(fn));
        return self();
    }
    // Runs after every step that wrote a value, the final one included.
    Self OnUpdate(std::function<void()> fn) const {
        tween::detail::OnUpdate(ref_, std::move(fn));
        return self();
    }
    // Runs once when it completes (not when killed without completing, nor when its target died).
    // An endless tween completes only through Complete()/Kill(true).
    Self OnComplete(std::function<void()> fn) const {
        tween::detail::OnComplete(ref_, std::move(fn));
        return self();
    }

protected:
    using TweenHandle::TweenHandle;

private:
    Self self() const { return static_cast<const Self&>(*this); }
};

// A handle to one value tween (the factories below make them).
class Tween final : public TweenSettings<Tween> {
public:
    Tween() = default;
    explicit Tween(tween::detail::Ref ref) : TweenSettings(ref) {}
};

namespace tween {

namespace detail {

// Makes a tween of `target` with the given driver; `duration` < 0 counts as 0 (a zero-length
// tween writes its target value at its first step and completes).
Tween Make(const Tracked& target, std::unique_ptr<Driver> driver, float duration);

inline float Mix(float a, float b, float t) { return t == 0.0f ? a : (t == 1.0f ? b : a + (b - a) * t); }
inline Vec2 Mix(const Vec2& a, const Vec2& b, float t) { return t == 0.0f ? a : (t == 1.0f ? b : a + (b - a) * t); }
inline Vec3 Mix(const Vec3& a, const Vec3& b, float t) { return t == 0.0f ? a : (t == 1.0f ? b : a + (b - a) * t); }
inline Vec4 Mix(const Vec4& a, const Vec4& b, float t) { return t == 0.0f ? a : (t == 1.0f ? b : a + (b - a) * t); }
inline Rgba Mix(const Rgba& a, const Rgba& b, float t) { return t == 0.0f ? a : (t == 1.0f ? b : Lerp(a, b, t)); }

template <class T, class G>
using ValueOf = std::decay_t<std::invoke_result_t<G&, T&>>;

template <class T, class G, class S>
class PropertyDriver final : public Driver {
public:
    using V = ValueOf<T, G>;
    PropertyDriver(G get, S set, V to) : get_(std::move(get)), set_(std::move(set)), to_(to) {}
    void Begin(Tracked& target) override { from_ = std::invoke(get_, static_cast<T&>(target)); }
    void Apply(Tracked& target, float eased) override {
        std::invoke(set_, static_cast<T&>(target), Mix(from_, to_, eased));
    }

private:
    G get_;
    S set_;
    V from_{};
    V to_;
};

template <class T, class G, class S>
class FadeDriver final : public Driver {
public:
    FadeDriver(G get, S set, float to) : get_(std::move(get)), set_(std::move(set)), to_(to) {}
    void Begin(Tracked& target) override { from_ = Rgba(std::invoke(get_, static_cast<T&>(target))).a; }
    void Apply(Tracked& target, float eased) override {
        Rgba c = std::invoke(get_, static_cast<T&>(target));
        c.a = Mix(from_, to_, eased);
        std::invoke(set_, static_cast<T&>(target), c);
    }

private:
    G get_;
    S set_;
    float from_ = 0.0f;
    float to_;
};

}  // namespace detail

// ---- any value, through a getter and a setter ----------------------------------------------------
//
// `getter` is called as getter(target) and returns float, Vec2, Vec3, Vec4 or Rgba; `setter` as
// setter(target, value). Member functions work as they are, lambdas taking the target work too:
//   tween::To(camera, &Camera::fieldOfView, &Camera::SetFieldOfView, 18.0f, 2.5f);
//   tween::To(image, &Image::fillAmount, &Image::SetFillAmount, 1.0f, 4.0f);
//   tween::To(rect, [](RectTransform& r) { return r.anchoredPosition().x; },
//             [](RectTransform& r, float x) { r.SetAnchoredPosition({x, r.anchoredPosition().y}); },
//             600.0f, 0.3f);
// The tween's target (for KillTweensOf and for ending when destroyed) is `target`. Accessors are
// only ever called while the target is alive, with the target itself: capture nothing else that
// could die sooner.
template <class T, class G, class S>
Tween To(T& target, G getter, S setter, std::type_identity_t<detail::ValueOf<T, G>> end, float duration) {
    static_assert(std::is_base_of_v<Tracked, T>, "a tween's target must be Tracked (a scene object, a component, a material)");
    using V = detail::ValueOf<T, G>;
    static_assert(std::is_invocable_v<S&, T&, V>, "the setter must take the target and the getter's value");
    return detail::Make(target, std::make_unique<detail::PropertyDriver<T, G, S>>(std::move(getter), std::move(setter), end),
                        duration);
}

// The opacity of a colour: tweens only the alpha of the Rgba that getter returns, writing the whole
// colour back through setter with the other channels as they are at each step.
//   tween::Fade(*material, [](Material& m) { return m.color(); },
//               [](Material& m, const Rgba& c) { m.SetColor(c); }, 0.0f, 0.3f);
template <class T, class G, class S>
Tween Fade(T& target, G getter, S setter, float alpha, float duration) {
    static_assert(std::is_base_of_v<Tracked, T>, "a tween's target must be Tracked (a scene object, a component, a material)");
    static_assert(std::is_convertible_v<detail::ValueOf<T, G>, Rgba>, "Fade's getter returns a colour (Rgba)");
    return detail::Make(target, std::make_unique<detail::FadeDriver<T, G, S>>(std::move(getter), std::move(setter), alpha),
                        duration);
}

// ---- transforms (the target is the Transform) --------------------------------------------------

// World position, whole or one coordinate.
Tween Move(Transform& t, const Vec3& world, float duration);
Tween MoveX(Transform& t, float x, float duration);
Tween MoveY(Transform& t, float y, float duration);
Tween MoveZ(Transform& t, float z, float duration);
// Local position (relative to the parent), whole or one coordinate.
Tween LocalMove(Transform& t, const Vec3& local, float duration);
Tween LocalMoveX(Transform& t, float x, float duration);
Tween LocalMoveY(Transform& t, float y, float duration);
Tween LocalMoveZ(Transform& t, float z, float duration);

// World or local rotation to the rotation given by Euler angles in degrees (EulerDegrees order),
// the shortest way: (-5.95, -208.5, -89) and (-5.95, 151.5, -89) are the same end and the same path,
// and no tween of this kind turns more than 180 degrees. A Yoyo from +5 to -5 degrees about z rocks
// between the two through 0.
Tween Rotate(Transform& t, const Vec3& eulerDegrees, float duration);
Tween LocalRotate(Transform& t, const Vec3& eulerDegrees, float duration);
// Turns by Euler angles in degrees about the object's own axes, added to the rotation it has when
// the tween starts, all the way round: (0, 360, 0) makes one full turn about its own y axis. Writes
// the local rotation; ends exactly on start * EulerDegrees(delta).
Tween RotateBy(Transform& t, const Vec3& deltaDegrees, float duration);

// Local scale, per axis or the same on every axis.
Tween Scale(Transform& t, const Vec3& scale, float duration);
Tween Scale(Transform& t, float uniform, float duration);

// ---- the manager of the running scene ----------------------------------------------------------

// Stops every tween and sequence of `target` (see TweenManager::KillTweensOf): without `complete`
// none of their callbacks runs. Returns how many were stopped. Does nothing without a scene.
int KillTweensOf(const Tracked& target, bool complete = false);
// True while a tween or sequence of `target` is active.
bool IsTweening(const Tracked& target);
// The ease of tweens made from now on in this scene that name none (OutQuad until set).
void SetDefaultEase(Ease ease);
Ease DefaultEase();

}  // namespace tween
}  // namespace eng
