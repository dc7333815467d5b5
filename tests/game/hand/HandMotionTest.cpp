// The hand's motion: the start ramp and the per-frame speed-up, the eased speeds, shelf steps and
// their clamps with the lateral snap, the steering locks, the ride on curved stands, and the finish
// stop with its bag of variants.
#include "HandFixture.h"

namespace gametest {
namespace {

// Tests start the run themselves, because some need a hand at rest or their own speeds passed to
// Init. The checks count 60 frames to a second, so Run(0.5f) stands for 30 frames.
class HandMotionTest : public HandFixture {
protected:
    void SetUp() override {
        HandFixture::SetUp();
        BootWithRig();
    }
    // Runs until the hand's height tween has settled.
    void Settle() { Run(0.35f); }
};

// The run speeds up in two phases: a linear ramp from 0 to speedStart over one second, with
// updateSpeed false, then a gain of speedStep on each frame up to speedMax. From 1.2 to 2.0 in
// steps of 0.05 takes 16 frames, so the 40 frames of the loop end well past the cap.
TEST_F(HandMotionTest, StartRampsUpInOneSecondThenGainsAStepPerFrameUpToTheCap) {
    SetUpAndStart();
    ASSERT_NEAR(player->speedStart, 1.2f, 1e-6f);
    Run(0.5f);
    EXPECT_NEAR(player->moveSpeed, 0.6f, 1e-4f) << "linear ramp, half way";
    EXPECT_FALSE(player->updateSpeed);
    Run(0.5f);
    EXPECT_FLOAT_EQ(player->moveSpeed, 1.2f);
    EXPECT_TRUE(player->updateSpeed);
    scene->Frame();
    EXPECT_NEAR(player->moveSpeed, 1.25f, 1e-5f) << "one step per frame, not scaled by the frame time";
    for (int i = 0; i < 40; ++i) scene->Frame();
    EXPECT_FLOAT_EQ(player->moveSpeed, 2.0f);
    // The animation speed is set before the cap: one step above the top speed.
    EXPECT_NEAR(anim->speed, 2.05f, 1e-4f);
    // The distance does scale with frame time, unlike the gain in speed: at the cap one frame
    // moves the rig 2.0 / 60, about 0.033 units.
    const float z0 = rig->transform().position().z;
    scene->Frame();
    EXPECT_NEAR(rig->transform().position().z - z0, 2.0f / 60.0f, 1e-5f);
}

// Init lowers the three speeds as levelSimplify grows, then holds them at floors of 0, 1.5 and
// 0.02. The expected values fit 0.01, 0.05 and 0.005 per point: at 4 the start is 1.2 - 0.04 =
// 1.16, the top 2.0 - 0.2 = 1.8 and the step 0.05 - 0.02 = 0.03.
TEST_F(HandMotionTest, EasedSpeedsNeverDropBelowTheirFloors) {
    struct Case {
        int simplify;
        float start, max, step;
    };
    for (const Case c : {Case{0, 1.2f, 2.0f, 0.05f}, Case{4, 1.16f, 1.8f, 0.03f}, Case{10, 1.1f, 1.5f, 0.02f},
                         Case{1000, 0.0f, 1.5f, 0.02f}}) {
        // Has to be set before Init, which works out the speeds from it. At 10 the step would come
        // to 0 and is held at 0.02, while the top lands exactly on its floor.
        lm->levelSimplify = c.simplify;
        player->Init(1.2f, 2.0f, 0.05f, true);
        EXPECT_NEAR(player->speedStart, c.start, 1e-5f) << c.simplify;
        EXPECT_NEAR(player->speedMax, c.max, 1e-5f) << c.simplify;
        EXPECT_NEAR(player->speedStep, c.step, 1e-5f) << c.simplify;
    }
}

// The cap does not limit the ramp, it applies once the per-frame gain begins. The ramp therefore
// reaches the full 1.8, and the next frame makes 1.85 of it and cuts that to 1.5.
TEST_F(HandMotionTest, TopSpeedBelowTheStartSpeedCapsAtTheFirstStep) {
    AddScreens();
    scene->Frame();
    player->Init(1.8f, 1.0f, 0.05f, true);  // the top speed is raised to its floor of 1.5
    player->StartMove();
    Run(1.0f);
    EXPECT_FLOAT_EQ(player->moveSpeed, 1.8f);
    scene->Frame();
    EXPECT_FLOAT_EQ(player->moveSpeed, 1.5f);
}

// Indices 0, 1 and 2 stand for the heights 0.36, 0.84 and 1.23. With false MoveHand takes a
// relative step, with true a target index, and both are clamped to this range.
TEST_F(HandMotionTest, ShelfStepsAreClampedAndTheHandFollowsTheProfile) {
    SetUpAndStart();
    EXPECT_EQ(player->indexHandPosY, 1) << "the start sends the hand to the middle height";
    Settle();
    EXPECT_NEAR(hand->position().y, 0.84f, 1e-5f);
    player->MoveHand(1, false);
    Run(0.1f);
    // Checked in the middle of the move: x is 1.171 at the middle shelf and 1.288 at the top one,
    // so a hand that snapped just at the end of its tween would fail here.
    EXPECT_NEAR(hand->position().x, ProfileX(hand->position().y), 1e-4f) << "snapped on every step";
    EXPECT_GT(hand->position().y, 0.84f);
    Settle();
    EXPECT_EQ(player->indexHandPosY, 2);
    EXPECT_NEAR(hand->position().y, 1.23f, 1e-5f);
    EXPECT_NEAR(hand->position().x, ProfileX(1.23f), 1e-4f);
    player->MoveHand(1, false);
    Settle();
    EXPECT_EQ(player->indexHandPosY, 2) << "a step up at the top stays at the top";
    EXPECT_NEAR(hand->position().y, 1.23f, 1e-5f);
    // No frame runs between the calls, so each one counts from the index the last one set and not
    // from where the hand is: 2 goes to 1, 0 and again 0.
    for (int i = 0; i < 3; ++i) player->MoveHand(-1, false);
    Settle();
    EXPECT_EQ(player->indexHandPosY, 0);
    EXPECT_NEAR(hand->position().y, 0.36f, 1e-5f);
    EXPECT_NEAR(hand->position().x, ProfileX(0.36f), 1e-4f);
    player->MoveHand(7, true);
    Settle();
    EXPECT_EQ(player->indexHandPosY, 2) << "a target index is clamped too";
}

// A timed lock is probed on both sides of its end: for 0.55 s a step at 0.5 s must be ignored and
// one at 0.6 s must work. A fail or a finish has no timed end, so the test waits 2 s and then
// expects StartMove to unlock.
TEST_F(HandMotionTest, SteeringIsLockedAfterASwitcherAHitAFailAndAFinish) {
    SetUpAndStart();
    Settle();
    struct Lock {
        const char* what;
        std::function<void()> cause;
        float lockedFor;  // seconds; < 0: until the next start
    };
    const std::vector<Lock> locks{
        {"switcher before straight stands", [&] { player->SetHandCurve(0, 0.84f); }, 0.55f},
        {"switcher before pyramids", [&] { player->SetHandCurve(2, 0.8f); }, 0.55f},
        {"switcher before curved stands", [&] { player->SetHandCurve(1, 0.9f); }, 1.0f},
        {"hit", [&] { player->Damage(true); }, 1.0f},
        {"fail", [&] { player->Fail(); }, -1.0f},
        {"finish", [&] { player->Finish(); }, -1.0f},
    };
    for (const Lock& l : locks) {
        player->Init(1.2f, 2.0f, 0.05f, true);
        player->StartMove();
        Run(1.0f);
        l.cause();
        // Read after the cause, so that a change of index made by the cause itself is not taken
        // for a step.
        const int index = player->indexHandPosY;
        const float wait = l.lockedFor < 0.0f ? 2.0f : l.lockedFor - 0.05f;
        Run(wait);
        // A step up from index 2 would be clamped and look like a lock, so from there the probe
        // goes down.
        player->MoveHand(index == 2 ? -1 : 1, false);
        EXPECT_EQ(player->indexHandPosY, index) << l.what << ": still locked";
        if (l.lockedFor < 0.0f) {
            player->StartMove();
            EXPECT_EQ(player->indexHandPosY, 1) << l.what << ": the start gives steering back";
        } else {
            Run(0.1f);
            player->MoveHand(index == 2 ? -1 : 1, false);
            EXPECT_NE(player->indexHandPosY, index) << l.what << ": free again";
        }
        Run(1.5f);
    }
}

TEST_F(HandMotionTest, OnACurvedStandTheHandRidesItsProfileFasterAndIgnoresSwipes) {
    SetUpAndStart();
    Run(1.5f);
    GameObject& curved = scene->Instantiate(*lm->prefStandFirst);  // a straight stand first
    gm->SetActiveStand(curved.GetComponent<game::Stand>());
    player->FollowCurve();
    const float y0 = hand->position().y;
    Run(0.2f);
    EXPECT_FLOAT_EQ(hand->position().y, y0) << "a straight stand has no profile to ride";

    GameObject& tmpl = MakeStand("C1", game::StandType::curve, 1, 4.0f);
    // The stand's origin lies one unit behind the hand, so the hand is already along it.
    // FollowCurve is still in force from above, and making this stand active is enough for the
    // ride to take up its profile.
    GameObject& stand = scene->Instantiate(tmpl, {1.63f, 0.0f, hand->position().z - 1.0f}, eng::Quat(1, 0, 0, 0));
    game::Stand* s = stand.GetComponent<game::Stand>();
    gm->SetActiveStand(s);
    // The speed reached its cap before this, so the next frame adds nothing to it and the extra
    // distance comes from the ride: (2.0 + 1.0) / 60 = 0.05.
    const float speed = player->moveSpeed;
    const float z0 = rig->transform().position().z;
    scene->Frame();
    EXPECT_NEAR(rig->transform().position().z - z0, (speed + 1.0f) / 60.0f, 1e-4f) << "one unit per second faster";
    for (int i = 0; i < 30; ++i) {
        scene->Frame();
        EXPECT_NEAR(hand->position().y, s->GetCurvePoint(hand->position()).y, 1e-5f);
    }
    const int index = player->indexHandPosY;
    player->MoveHand(index == 2 ? -1 : 1, false);
    EXPECT_EQ(player->indexHandPosY, index);
    // Steering is back at once here, without the delay that follows a switcher.
    player->UnFollowCurve();
    player->MoveHand(index == 2 ? -1 : 1, false);
    EXPECT_NE(player->indexHandPosY, index);
}

// The last argument of Init tells a continue (false) from a fresh set-up (true). The ride, the
// stop and the fail come first so that the continue has flags to reset and a place to keep.
TEST_F(HandMotionTest, ContinueKeepsThePlaceAndPoseAndResetsSpeedsAndFlags) {
    SetUpAndStart();
    Run(3.0f);
    player->FollowCurve();
    player->StopMove(0.2f);
    player->Fail();
    Run(1.0f);
    const Vec3 at = rig->transform().position();
    const eng::Quat camTurn = camRig->localRotation();
    player->Init(1.2f, 2.0f, 0.05f, false);
    EXPECT_EQ(rig->transform().position(), at);
    EXPECT_EQ(camRig->localRotation(), camTurn);
    EXPECT_FALSE(player->followCurve);
    EXPECT_EQ(player->followSpeed, 0.0f);
    EXPECT_EQ(player->moveSpeed, 0.0f);
    EXPECT_FALSE(player->move);
    player->Init(1.2f, 2.0f, 0.05f, true);
    EXPECT_EQ(rig->transform().position(), Vec3(0.0f, 0.0f, -0.33f));
    EXPECT_NEAR(camRig->localEulerAngles().y, 10.0f, 1e-3f);
}

// At v = 2 the hand goes on for 1 / 2 = 0.5 s, which is one unit, then brakes for 0.6 / 2 = 0.3 s.
// Slowing evenly from 2 to 0 in that time adds 0.3 units, hence 1.3 in all.
TEST_F(HandMotionTest, FinishStopsAboutOneUnitLaterAndCyclesThroughTheSixVariants) {
    SetUpAndStart();
    Run(3.0f);  // cruising at the top speed
    ASSERT_FLOAT_EQ(player->moveSpeed, 2.0f);
    const float z0 = rig->transform().position().z;
    const Vec3 camAt = camRig->position();
    player->Finish();
    Run(0.45f);
    EXPECT_TRUE(player->updateSpeed) << "still travelling at full speed";
    Run(0.1f);
    EXPECT_FALSE(player->updateSpeed) << "the stop begins after 1 / v seconds";
    // 0.55 s have passed, so 0.05 s of the braking is used up and about 15 frames remain. The
    // limit of 600 ends the loop should the hand not stop.
    int frames = 0;
    while (player->move && frames < 600) {
        scene->Frame();
        ++frames;
    }
    EXPECT_NEAR(static_cast<float>(frames) / 60.0f, 0.3f - 0.05f, 0.05f) << "the stop takes 0.6 / v";
    EXPECT_NEAR(rig->transform().position().z - z0, 1.0f + 0.3f, 0.06f);
    EXPECT_EQ(camRig->parent(), nullptr) << "the camera stays behind";
    EXPECT_NEAR(glm::length(camRig->position() - camAt), 0.0f, 1e-5f);
    Run(2.5f);
    EXPECT_NEAR(player->camMain->fieldOfView(), game::Player::kFinishFov, 1e-4f);
    EXPECT_NEAR(player->camPost->fieldOfView(), game::Player::kFinishFov, 1e-4f);
    EXPECT_TRUE(anim->IsInState("Finish"));

    // Each Finish takes one value out of blendValueList. The finish above took the first and the
    // five below empty the list, so a repeated variant would leave this set short of six.
    std::set<float> shown{anim->GetFloat("Blend")};
    for (int i = 0; i < 5; ++i) {
        player->Finish();
        Run(0.1f);
        shown.insert(anim->GetFloat("Blend"));
    }
    EXPECT_EQ(shown, (std::set<float>{0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f})) << "six finishes, six variants";
    EXPECT_TRUE(player->blendValueList.empty());
    player->Finish();
    Run(0.1f);
    EXPECT_EQ(player->blendValueList.size(), 5u) << "the seventh starts a new pass";

    player->Init(1.2f, 2.0f, 0.05f, true);
    EXPECT_EQ(camRig->parent(), &rig->transform()) << "the set-up takes the camera back";
    EXPECT_NEAR(player->camMain->fieldOfView(), game::Player::kDesignFov, 1e-4f);
}

// The arm is released in two stages: the bend constraint at once, the whole solver after a second,
// bracketed here by checks at 0.95 s and 1.2 s.
TEST_F(HandMotionTest, FailLetsTheArmGoAfterOneSecondAndTurnsTheCamera) {
    SetUpAndStart();
    Run(2.0f);
    ASSERT_FLOAT_EQ(ik->weight, 1.0f);
    EXPECT_NEAR(ik->rightArm.effector.positionWeight, 1.0f, 1e-5f);
    EXPECT_NEAR(ik->rightArm.effector.rotationWeight, 0.3f, 1e-5f);
    player->StopMove(0.2f);
    player->Fail();
    EXPECT_EQ(ik->rightArm.bendConstraint.weight, 0.0f);
    Run(0.95f);
    EXPECT_FLOAT_EQ(ik->weight, 1.0f);
    Run(0.25f);
    EXPECT_FLOAT_EQ(ik->weight, 0.0f);
    EXPECT_TRUE(anim->IsInState("Fail"));
    EXPECT_FALSE(player->move);
    Run(4.0f);
    EXPECT_NEAR(camRig->localEulerAngles().y, 5.0f, 1e-3f);
}

}  // namespace
}  // namespace gametest
