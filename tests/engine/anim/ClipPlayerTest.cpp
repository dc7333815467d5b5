/*
 * Checks clip playback on a small scene: a player on a root object animates a child that its clips
 * address by name. Each test picks a clip, steps whole frames of 1/60 s and compares the child's
 * local transform with the value interpolated between keys. Names reported through the end event
 * collect in a list, so a test can tell a clip that ran out from one that was stopped or is
 * looping.
 */
#include "engine/anim/ClipPlayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnimTestUtil.h"
#include "engine/scene/Scene.h"

namespace {

using eng::ClipBuilder;
using eng::ClipPlayer;
using eng::GameObject;
using eng::KeyInterpolation;
using eng::Scene;
using eng::Vec3;

class ClipPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = &scene.CreateObject("Reward");
        icon = &root->CreateChild("Icon");
        player = &root->AddComponent<ClipPlayer>();
        // A pop: the icon's scale from 0 to 1 over half a second, once.
        player->AddClip(ClipBuilder("Pop", 0.5f, false)
                            .Scale("Icon", 0.0f, Vec3(0.0f), KeyInterpolation::Linear)
                            .Scale("Icon", 0.5f, Vec3(1.0f))
                            .Build());
        // A bob: the icon's height up and down every second, looping.
        player->AddClip(ClipBuilder("Bob", 1.0f, true)
                            .Position("Icon", 0.0f, Vec3(0, 0, 0), KeyInterpolation::Linear)
                            .Position("Icon", 0.5f, Vec3(0, 1, 0), KeyInterpolation::Linear)
                            .Position("Icon", 1.0f, Vec3(0, 0, 0))
                            .Build());
        player->OnClipEnd.Subscribe([this](const std::string& n) { ended.push_back(n); });
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame();
    }

    Scene scene;
    GameObject* root = nullptr;
    GameObject* icon = nullptr;
    ClipPlayer* player = nullptr;
    std::vector<std::string> ended;
};

TEST_F(ClipPlayerTest, OnceClipRunsToItsEndAndStops) {
    // Pop has no position keys, so a nonzero position set here would reveal a stray write.
    icon->transform().SetLocalPosition(Vec3(4, 5, 6));
    EXPECT_TRUE(player->Play("Pop"));
    EXPECT_TRUE(player->IsPlaying("Pop"));
    // 15 frames are 0.25 s, half of Pop's 0.5 s, hence scale 0.5.
    Frames(15);
    animtest::ExpectVecNear(icon->transform().localScale(), Vec3(0.5f));
    Frames(20);
    EXPECT_FALSE(player->IsPlaying());
    // Comparing the whole list also proves the end is reported just once, though frames keep
    // running after it.
    EXPECT_EQ(ended, std::vector<std::string>{"Pop"});
    animtest::ExpectVecNear(icon->transform().localScale(), Vec3(1.0f));
    // Only the clip's own channels are written.
    animtest::ExpectVecNear(icon->transform().localPosition(), Vec3(4, 5, 6));
    EXPECT_EQ(player->currentClipName(), "Pop");
}

TEST_F(ClipPlayerTest, LoopingClipPlaysUntilStoppedAndStopKeepsThePose) {
    player->Play("Bob");
    Frames(75);  // 1.25 s: a quarter into the second loop
    EXPECT_TRUE(player->IsPlaying("Bob"));
    // Clip time wraps to 0.25 s, halfway to the peak at 0.5 s. The wrap itself must not count as
    // an end, as the empty list below confirms.
    EXPECT_NEAR(icon->transform().localPosition().y, 0.5f, 1e-4f);
    player->Stop();
    Frames(10);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_NEAR(icon->transform().localPosition().y, 0.5f, 1e-4f);
    EXPECT_TRUE(ended.empty());

    // Play replaces the clip playing and starts it from 0; an unknown name changes nothing.
    player->Play("Bob");
    player->Play("Pop");
    EXPECT_FALSE(player->Play("Nope"));
    EXPECT_TRUE(player->IsPlaying("Pop"));
    Frames(1);
    // One frame's worth of time shows that Pop began at 0 and that the failed Play did not disturb
    // it.
    EXPECT_NEAR(player->time(), 1.0f / 60.0f, 1e-6f);
}

TEST_F(ClipPlayerTest, PlayOnStartAndSpeed) {
    GameObject& prop = scene.CreateObject("Prop");
    GameObject& icon2 = prop.CreateChild("Icon");
    auto& p = prop.AddComponent<ClipPlayer>();
    p.AddClip(ClipBuilder("Bob", 1.0f, true)
                  .Position("Icon", 0.0f, Vec3(0, 0, 0), KeyInterpolation::Linear)
                  .Position("Icon", 1.0f, Vec3(0, 1, 0))
                  .Build());
    // Set after the component is added but before the first frame, which is early enough for the
    // clip to start by itself.
    p.playOnStart = "Bob";
    p.speed = 0.5f;
    Frames(30);
    EXPECT_TRUE(p.IsPlaying("Bob"));
    // 30 frames are 0.5 s, halved by the speed to 0.25 s of clip time on a ramp from 0 to 1 over
    // one second.
    EXPECT_NEAR(icon2.transform().localPosition().y, 0.25f, 1e-4f);
}

}  // namespace
