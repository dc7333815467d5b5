#include "engine/anim/ArmIK.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "AnimTestUtil.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Scene.h"

namespace {

using animtest::AngleBetween;
using animtest::ExpectVecNear;
using animtest::Finite;
using eng::ArmIK;
using eng::EulerDegrees;
using eng::GameObject;
using eng::IKArm;
using eng::Quat;
using eng::Scene;
using eng::Transform;
using eng::Vec3;

struct ArmBones {
    Transform* upper;
    Transform* fore;
    Transform* hand;
    Vec3 S() const { return upper->position(); }
    Vec3 E() const { return fore->position(); }
    Vec3 W() const { return hand->position(); }
};

// A skin with two arms. Right: shoulder at the origin, upper arm 1 along +x, forearm 0.8 bent 60
// degrees up about z (wrist at (1.4, 0.693, 0)). Left: shoulder at (-0.5, 0, 0), upper arm 0.9 along
// -x, forearm 0.7 bent 45 degrees down.
class ArmIKTest : public ::testing::Test {
protected:
    void SetUp() override {
        skin = &scene.CreateObject("Skin");
        right = MakeArm(*skin, "R", Vec3(0, 0, 0), Vec3(1, 0, 0), 60.0f, Vec3(0.8f, 0, 0));
        left = MakeArm(*skin, "L", Vec3(-0.5f, 0, 0), Vec3(-0.9f, 0, 0), -45.0f, Vec3(-0.7f, 0, 0));
        targetR = &scene.CreateObject("TargetR").transform();
        targetL = &scene.CreateObject("TargetL").transform();
        ik = &skin->AddComponent<ArmIK>();
        Wire(ik->rightArm, right, targetR);
        Wire(ik->leftArm, left, targetL);
        restWristR = right.W();
        restRotations[0] = right.upper->localRotation();
        restRotations[1] = right.fore->localRotation();
        restRotations[2] = right.hand->localRotation();
    }
    static ArmBones MakeArm(GameObject& root, const char* side, const Vec3& shoulder, const Vec3& elbow, float bendZ,
                            const Vec3& wrist) {
        GameObject& u = root.CreateChild(std::string(side) + "Upper");
        u.transform().SetLocalPosition(shoulder);
        GameObject& f = u.CreateChild(std::string(side) + "Fore");
        f.transform().SetLocalPosition(elbow);
        f.transform().SetLocalRotation(EulerDegrees(Vec3(0, 0, bendZ)));
        GameObject& h = f.CreateChild(std::string(side) + "Hand");
        h.transform().SetLocalPosition(wrist);
        return {&u.transform(), &f.transform(), &h.transform()};
    }
    static void Wire(IKArm& arm, const ArmBones& b, Transform* target) {
        arm.upperArm = b.upper;
        arm.forearm = b.fore;
        arm.hand = b.hand;
        arm.effector.target = target;
    }
    void ExpectLengthsKept(const ArmBones& b, float upper, float fore) {
        EXPECT_NEAR(glm::length(b.E() - b.S()), upper, 1e-4f);
        EXPECT_NEAR(glm::length(b.W() - b.E()), fore, 1e-4f);
    }
    void ExpectRestPose() {
        EXPECT_NEAR(AngleBetween(right.upper->localRotation(), restRotations[0]), 0.0f, 1e-3f);
        EXPECT_NEAR(AngleBetween(right.fore->localRotation(), restRotations[1]), 0.0f, 1e-3f);
        EXPECT_NEAR(AngleBetween(right.hand->localRotation(), restRotations[2]), 0.0f, 1e-3f);
    }

