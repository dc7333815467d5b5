#include "engine/anim/ArmIK.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace eng {

namespace {

constexpr float kTiny = 1e-6f;

// Part of v perpendicular to the unit axis u.
Vec3 Perp(const Vec3& v, const Vec3& u) { return v - glm::dot(v, u) * u; }

// Some unit vector perpendicular to the unit vector u.
Vec3 AnyPerp(const Vec3& u) {
    const Vec3 helper = std::fabs(u.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    return glm::normalize(glm::cross(u, helper));
}

// Shortest rotation turning direction `from` into direction `to` (neither need be unit length).
Quat FromTo(const Vec3& from, const Vec3& to) {
    const float lf = glm::length(from);
    const float lt = glm::length(to);
    if (lf < kTiny || lt < kTiny) return Quat(1, 0, 0, 0);
    const Vec3 f = from / lf;
    const Vec3 t = to / lt;
    const float c = glm::dot(f, t);
    if (c < -0.999999f) return glm::angleAxis(kPi, AnyPerp(f));  // opposite: half a turn about any perpendicular
    const Vec3 axis = glm::cross(f, t);
    // Half-angle form: q = (1 + c, axis) normalized.
    return glm::normalize(Quat(1.0f + c, axis.x, axis.y, axis.z));
}

// Signed angle from a to b about the unit axis k (a and b perpendicular to k, any length).
float SignedAngle(const Vec3& a, const Vec3& b, const Vec3& k) {
    return std::atan2(glm::dot(glm::cross(a, b), k), glm::dot(a, b));
}

float Weight01(float w) { return std::isfinite(w) ? Clamp01(w) : 0.0f; }

}  // namespace

void ArmIK::OnEnable() { scene().System<ArmIKSystem>().Add(*this); }

void ArmIK::OnDisable() {
    if (ArmIKSystem* s = scene().FindSystem<ArmIKSystem>()) s->Remove(*this);
}

void ArmIK::Restore(IKArm& arm, ArmMemory& memory) {
    Transform* bones[3] = {arm.upperArm.get(), arm.forearm.get(), arm.hand.get()};
    for (int i = 0; i < 3; ++i) {
        BoneMemory& m = memory.bones[i];
        if (m.wrote && bones[i] && bones[i]->localRotation() == m.written) bones[i]->SetLocalRotation(m.before);
        m.wrote = false;
    }
}

void ArmIK::Solve() {
    Restore(rightArm, rightMemory_);
    Restore(leftArm, leftMemory_);
    if (!(Weight01(weight) > 0.0f)) return;
    SolveArm(rightArm, rightMemory_);
    SolveArm(leftArm, leftMemory_);
}

void ArmIK::SolveArm(IKArm& arm, ArmMemory& memory) {
    Transform* upper = arm.upperArm.get();
    Transform* fore = arm.forearm.get();
    Transform* hand = arm.hand.get();
    const Transform* target = arm.effector.target.get();
    if (!upper || !fore || !hand || !target) return;
    if (!fore->IsChildOf(*upper) || !hand->IsChildOf(*fore) || fore == upper || hand == fore) {
        if (!memory.warned) spdlog::warn("arm IK on '{}': the bones do not form a chain", gameObject().name());
        memory.warned = true;
        return;
    }
    const float w = Weight01(weight);
    const float wPos = w * Weight01(arm.effector.positionWeight);
    const float wRot = w * Weight01(arm.effector.rotationWeight);
    const float wBend = w * Weight01(arm.bendConstraint.weight);
    if (wPos <= 0.0f && wRot <= 0.0f && wBend <= 0.0f) return;

    Transform* bones[3] = {upper, fore, hand};
    for (int i = 0; i < 3; ++i) memory.bones[i].before = bones[i]->localRotation();

    const Vec3 S = upper->position();
    const Vec3 E = fore->position();
    const Vec3 W = hand->position();
    const float a = glm::length(E - S);
    const float b = glm::length(W - E);

    if (a > kTiny && b > kTiny && (wPos > 0.0f || wBend > 0.0f)) {
        const Vec3 reach = target->position() + transform().TransformDirection(arm.effector.positionOffset);
        const Vec3 goal = glm::mix(W, reach, wPos);
        // Axis from the shoulder towards the goal; a goal at the shoulder keeps the pose's direction.
        Vec3 toGoal = goal - S;
        float d = glm::length(toGoal);
        Vec3 u;
        if (d > 1e-5f * (a + b))
            u = toGoal / d;
        else if (glm::length(W - S) > 1e-5f * (a + b))
            u = glm::normalize(W - S);
        else
            u = glm::normalize(E - S);
        d = std::clamp(d, std::max(std::fabs(a - b), 1e-4f * (a + b)), a + b);

        // Elbow side: the pose's, turned towards the constraint's direction by the bend weight.
        Vec3 hintDir = arm.bendConstraint.bendGoal ? arm.bendConstraint.bendGoal->position() - S
                                                   : transform().rotation() * arm.bendConstraint.direction;
        Vec3 nHint = Perp(hintDir, u);
        Vec3 nPose = Perp(E - S, u);
        const bool hintOk = glm::length(nHint) > kTiny;
        if (glm::length(nPose) <= kTiny) nPose = hintOk ? nHint : AnyPerp(u);
        nPose = glm::normalize(nPose);
        Vec3 n = nPose;
        if (hintOk && wBend > 0.0f) {
            nHint = glm::normalize(nHint);
            n = glm::normalize(glm::angleAxis(wBend * SignedAngle(nPose, nHint, u), u) * nPose);
        }

        // Law of cosines for the angle at the shoulder, in double: near full reach the sine is very
        // sensitive to rounding of the cosine. At full reach the arm is exactly straight.
        float cosA = 1.0f;
        float sinA = 0.0f;
        if (d < a + b) {
            const double ad = a, bd = b, dd = d;
            const double c = std::clamp((ad * ad + dd * dd - bd * bd) / (2.0 * ad * dd), -1.0, 1.0);
            cosA = static_cast<float>(c);
            sinA = static_cast<float>(std::sqrt(std::max(0.0, 1.0 - c * c)));
        }
        const Vec3 elbow = S + a * (cosA * u + sinA * n);
        const Vec3 wrist = S + d * u;

        // Upper arm: swing the elbow into place, then twist about the upper arm so the elbow's hinge
        // (the normal of the shoulder-elbow-wrist plane) maps onto the new plane's. The twist fades
        // in as the pose bends, so a straight pose (no hinge to keep) does not pop.
        Quat r1 = FromTo(E - S, elbow - S);
        const Vec3 hingeOld = glm::cross(E - S, W - E);
        const float bentness = glm::length(hingeOld) / (a * b);  // sine of the pose's elbow bend
        const Vec3 hingeNew = glm::cross(n, u);
        const Vec3 k = glm::normalize(elbow - S);
        const Vec3 from = Perp(r1 * hingeOld, k);
        const Vec3 to = Perp(hingeNew, k);
        if (bentness > kTiny && glm::length(from) > kTiny && glm::length(to) > kTiny) {
            const float fade = std::min(1.0f, bentness / 0.1f);
            const float fadeSmooth = fade * fade * (3.0f - 2.0f * fade);
            r1 = glm::angleAxis(fadeSmooth * SignedAngle(from, to, k), k) * r1;
        }
        upper->SetRotation(r1 * upper->rotation());
        // Forearm: swing the wrist onto the goal about the (moved) elbow.
        const Vec3 e1 = fore->position();
        const Quat r2 = FromTo(hand->position() - e1, wrist - e1);
        fore->SetRotation(r2 * fore->rotation());
    }

    if (wRot > 0.0f) {
        const Quat aligned = glm::normalize(target->rotation() * arm.effector.rotationOffset);
        hand->SetRotation(glm::slerp(hand->rotation(), aligned, wRot));
    }

    for (int i = 0; i < 3; ++i) {
        memory.bones[i].written = bones[i]->localRotation();
        memory.bones[i].wrote = true;
    }
}

// ---- ArmIKSystem ------------------------------------------------------------------------------

void ArmIKSystem::Add(ArmIK& solver) {
    for (const auto& h : solvers_)
        if (h.get() == &solver) return;
    solvers_.emplace_back(&solver);
}

void ArmIKSystem::Remove(ArmIK& solver) {
    for (auto& h : solvers_)
        if (h.get() == &solver) h.Reset();
}

std::size_t ArmIKSystem::solverCount() const {
    std::size_t n = 0;
    for (const auto& h : solvers_) n += h ? 1 : 0;
    return n;
}

void ArmIKSystem::Step() {
    if (!scene_->presented()) return;  // the solved pose only shows (see Scene.h)
    for (std::size_t i = 0; i < solvers_.size(); ++i)
        if (ArmIK* s = solvers_[i].get()) s->Solve();
    solvers_.erase(std::remove_if(solvers_.begin(), solvers_.end(), [](const Handle<ArmIK>& h) { return !h; }),
                   solvers_.end());
}

}  // namespace eng
