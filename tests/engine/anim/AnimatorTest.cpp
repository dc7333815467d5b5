/*
 * Drives an Animator on a small object tree through scene frames and reads back the state, the
 * weights and the pose written to the transforms. A controller holds parameters, states and
 * transitions; the tests set parameters or call Play and CrossFade, then run frames, because poses
 * are written during a frame. Most clips hold the arm's x at a number of their own, so the value
 * read tells which state is showing or how two are mixed. Frames last a sixtieth of a second, and
 * the expected weights and times are counted from that.
 */
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AnimTestUtil.h"
#include "engine/scene/Scene.h"

namespace {

using eng::AnimationClip;
using eng::AnimationCurve;
using eng::Animator;
using eng::AnimatorController;
using eng::ClipBuilder;
using eng::EulerDegrees;
using eng::GameObject;
using eng::Quat;
using eng::Scene;
using eng::Vec3;
using ClipPtr = std::shared_ptr<const AnimationClip>;

// A clip holding the arm's local x at one value (y and z keep their rest values).
ClipPtr HoldArmX(const std::string& name, float x, bool loop = true) {
    auto clip = std::make_shared<AnimationClip>(name, 1.0f, loop);
    // Index 0 is x. A single key gives the same value at any time, so the state's clock does not
    // affect the pose.
    clip->TransformTrackFor("Arm").position[0] = AnimationCurve({eng::Keyframe{0.0f, x, 0.0f, 0.0f}});
    return clip;
}

// The arm's local x going from 0 to 1 over one second.
ClipPtr RampArmX(const std::string& name, bool loop) {
    auto clip = std::make_shared<AnimationClip>(name, 1.0f, loop);
    clip->TransformTrackFor("Arm").position[0] = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    return clip;
}

// Builds Skin / Arm / Hand with the animator on Skin; clip paths such as "Arm/Hand" are relative
// to that object. The arm's rest height of 0.5 differs from zero, so a component that was reset
// instead of left at rest would be noticed.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        skin = &scene.CreateObject("Skin");
        arm = &skin->CreateChild("Arm");
        hand = &arm->CreateChild("Hand");
        arm->transform().SetLocalPosition(Vec3(0, 0.5f, 0));
    }
    Animator& AddAnimator(std::shared_ptr<AnimatorController> c) { return skin->AddComponent<Animator>(std::move(c)); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame();
    }
    float ArmX() const { return arm->transform().localPosition().x; }

    Scene scene;
    GameObject* skin = nullptr;
    GameObject* arm = nullptr;
    GameObject* hand = nullptr;
};

// The hand's machine: any-state transitions on triggers, instant.
std::shared_ptr<AnimatorController> HandController() {
    // The states reach each other from anywhere through triggers and with no fade, so one frame
    // after a trigger the new pose is fully in place. The clip "fail" is the one that does not
    // loop.
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("walk");
    c->AddTrigger("fail");
    c->AddState("Idle", HoldArmX("idle", 0.0f));
    c->AddState("walk", HoldArmX("walk", 1.0f));
    c->AddState("fail", HoldArmX("fail", 2.0f, false));
    c->AddAnyStateTransition("walk").OnTrigger("walk").Duration(0.0f);
    c->AddAnyStateTransition("fail").OnTrigger("fail").Duration(0.0f);
    return c;
}

TEST_F(AnimatorTest, TriggersAndPlaySwitchStates) {
    Animator& anim = AddAnimator(HandController());
    Frames(1);
    EXPECT_EQ(anim.currentStateName(), "Idle");
    EXPECT_FLOAT_EQ(ArmX(), 0.0f);
    EXPECT_FLOAT_EQ(arm->transform().localPosition().y, 0.5f);  // unkeyed component keeps its rest value

    // Setting a trigger only records it; the transition is taken and the new pose written in the
    // frame that follows.
    anim.SetTrigger("walk");
    Frames(1);
    EXPECT_TRUE(anim.IsInState("walk"));
    EXPECT_FLOAT_EQ(ArmX(), 1.0f);
    EXPECT_FALSE(anim.IsTriggerSet("walk"));  // consumed by the transition

    // No transition takes "walk" while walking: it stays set until cleared.
    anim.SetTrigger("walk");
    Frames(2);
    EXPECT_TRUE(anim.IsTriggerSet("walk"));
    // The leftover trigger must be cleared first. Once in "fail", an any-state transition to
    // "walk" would be open again and would pull the hand straight back.
    anim.ResetTrigger("walk");
    anim.SetTrigger("fail");
    Frames(3);
    EXPECT_TRUE(anim.IsInState("fail"));
    EXPECT_FLOAT_EQ(ArmX(), 2.0f);

    // Play changes the current state at once, before any frame, but the arm moves only when the
    // next frame writes the pose.
    anim.Play("Idle");
    EXPECT_EQ(anim.currentStateName(), "Idle");
    Frames(1);
    EXPECT_FLOAT_EQ(ArmX(), 0.0f);

    // Unknown names change nothing.
    anim.Play("Nope");
    anim.SetTrigger("nope");
    anim.SetFloat("walk", 1.0f);  // wrong type
    Frames(1);
    EXPECT_EQ(anim.currentStateName(), "Idle");
    EXPECT_FALSE(anim.IsTriggerSet("walk"));
}

