/*
 * Turns the public tween calls into entries of the current TweenManager and supplies the drivers
 * that write a Transform's position, rotation or scale. A factory builds a driver around the end
 * value and hands it to Make, which creates the entry and returns a handle holding just a Ref. The
 * manager later calls the driver's Begin once, to read the start value, and then Apply with the
 * eased progress of each step. Handle methods and settings resolve their Ref again on each call,
 * so a handle whose entry is dead or replaced quietly does nothing.
 */
#include "engine/tween/Tween.h"

#include <algorithm>

namespace eng {

using tween::detail::Driver;
using tween::detail::Entry;
using tween::detail::Kind;
using tween::detail::Mix;
using tween::detail::Ref;

namespace {

// Goes through Current(), not Get(), which asserts when there is no scene: a handle may outlive
// its manager and must then simply find nothing.
Entry* Find(Ref ref) {
    TweenManager* m = TweenManager::Current();
    return m ? m->Resolve(ref) : nullptr;
}

// Entries a tween handle may touch: value tweens and sequences.
Entry* FindTween(Ref ref) {
    // Routines and delayed calls share the same pool, so a Ref that resolves can still be of the
    // wrong kind.
    Entry* e = Find(ref);
    return (e && (e->kind == Kind::Tween || e->kind == Kind::Sequence)) ? e : nullptr;
}

// Unchecked downcast. It holds because the factories below pass Make the same Transform that these
// drivers are built for.
Transform& AsTransform(Tracked& t) { return static_cast<Transform&>(t); }

class PositionDriver final : public Driver {
public:
    // axis < 0: the whole position; 0, 1, 2: only x, y or z.
    PositionDriver(const Vec3& to, bool local, int axis) : to_(to), local_(local), axis_(axis) {}
    void Begin(Tracked& target) override {
        Transform& t = AsTransform(target);
        from_ = local_ ? t.localPosition() : t.position();
    }
    void Apply(Tracked& target, float eased) override {
        Transform& t = AsTransform(target);
        Vec3 p;
        if (axis_ < 0) {
            // Mix returns the end value itself at 1, so no rounding is left there; an ease beyond
            // 0..1 overshoots.
            p = Mix(from_, to_, eased);
        } else {
            // Read afresh at each step so that just one coordinate is replaced. With axis 1, y
            // going from 1 to 3 and eased 0.5, y becomes 2 while x and z stay as they are now.
            p = local_ ? t.localPosition() : t.position();
            p[axis_] = Mix(from_[axis_], to_[axis_], eased);
        }
        if (local_)
            t.SetLocalPosition(p);
        else
            t.SetPosition(p);
    }

private:
    Vec3 from_{0.0f};
    Vec3 to_;
    bool local_;
    int axis_;
};

// Turns between two orientations. The ends are written as stored, without slerp or normalize, so
// the last step adds no rounding.
class RotationDriver final : public Driver {
public:
    RotationDriver(const Quat& to, bool local) : to_(to), local_(local) {}
    void Begin(Tracked& target) override {
        Transform& t = AsTransform(target);
        from_ = local_ ? t.localRotation() : t.rotation();
    }
    void Apply(Tracked& target, float eased) override {
        // glm::slerp takes the short way round (it flips the end when the two are more than half
        // a turn apart).
        const Quat q = eased == 0.0f ? from_ : (eased == 1.0f ? to_ : glm::normalize(glm::slerp(from_, to_, eased)));
        Transform& t = AsTransform(target);
        if (local_)
            t.SetLocalRotation(q);
        else
            t.SetRotation(q);
    }

private:
    Quat from_{1.0f, 0.0f, 0.0f, 0.0f};
    Quat to_;
    bool local_;
};

// Scales the angles instead of interpolating between two orientations: a delta of (0, 360, 0) ends
// where it starts, so slerp would not move at all, while here eased 0.5 gives a half turn.
class RotateByDriver final : public Driver {
public:
    explicit RotateByDriver(const Vec3& delta) : delta_(delta) {}
    void Begin(Tracked& target) override {
        from_ = AsTransform(target).localRotation();
        // The delta stands on the right of the product, which makes it turn about the object's own
        // axes.
        end_ = glm::normalize(from_ * EulerDegrees(delta_));
    }
    void Apply(Tracked& target, float eased) override {
        const Quat q =
            eased == 0.0f ? from_ : (eased == 1.0f ? end_ : glm::normalize(from_ * EulerDegrees(delta_ * eased)));
        AsTransform(target).SetLocalRotation(q);
    }

private:
    Vec3 delta_;
    Quat from_{1.0f, 0.0f, 0.0f, 0.0f};
    Quat end_{1.0f, 0.0f, 0.0f, 0.0f};
};

class ScaleDriver final : public Driver {
public:
    explicit ScaleDriver(const Vec3& to) : to_(to) {}
    void Begin(Tracked& target) override { from_ = AsTransform(target).localScale(); }
    void Apply(Tracked& target, float eased) override { AsTransform(target).SetLocalScale(Mix(from_, to_, eased)); }

private:
    Vec3 from_{1.0f};
    Vec3 to_;
};

Tween MakePosition(Transform& t, const Vec3& to, bool local, int axis, float duration) {
    return tween::detail::Make(t, std::make_unique<PositionDriver>(to, local, axis), duration);
}

// The zeros in the other coordinates are never written: a single-axis PositionDriver reads only
// to_[axis].
Vec3 OnAxis(int axis, float v) {
    Vec3 p(0.0f);
    p[axis] = v;
    return p;
}

}  // namespace

// ---- handles ----------------------------------------------------------------------------------

Entry* TweenHandle::entry() const { return FindTween(ref_); }

bool TweenHandle::IsActive() const {
    const Entry* e = entry();
    // A non-null entry was resolved through Current(), so the manager exists here.
    return e && TweenManager::Current()->Live(*e);
}

bool TweenHandle::IsStarted() const {
    const Entry* e = entry();
    return e && e->started && TweenManager::Current()->Live(*e);
}

void TweenHandle::Kill(bool complete) const {
    if (Entry* e = entry()) TweenManager::Current()->Kill(*e, complete);
}

namespace tween::detail {

void SetEase(Ref ref, Ease ease) {
    if (Entry* e = FindTween(ref)) {
        e->ease = ease;
        // EasedValue prefers a curve whenever hasCurve is set, so a named ease must clear it for
        // the latest call to win.
        e->curve.reset();
        e->hasCurve = false;
    }
}

void SetEase(Ref ref, const AnimationCurve& curve) {
    if (Entry* e = FindTween(ref)) {
        e->curve = std::make_shared<const AnimationCurve>(curve);
        e->hasCurve = true;
    }
}

void SetDelay(Ref ref, float seconds) {
    // Nest has already counted a nested tween's delay into its item's length, and Advance measures
    // a started tween's time from the delay, so a change would make it jump.
    if (Entry* e = FindTween(ref); e && !e->started && !e->nested) e->delay = std::max(0.0f, seconds);
}

void SetLoops(Ref ref, int loops, LoopType type) {
    // Nest also fixes the item's length from the loop count, so that must not change afterwards.
    if (Entry* e = FindTween(ref); e && !e->nested) {
        e->loops = loops < 0 ? -1 : std::max(loops, 1);
        e->loopType = type;
    }
}

void OnStart(Ref ref, std::function<void()> fn) {
    if (Entry* e = FindTween(ref)) e->onStart = std::move(fn);
}

void OnUpdate(Ref ref, std::function<void()> fn) {
    if (Entry* e = FindTween(ref)) {
        // Must be set before fn is moved from. The manager calls onUpdate on this flag alone, and
        // calling an empty std::function throws.
        e->hasUpdate = static_cast<bool>(fn);
        e->onUpdate = std::move(fn);
    }
}

void OnComplete(Ref ref, std::function<void()> fn) {
    if (Entry* e = FindTween(ref)) e->onComplete = std::move(fn);
}

// Create stamps the entry with the current stage and default ease, so the first step comes in a
// later stage and a later SetDefaultEase does not affect it.
Tween Make(const Tracked& target, std::unique_ptr<Driver> driver, float duration) {
    TweenManager& m = TweenManager::Get();
    const Ref ref = m.Create(Kind::Tween, &target);
    Entry& e = m.At(ref);
    e.driver = std::move(driver);
    e.duration = std::max(0.0f, duration);
    return Tween(ref);
}

}  // namespace tween::detail

// ---- factories --------------------------------------------------------------------------------

namespace tween {

Tween Move(Transform& t, const Vec3& world, float duration) { return MakePosition(t, world, false, -1, duration); }
Tween MoveX(Transform& t, float x, float duration) { return MakePosition(t, OnAxis(0, x), false, 0, duration); }
Tween MoveY(Transform& t, float y, float duration) { return MakePosition(t, OnAxis(1, y), false, 1, duration); }
Tween MoveZ(Transform& t, float z, float duration) { return MakePosition(t, OnAxis(2, z), false, 2, duration); }
Tween LocalMove(Transform& t, const Vec3& local, float duration) { return MakePosition(t, local, true, -1, duration); }
Tween LocalMoveX(Transform& t, float x, float duration) { return MakePosition(t, OnAxis(0, x), true, 0, duration); }
Tween LocalMoveY(Transform& t, float y, float duration) { return MakePosition(t, OnAxis(1, y), true, 1, duration); }
Tween LocalMoveZ(Transform& t, float z, float duration) { return MakePosition(t, OnAxis(2, z), true, 2, duration); }

// The angles become a quaternion here, so whole turns are lost: 370 degrees about one axis is the
// same end as 10. RotateBy keeps the angles.
Tween Rotate(Transform& t, const Vec3& eulerDegrees, float duration) {
    return detail::Make(t, std::make_unique<RotationDriver>(EulerDegrees(eulerDegrees), false), duration);
}
Tween LocalRotate(Transform& t, const Vec3& eulerDegrees, float duration) {
    return detail::Make(t, std::make_unique<RotationDriver>(EulerDegrees(eulerDegrees), true), duration);
}
Tween RotateBy(Transform& t, const Vec3& deltaDegrees, float duration) {
    return detail::Make(t, std::make_unique<RotateByDriver>(deltaDegrees), duration);
}

Tween Scale(Transform& t, const Vec3& scale, float duration) {
    return detail::Make(t, std::make_unique<ScaleDriver>(scale), duration);
}
Tween Scale(Transform& t, float uniform, float duration) { return Scale(t, Vec3(uniform), duration); }

int KillTweensOf(const Tracked& target, bool complete) {
    TweenManager* m = TweenManager::Current();
    // Without a manager there is nothing to stop, so this returns 0 where Get() would assert.
    return m ? m->KillTweensOf(target, complete) : 0;
}

bool IsTweening(const Tracked& target) {
    const TweenManager* m = TweenManager::Current();
    return m && m->IsTweening(target);
}

void SetDefaultEase(Ease ease) { TweenManager::Get().SetDefaultEase(ease); }
Ease DefaultEase() { return TweenManager::Get().defaultEase(); }

}  // namespace tween
}  // namespace eng
