#pragma once
// ArmIK: analytic two-bone inverse kinematics for a right and a left arm (shoulder, elbow, wrist).
//
// Each arm has three bones: the upper arm (rotates at the shoulder), the forearm (rotates at the
// elbow) and the hand (rotates at the wrist); the forearm must sit below the upper arm in the tree
// and the hand below the forearm. Bone lengths are read from the pose every solve. An effector
// gives the arm a target with a position weight and a rotation weight; a bend constraint says to
// which side the elbow points.
//
// Solve, per arm with a target and its three bones, on the pose the animation left:
//   - goal = lerp(wrist, target position + positionOffset, weight * positionWeight);
//   - the reach is clamped to [|upper - fore|, upper + fore] (an unreachable goal stretches the arm
//     straight towards it, a goal at the shoulder folds it; never NaN);
//   - the elbow lies in a plane through the shoulder and the goal; its side is the current pose's
//     elbow side turned towards the bend direction by weight * bendConstraint.weight;
//   - the shoulder and elbow are rotated (only their rotations change) so the wrist lands on the
//     goal; the upper arm keeps the elbow's hinge in the new bend plane;
//   - the hand's world rotation turns towards target rotation * rotationOffset by
//     weight * rotationWeight.
// With every weight of an arm at 0 (or the overall weight at 0) its bones keep the animated pose.
//
// In a scene nothing presents (Scene.h), no arm is solved: the solved pose only shows.
//
// Order in the frame: the solver runs in ArmIKSystem, stepped at the end of the Tweens stage
// (order kOrder, after tweens and delayed calls of lower order), so it sees this frame's animated
// pose (Animator and ClipPlayer write in Update) and this frame's tweened targets and weights, and
// physics (next stage) sees the solved pose. Solve() may also be called by hand.
//
// Bones that nothing else writes: the solver puts back, before each solve, the rotation a bone had
// before its last solve whenever the bone still holds exactly what the solver wrote. So a bone that
// no clip animates does not drift, and weights going to 0 return it to its own pose.
//
// Copying: Instantiate copies the component; bone handles inside the copied tree follow the copies,
// a target outside it stays pointed at the same object.
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Scene.h"

namespace eng {

class Transform;

struct IKEffector {
    Handle<Transform> target;
    float positionWeight = 0.0f;  // 0..1
    float rotationWeight = 0.0f;  // 0..1
    // Where the wrist reaches from the target's position, in the ArmIK object's frame (turned with
    // it, not scaled): a pose can draw the hand away from the point it follows, which stays put.
    Vec3 positionOffset{0.0f};
    // The hand's rotation relative to the target's when aligned (identity: the same world rotation).
    Quat rotationOffset{1, 0, 0, 0};
};

struct IKBendConstraint {
    float weight = 0.0f;  // 0..1: 0 keeps the pose's elbow side, 1 turns it fully to the direction
    // When set, the elbow points towards this object.
    Handle<Transform> bendGoal;
    // Otherwise the elbow points this way: a direction in the local space of the ArmIK's object.
    Vec3 direction{0.0f, -1.0f, 0.0f};
};

struct IKArm {
    Handle<Transform> upperArm;  // shoulder joint
    Handle<Transform> forearm;   // elbow joint
    Handle<Transform> hand;      // wrist joint
    IKEffector effector;
    IKBendConstraint bendConstraint;
};

class ArmIK : public Component {
public:
    ArmIK() = default;
    ArmIK(const ArmIK&) = default;

    // Overall weight, 0..1, multiplying every weight below.
    float weight = 1.0f;
    IKArm rightArm;
    IKArm leftArm;

    // Solves both arms now (ArmIKSystem calls it once per frame).
    void Solve();

    void OnEnable() override;
    void OnDisable() override;

private:
    struct BoneMemory {
        Quat before{1, 0, 0, 0};
        Quat written{1, 0, 0, 0};
        bool wrote = false;
    };
    struct ArmMemory {
        BoneMemory bones[3];
        bool warned = false;
    };
    void Restore(IKArm& arm, ArmMemory& memory);
    void SolveArm(IKArm& arm, ArmMemory& memory);

    ArmMemory rightMemory_;
    ArmMemory leftMemory_;
};

// Steps every enabled ArmIK of the scene, in the order they were enabled.
class ArmIKSystem : public SceneSystem {
public:
    static constexpr int kOrder = 1000;

    explicit ArmIKSystem(Scene& scene) : scene_(&scene) {}
    FrameStage stage() const override { return FrameStage::Tweens; }
    int order() const override { return kOrder; }
    void Step() override;

    void Add(ArmIK& solver);
    void Remove(ArmIK& solver);
    std::size_t solverCount() const;

private:
    Scene* scene_;
    std::vector<Handle<ArmIK>> solvers_;
};

}  // namespace eng