TEST_F(AnimatorTest, FromStateTransitionsAndExitTime) {
    // A circle of three states: the bool leads from Up to Slump, the end of Slump's clip leads to
    // Rest, and clearing the bool leads back to Up. The middle step needs no parameter.
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("down");
    c->AddState("Up", HoldArmX("up", 0.0f));
    c->AddState("Slump", RampArmX("slump", false));
    c->AddState("Rest", HoldArmX("rest", 5.0f));
    c->AddTransition("Up", "Slump").When("down", eng::ConditionMode::If).Duration(0.0f);
    c->AddTransition("Slump", "Rest").ExitTime(1.0f).Duration(0.0f);
    c->AddTransition("Rest", "Up").When("down", eng::ConditionMode::IfNot).Duration(0.0f);
    Animator& anim = AddAnimator(c);
    std::vector<std::string> ended;
    anim.OnStateEnd.Subscribe([&ended](const std::string& s) { ended.push_back(s); });

    anim.SetBool("down", true);
    Frames(1);
    EXPECT_TRUE(anim.IsInState("Slump"));
    EXPECT_TRUE(anim.GetBool("down"));  // bools are not consumed
    // With the frame that entered Slump this makes 59, just short of the clip's 60, so neither the
    // end nor the exit may have happened yet.
    Frames(58);
    EXPECT_TRUE(anim.IsInState("Slump"));
    EXPECT_TRUE(ended.empty());
    // Goes a little past the end instead of hitting it exactly, so small rounding in the summed
    // time does not matter. The end must still be reported once.
    Frames(3);
    EXPECT_TRUE(anim.IsInState("Rest"));
    EXPECT_EQ(ended, std::vector<std::string>{"Slump"});
    EXPECT_FLOAT_EQ(ArmX(), 5.0f);
    anim.SetBool("down", false);
    Frames(1);
    EXPECT_TRUE(anim.IsInState("Up"));
}

TEST_F(AnimatorTest, CrossFadeBlendsByElapsedTimeAndSurvivesInterruption) {
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("go");
    // Arm x and hand rotation both held: A at 1 and 0 degrees, B at 3 and 90 degrees.
    auto pose = [](const std::string& name, float x, float degrees) {
        auto clip = std::make_shared<AnimationClip>(name, 1.0f, true);
        clip->TransformTrackFor("Arm").position[0] = AnimationCurve({eng::Keyframe{0.0f, x, 0.0f, 0.0f}});
        clip->TransformTrackFor("Arm/Hand").rotation = {eng::RotationKey{0.0f, EulerDegrees(Vec3(0, 0, degrees))}};
        return ClipPtr(clip);
    };
    const ClipPtr a = pose("a", 1.0f, 0.0f);
    const ClipPtr b = pose("b", 3.0f, 90.0f);
    c->AddState("A", a);
    c->AddState("B", b);
    c->AddState("C", HoldArmX("c", 5.0f));
    // Half a second is 30 frames, so each frame moves the weight by 1/30.
    c->AddTransition("A", "B").OnTrigger("go").Duration(0.5f);
    Animator& anim = AddAnimator(c);
    Frames(1);
    anim.SetTrigger("go");
    // The fade starts inside this frame, so B is already the current state but has no weight yet.
    // The loop below therefore counts from the next frame.
    Frames(1);  // the transition fires: B at weight 0
    EXPECT_TRUE(anim.isInTransition());
    EXPECT_EQ(anim.currentStateName(), "B");
    for (int k = 1; k <= 15; ++k) {
        Frames(1);
        const float wB = static_cast<float>(k) / 30.0f;
        EXPECT_NEAR(anim.StateWeight("B"), wB, 1e-5f);
        EXPECT_NEAR(anim.StateWeight("A") + anim.StateWeight("B"), 1.0f, 1e-6f);
        // A holds 1 and B holds 3, so the mix is 1 + 2 * wB and reaches 2 at half weight.
        EXPECT_NEAR(ArmX(), 1.0f + 2.0f * wB, 1e-4f);
    }
    // Half way: half way in position and in rotation.
    EXPECT_NEAR(ArmX(), 2.0f, 1e-4f);
    EXPECT_NEAR(animtest::AngleBetween(hand->transform().localRotation(), EulerDegrees(Vec3(0, 0, 45))), 0.0f, 0.05f);

    // A new cross-fade from the half-way blend continues from it without a jump.
    anim.CrossFade("C", 0.5f);
    Frames(1);
    const float f = 1.0f / 30.0f;
    EXPECT_NEAR(ArmX(), 2.0f * (1.0f - f) + 5.0f * f, 1e-4f);
    EXPECT_NEAR(anim.StateWeight("A"), 0.5f * (1.0f - f), 1e-5f);
    // Completes the 30 frames of the second fade, after which C alone has weight and the
    // interrupted fade has left nothing behind.
    Frames(29);
    EXPECT_FALSE(anim.isInTransition());
    EXPECT_FLOAT_EQ(anim.StateWeight("C"), 1.0f);
    EXPECT_FLOAT_EQ(ArmX(), 5.0f);
}