    Scene scene;
    GameObject* skin = nullptr;
    ArmBones right{}, left{};
    Transform* targetR = nullptr;
    Transform* targetL = nullptr;
    ArmIK* ik = nullptr;
    Vec3 restWristR{0.0f};
    Quat restRotations[3];
};

TEST_F(ArmIKTest, WristsReachReachableTargetsExactly) {
    ik->rightArm.effector.positionWeight = 1.0f;
    ik->leftArm.effector.positionWeight = 1.0f;
    const Vec3 targets[] = {Vec3(1.2f, 0.5f, 0.3f), Vec3(0, 1.5f, 0),    Vec3(-0.5f, -0.5f, 1.0f),
                            Vec3(0.3f, 0.2f, -1.2f), Vec3(1.79f, 0, 0), Vec3(0.25f, 0, 0.1f)};
    for (const Vec3& t : targets) {
        targetR->SetPosition(t);
        targetL->SetPosition(Vec3(-0.5f - t.x, t.y, t.z));  // the mirror image about the left shoulder
        scene.Frame();  // the solver runs in its system, after the frame's updates and tweens
        ExpectVecNear(right.W(), t);
        ExpectLengthsKept(right, 1.0f, 0.8f);
        ExpectVecNear(right.S(), Vec3(0));
        // The elbow stays a hinge: the forearm still turns only about its rest bend axis (local z);
        // the upper arm took the twist.
        for (const ArmBones* b : {&right, &left}) {
            EXPECT_NEAR(b->fore->localRotation().x, 0.0f, 1e-4f);
            EXPECT_NEAR(b->fore->localRotation().y, 0.0f, 1e-4f);
        }
        const Vec3 tl = targetL->position();
        if (glm::length(tl - left.S()) <= 1.6f) ExpectVecNear(left.W(), tl);
        ExpectLengthsKept(left, 0.9f, 0.7f);
    }
}

// The offset moves where the wrist reaches, not the target; it turns with the solver's object
// (the skin turned a quarter about y turns it too) and at 0 the target is reached as before.
TEST_F(ArmIKTest, PositionOffsetDrawsTheWristAwayFromItsTarget) {
    ik->rightArm.effector.positionWeight = 1.0f;
    struct Case {
        float skinYaw;
        Vec3 offset;
        Vec3 wrist;  // where the right wrist must land, the target at (1.0, 0.5, 0.3)
    };
    const Case cases[] = {
        {0.0f, Vec3(0), Vec3(1.0f, 0.5f, 0.3f)},
        {0.0f, Vec3(-0.3f, 0.2f, -0.4f), Vec3(0.7f, 0.7f, -0.1f)},
        {90.0f, Vec3(0.3f, 0.0f, 0.0f), Vec3(1.0f, 0.5f, 0.0f)},  // +x of the turned skin is world -z
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skinYaw);
        skin->transform().SetLocalEulerAngles(Vec3(0, c.skinYaw, 0));
        ik->rightArm.effector.positionOffset = c.offset;
        targetR->SetPosition(Vec3(1.0f, 0.5f, 0.3f));
        scene.Frame();
        ExpectVecNear(right.W(), c.wrist);
        ExpectVecNear(targetR->position(), Vec3(1.0f, 0.5f, 0.3f));
        ExpectLengthsKept(right, 1.0f, 0.8f);
    }
}

TEST_F(ArmIKTest, NoArmIsSolvedInASceneNothingPresents) {
    scene.SetPresented(false);
    ik->rightArm.effector.positionWeight = 1.0f;
    targetR->SetPosition(Vec3(1.2f, 0.5f, 0.3f));
    scene.Frame();
    ExpectVecNear(right.W(), restWristR);
    ExpectRestPose();
}

TEST_F(ArmIKTest, UnreachableTargetStretchesTheArmTowardsIt) {
    ik->rightArm.effector.positionWeight = 1.0f;
    const Vec3 t(3, 2, 1);
    targetR->SetPosition(t);
    scene.Frame();
    const Vec3 dir = glm::normalize(t);
    ExpectVecNear(right.W(), 1.8f * dir);
    ExpectVecNear(right.E(), 1.0f * dir);
    EXPECT_TRUE(Finite(right.W()));
}

TEST_F(ArmIKTest, ZeroWeightsKeepThePoseAndReturnToIt) {
    targetR->SetPosition(Vec3(0.3f, 1.2f, 0.4f));
    ik->rightArm.effector.positionWeight = 1.0f;
    ik->rightArm.effector.rotationWeight = 1.0f;
    ik->rightArm.bendConstraint.weight = 1.0f;
    ik->weight = 0.0f;
    scene.Frame();
    ExpectRestPose();

    ik->weight = 1.0f;
    scene.Frame();
    ExpectVecNear(right.W(), targetR->position());
    // Fading the solver out hands the bones back to the pose they had (nothing else writes them).
    ik->weight = 0.0f;
    scene.Frame();
    ExpectRestPose();

    ik->weight = 1.0f;
    ik->rightArm.effector.positionWeight = 0.0f;
    ik->rightArm.effector.rotationWeight = 0.0f;
    ik->rightArm.bendConstraint.weight = 0.0f;
    scene.Frame();
    ExpectRestPose();
}