TEST_F(AnimatorTest, BlendTreePicksAndBlendsVariantsByFloat) {
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("finish");
    c->AddFloat("Blend");
    std::vector<eng::BlendTreeChild> variants;
    // Variant j holds x at j and has the threshold 0.2 * j, so the arm's x shows which variants
    // are in the mix.
    for (int j = 5; j >= 0; --j)  // out of order on purpose: thresholds are sorted
        variants.push_back({HoldArmX("finish" + std::to_string(j), static_cast<float>(j), false), 0.2f * static_cast<float>(j)});
    // Idle's -1 lies outside the variants' 0 to 5, so a run that failed to leave Idle cannot look
    // like a result.
    c->AddState("Idle", HoldArmX("idle", -1.0f));
    c->AddBlendState("Finish", "Blend", variants);
    c->AddAnyStateTransition("Finish").OnTrigger("finish").Duration(0.0f);
    Animator& anim = AddAnimator(c);

    struct Case {
        float blend;
        float x;
    };
    // A value on a threshold shows one variant: 0.4 gives 2. Between thresholds the neighbours
    // mix: 0.5 lies half way between 0.4 and 0.6, so x is 2.5. Values beyond the ends hold the
    // first or last variant.
    for (const Case& k : {Case{0.0f, 0.0f}, Case{0.4f, 2.0f}, Case{0.6f, 3.0f}, Case{1.0f, 5.0f}, Case{0.5f, 2.5f},
                          Case{-1.0f, 0.0f}, Case{3.0f, 5.0f}}) {
        // Leaves Finish before each case, since an any-state transition is not taken into the
        // state already playing and the trigger would stay set.
        anim.Play("Idle");
        anim.SetFloat("Blend", k.blend);
        anim.SetTrigger("finish");
        Frames(1);
        EXPECT_EQ(anim.currentStateName(), "Finish");
        EXPECT_NEAR(ArmX(), k.x, 1e-4f) << "Blend " << k.blend;
    }
    // The parameter is read every frame, also by Play.
    anim.SetFloat("Blend", 0.8f);
    anim.Play("Finish");
    Frames(1);
    EXPECT_NEAR(ArmX(), 4.0f, 1e-4f);
    EXPECT_FLOAT_EQ(anim.GetFloat("Blend"), 0.8f);
}

TEST_F(AnimatorTest, SpeedScalesStateTimeAndCrossFades) {
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Ramp", RampArmX("ramp", false));
    c->AddState("Hold", HoldArmX("hold", 3.0f));
    Animator& anim = AddAnimator(c);
    // Speed scales the state's clock: 15 frames are 0.25 s, doubled to 0.5 s of a clip one second
    // long.
    anim.speed = 2.0f;
    Frames(15);  // 0.25 s at double speed
    EXPECT_NEAR(anim.normalizedTime(), 0.5f, 1e-5f);
    EXPECT_NEAR(ArmX(), 0.5f, 1e-4f);
    anim.speed = 0.0f;
    Frames(10);
    EXPECT_NEAR(ArmX(), 0.5f, 1e-4f);
    anim.speed = -1.0f;  // counts as stopped, never backwards
    Frames(10);
    EXPECT_NEAR(anim.normalizedTime(), 0.5f, 1e-5f);

    // Fades run on the scaled clock too: half a second at double speed lasts 15 frames, so the
    // fade is still on after 14 and over after one more.
    anim.speed = 2.0f;
    anim.CrossFade("Hold", 0.5f);
    Frames(14);
    EXPECT_TRUE(anim.isInTransition());
    Frames(1);
    EXPECT_FALSE(anim.isInTransition());
    EXPECT_FLOAT_EQ(ArmX(), 3.0f);
}

TEST_F(AnimatorTest, LoopingStatesWrapWhileOnceStatesHoldTheirEnd) {
    for (bool loop : {true, false}) {
        auto c = std::make_shared<AnimatorController>();
        c->AddState("S", RampArmX("s", loop));
        GameObject& go = scene.CreateObject(loop ? "loop" : "once");
        go.CreateChild("Arm");
        Animator& anim = go.AddComponent<Animator>(c);
        int ends = 0;
        anim.OnStateEnd.Subscribe([&ends](const std::string&) { ++ends; });
        Frames(75);
        // The normalized time goes on counting past 1 whether or not the clip loops; 75 frames
        // give 1.25. Only the sampled pose differs: a loop shows 0.25 of the ramp, a clip played
        // once stays at its end.
        EXPECT_NEAR(anim.normalizedTime(), 1.25f, 1e-4f);
        EXPECT_NEAR(go.FindChild("Arm")->transform().localPosition().x, loop ? 0.25f : 1.0f, 1e-4f);
        // A loop passing its end is not reported as an end, and a clip held at its end is reported
        // once, not again in the frames after it.
        EXPECT_EQ(ends, loop ? 0 : 1);
        // The subscriber refers to ends, which lives for one pass of the loop, so the animator has
        // to go before that variable does.
        scene.DestroyImmediate(go);
    }
}

TEST_F(AnimatorTest, ChannelsOfTheControllerReturnToRestAndOthersAreLeftAlone) {
    auto c = std::make_shared<AnimatorController>();
    // Neither state animates the other's channel. Between them they name the arm's position and
    // the hand's rotation, which are the two slots counted below.
    c->AddState("ArmOnly", HoldArmX("arm", 2.0f));
    c->AddState("HandOnly", ClipBuilder("hand", 1.0f, true).Rotate("Arm/Hand", 0.0f, Vec3(0, 0, 30)).Build());
    Animator& anim = AddAnimator(c);
    arm->transform().SetLocalPosition(Vec3(0, 0.75f, 0));  // posed after the animator came: still the rest
    Frames(1);
    EXPECT_EQ(anim.bindings().boundSlotCount(), 2u);
    // Both writes come from outside the animator, between frames. The scale belongs to no clip and
    // must survive; the hand's rotation is a channel of the controller and must be overwritten,
    // although ArmOnly does not animate it.
    arm->transform().SetLocalScale(Vec3(2.0f));
    hand->transform().SetLocalRotation(EulerDegrees(Vec3(10, 0, 0)));
    Frames(1);
    EXPECT_FLOAT_EQ(ArmX(), 2.0f);
    // The hand's rotation belongs to the controller: a state that does not animate it shows its rest.
    EXPECT_NEAR(animtest::AngleBetween(hand->transform().localRotation(), Quat(1, 0, 0, 0)), 0.0f, 1e-3f);
    anim.Play("HandOnly");
    Frames(1);
    // Nothing in HandOnly keys the arm, so x goes back from 2 to its rest of 0, and y shows the
    // 0.75 set before the first frame.
    EXPECT_FLOAT_EQ(ArmX(), 0.0f);
    EXPECT_FLOAT_EQ(arm->transform().localPosition().y, 0.75f);
    EXPECT_NEAR(animtest::AngleBetween(hand->transform().localRotation(), EulerDegrees(Vec3(0, 0, 30))), 0.0f, 1e-3f);
    // Scale is animated by no clip: never written.
    animtest::ExpectVecNear(arm->transform().localScale(), Vec3(2.0f));
}

// Starts at -1, a value that neither the rest values nor the keys use, so a property that was
// never written can be told from one at rest.
struct Glow : eng::Component {
    float intensity = -1.0f;
};

TEST_F(AnimatorTest, FloatTracksBlendThroughTheirSetters) {
    auto setter = [](GameObject& g, float v) { g.GetComponent<Glow>()->intensity = v; };
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Dark", HoldArmX("dark", 0.0f));
    // The last three numbers are the rest value 0.2, the key's time and the key's value. Dark does
    // not animate the glow, so it shows 0.2 there.
    c->AddState("Lit", ClipBuilder("lit", 1.0f, true).Float("Arm/Hand", "glow", setter, 0.2f, 0.0f, 1.0f).Build());
    Glow& glow = hand->AddComponent<Glow>();
    Animator& anim = AddAnimator(c);
    Frames(1);
    EXPECT_FLOAT_EQ(glow.intensity, 0.2f);  // rest value while no clip holds it
    anim.CrossFade("Lit", 0.5f);
    Frames(15);
    // Half way through the fade the rest value and the clip count equally: 0.2 + 0.5 * 0.8 = 0.6.
    EXPECT_NEAR(glow.intensity, 0.6f, 1e-4f);
    Frames(15);
    EXPECT_FLOAT_EQ(glow.intensity, 1.0f);
}