TEST_F(ArmIKTest, HalfWeightGoesHalfWayAndDoesNotCreep) {
    const Vec3 t(0.6f, 0.9f, 0.5f);
    targetR->SetPosition(t);
    ik->rightArm.effector.positionWeight = 1.0f;
    for (float overall : {0.5f, 1.0f}) {
        ik->weight = overall;
        ik->rightArm.effector.positionWeight = 0.5f / overall;
        for (int i = 0; i < 10; ++i) scene.Frame();
        ExpectVecNear(right.W(), 0.5f * (restWristR + t));
    }
}

TEST_F(ArmIKTest, BendConstraintDecidesTheElbowSide) {
    // Target straight above the shoulder at 1.2: the elbow sits 0.75 up the line, 0.661 off it.
    targetR->SetPosition(Vec3(0, 1.2f, 0));
    ik->rightArm.effector.positionWeight = 1.0f;
    const float off = std::sqrt(1.0f - 0.75f * 0.75f);
    struct Case {
        float bendWeight;
        Vec3 direction;
        Vec3 elbow;
    };
    const float h = off * std::sqrt(0.5f);
    for (const Case& c : {Case{0.0f, Vec3(0, 0, 1), Vec3(off, 0.75f, 0)},     // the pose's side (+x)
                          Case{1.0f, Vec3(0, 0, 1), Vec3(0, 0.75f, off)},     // the hint's side
                          Case{1.0f, Vec3(-1, 0.3f, 0), Vec3(-off, 0.75f, 0)},  // only its part across the arm counts
                          Case{0.5f, Vec3(0, 0, 1), Vec3(h, 0.75f, h)}}) {      // half way round
        ik->rightArm.bendConstraint.weight = c.bendWeight;
        ik->rightArm.bendConstraint.direction = c.direction;
        scene.Frame();
        ExpectVecNear(right.E(), c.elbow);
        ExpectVecNear(right.W(), Vec3(0, 1.2f, 0));
    }
    // A bend goal object wins over the direction; the direction is in the skin's space.
    GameObject& goal = scene.CreateObject("Goal");
    goal.transform().SetPosition(Vec3(0, 0.6f, -3));
    ik->rightArm.bendConstraint.weight = 1.0f;
    ik->rightArm.bendConstraint.bendGoal = &goal.transform();
    scene.Frame();
    ExpectVecNear(right.E(), Vec3(0, 0.75f, -off));
    ik->rightArm.bendConstraint.bendGoal = nullptr;
    ik->rightArm.bendConstraint.direction = Vec3(0, 0, 1);
    skin->transform().SetLocalRotation(EulerDegrees(Vec3(0, 90, 0)));  // +z of the skin is world +x
    targetR->SetPosition(skin->transform().TransformPoint(Vec3(0, 1.2f, 0)));
    scene.Frame();
    ExpectVecNear(right.E(), Vec3(off, 0.75f, 0));
}

TEST_F(ArmIKTest, DegenerateTargetsGiveNoNaN) {
    ik->rightArm.effector.positionWeight = 1.0f;
    ik->rightArm.bendConstraint.weight = 1.0f;
    // At the shoulder: the arm folds as far as it can (the wrist 0.2 from the shoulder).
    targetR->SetPosition(Vec3(0));
    scene.Frame();
    EXPECT_TRUE(Finite(right.E()) && Finite(right.W()));
    ExpectLengthsKept(right, 1.0f, 0.8f);
    EXPECT_NEAR(glm::length(right.W()), 0.2f, 1e-3f);

    // A straight arm aimed along itself with a hint along it too: still a solution.
    right.fore->SetLocalRotation(Quat(1, 0, 0, 0));
    ik->rightArm.bendConstraint.direction = Vec3(1, 0, 0);
    targetR->SetPosition(Vec3(1.2f, 0, 0));
    scene.Frame();
    EXPECT_TRUE(Finite(right.E()) && Finite(right.W()));
    ExpectVecNear(right.W(), Vec3(1.2f, 0, 0));
    ExpectLengthsKept(right, 1.0f, 0.8f);
}