// Nothing shows the scene (a headless run): the machine runs as ever (states, ends), poses are not
// written; float properties, which may drive anything, still are.
TEST_F(AnimatorTest, AnUnpresentedSceneKeepsStatesButWritesNoPose) {
    // Has to be set before the frames run, so that no pose is written first and the arm still has
    // its rest x of 0 at the end.
    scene.SetPresented(false);
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Slump", RampArmX("slump", false));
    c->AddState("Rest", HoldArmX("rest", 5.0f));
    c->AddTransition("Slump", "Rest").ExitTime(1.0f).Duration(0.0f);
    Animator& anim = AddAnimator(c);
    std::vector<std::string> ended;
    anim.OnStateEnd.Subscribe([&ended](const std::string& s) { ended.push_back(s); });
    Frames(62);
    EXPECT_TRUE(anim.IsInState("Rest"));
    EXPECT_EQ(ended, std::vector<std::string>{"Slump"});
    // Rest would hold the arm at 5, so the untouched 0 shows that the state moved on while the
    // transforms were left alone.
    EXPECT_FLOAT_EQ(ArmX(), 0.0f);

    auto setter = [](GameObject& g, float v) { g.GetComponent<Glow>()->intensity = v; };
    auto lit = std::make_shared<AnimatorController>();
    // The one key sits at 1.0 s, yet it holds before its time as well, so a single frame is enough
    // to bring the glow from -1 to 1.
    lit->AddState("Lit", ClipBuilder("lit", 1.0f, true).Float("Bulb", "glow", setter, 0.2f, 1.0f, 1.0f).Build());
    GameObject& lamp = scene.CreateObject("Lamp");
    Glow& glow = lamp.CreateChild("Bulb").AddComponent<Glow>();
    lamp.AddComponent<Animator>(lit);
    Frames(1);
    EXPECT_FLOAT_EQ(glow.intensity, 1.0f);
}

TEST_F(AnimatorTest, InstantiatedCopiesAnimateTheirOwnObjects) {
    // The animator is added to the template, and the copies must bind to the arms beneath
    // themselves. If they shared bindings, a trigger on one would move another's arm.
    GameObject& prefab = scene.CreateTemplate("Skin");
    GameObject& pArm = prefab.CreateChild("Arm");
    pArm.transform().SetLocalPosition(Vec3(0.25f, 0, 0));
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("walk");
    // Idle turns the arm but does not key its position, so a copy in Idle shows the rest x of
    // 0.25, which came from the template.
    c->AddState("Idle", ClipBuilder("idle", 1.0f, true).Rotate("Arm", 0.0f, Vec3(0, 0, 5)).Build());
    c->AddState("walk", HoldArmX("walk", 1.0f));
    c->AddAnyStateTransition("walk").OnTrigger("walk").Duration(0.0f);
    prefab.AddComponent<Animator>(c);

    GameObject& one = scene.Instantiate(prefab);
    GameObject& two = scene.Instantiate(prefab);
    one.GetComponent<Animator>()->SetTrigger("walk");
    Frames(2);
    auto x = [](GameObject& g) { return g.FindChild("Arm")->transform().localPosition().x; };
    EXPECT_FLOAT_EQ(x(one), 1.0f);
    EXPECT_FLOAT_EQ(x(two), 0.25f);  // the template's rest pose
    EXPECT_FLOAT_EQ(x(prefab), 0.25f);

    // A copy of a live, bound animator: the bindings follow the copied objects and keep the rest.
    GameObject& three = scene.Instantiate(one);
    Animator* a3 = three.GetComponent<Animator>();
    // Checked before any frame has run: the current state is carried over by the copying itself.
    EXPECT_TRUE(a3->IsInState("walk"));
    a3->Play("Idle");
    Frames(1);
    // The arm stood at 1 when it was copied. Returning to 0.25 shows that the copy kept the
    // original rest pose and did not take the animated pose as its rest.
    EXPECT_FLOAT_EQ(x(three), 0.25f);
    EXPECT_FLOAT_EQ(x(one), 1.0f);
}

}  // namespace