TEST_F(ArmIKTest, RotationWeightTurnsTheHandToTheTarget) {
    targetR->SetPosition(Vec3(0.6f, 0.9f, 0.5f));
    targetR->SetRotation(EulerDegrees(Vec3(20, 130, -40)));
    ik->rightArm.effector.positionWeight = 1.0f;
    scene.Frame();
    const Quat free = right.hand->rotation();
    const float full = AngleBetween(free, targetR->rotation());
    ASSERT_GT(full, 10.0f);
    ik->rightArm.effector.rotationWeight = 0.3f;
    scene.Frame();
    EXPECT_NEAR(AngleBetween(right.hand->rotation(), free), 0.3f * full, 0.05f);
    ik->rightArm.effector.rotationWeight = 1.0f;
    scene.Frame();
    EXPECT_NEAR(AngleBetween(right.hand->rotation(), targetR->rotation()), 0.0f, 0.05f);
    ExpectVecNear(right.W(), targetR->position());  // turning the hand does not move the wrist
}

// Moves a target during Update, as the hand rig's motion does.
struct Mover : eng::Component {
    Vec3 step{0.0f};
    void Update() override { transform().SetPosition(transform().position() + step); }
};

TEST_F(ArmIKTest, SolvesAfterTheAnimatorAndTheFramesMotion) {
    // The animator swings the upper arm every frame; the solver still puts the wrist on the moving target.
    auto c = std::make_shared<eng::AnimatorController>();
    c->AddState("Sway", eng::ClipBuilder("sway", 1.0f, true)
                            .Rotate("RUpper", 0.0f, Vec3(0, 0, -20), eng::KeyInterpolation::Linear)
                            .Rotate("RUpper", 0.5f, Vec3(0, 0, 20), eng::KeyInterpolation::Linear)
                            .Rotate("RUpper", 1.0f, Vec3(0, 0, -20))
                            .Build());
    auto& anim = skin->AddComponent<eng::Animator>(c);
    targetR->SetPosition(Vec3(0.5f, 0.8f, 0.2f));
    targetR->gameObject().AddComponent<Mover>().step = Vec3(0, 0, 0.01f);
    ik->rightArm.effector.positionWeight = 1.0f;
    for (int i = 0; i < 20; ++i) {
        scene.Frame();
        ExpectVecNear(right.W(), targetR->position());
    }
    // With the solver off, the animation's own pose shows.
    ik->weight = 0.0f;
    scene.Frame();
    const float t = anim.normalizedTime();  // 21 frames into the sway: rising from -20 to +20
    const Quat expected = EulerDegrees(Vec3(0, 0, -20.0f + 80.0f * t));
    EXPECT_NEAR(AngleBetween(right.upper->localRotation(), expected), 0.0f, 0.01f);
}

TEST_F(ArmIKTest, InstantiatedRigSolvesItsOwnBones) {
    GameObject& prefab = scene.CreateTemplate("Figure");
    ArmBones pb = MakeArm(prefab, "L", Vec3(0), Vec3(-1, 0, 0), -50.0f, Vec3(-0.8f, 0, 0));
    auto& pik = prefab.AddComponent<ArmIK>();
    Wire(pik.leftArm, pb, nullptr);
    const Vec3 templateWrist = pb.W();

    GameObject& copy = scene.Instantiate(prefab, Vec3(0, 0, 10), Quat(1, 0, 0, 0));
    auto* cik = copy.GetComponent<ArmIK>();
    ASSERT_NE(cik, nullptr);
    ASSERT_NE(cik->leftArm.upperArm.get(), pb.upper);
    EXPECT_TRUE(cik->leftArm.upperArm->IsChildOf(copy.transform()));
    // The banner hold: target, both weights and the bend at 1.
    targetL->SetPosition(Vec3(-0.7f, 0.9f, 10.3f));
    cik->leftArm.effector.target = targetL;
    cik->leftArm.effector.positionWeight = 1.0f;
    cik->leftArm.effector.rotationWeight = 1.0f;
    cik->leftArm.bendConstraint.weight = 1.0f;
    scene.Frame();
    ExpectVecNear(cik->leftArm.hand->position(), targetL->position());
    ExpectVecNear(pb.W(), templateWrist);
}

}  // namespace
