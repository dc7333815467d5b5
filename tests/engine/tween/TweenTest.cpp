#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/core/Random.h"
#include "engine/tween/Shake.h"

namespace {

using eng::AnimationCurve;
using eng::Ease;
using eng::LoopType;
using eng::Quat;
using eng::Rgba;
using eng::Tween;
using eng::Vec3;
namespace tween = eng::tween;
using tweentest::Gauge;
using tweentest::TweenFixture;

// Angle in degrees between two rotations.
float AngleBetween(const Quat& a, const Quat& b) {
    const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return 2.0f * std::acos(d) * eng::kRad2Deg;
}

// ---- timing ------------------------------------------------------------------------------------

TEST_F(TweenFixture, MadeInUpdateCompletesOnItsLastFrameExactlyOnTarget) {
    tr.SetLocalPosition({0, 0.1f, 0});
    int completed = 0;
    Tween t = tween::LocalMoveY(tr, 0.7f, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    Frames(15);  // first advanced by this frame's Tweens stage: 15 frames = 0.25 s = half way
    EXPECT_NEAR(Y(), 0.4f, 1e-5f);
    Frames(14);
    EXPECT_TRUE(t.IsActive());
    EXPECT_LT(Y(), 0.7f);
    Frames(1);  // the 30th frame
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(Y(), 0.7f);
    EXPECT_EQ(completed, 1);
    Frames(5);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenFixture, DelayWaitsThenReadsTheStartValueWhenItStarts) {
    tr.SetLocalPosition({0, 1, 0});
    Tween t = tween::LocalMoveY(tr, 3.0f, 0.3f)
                  .SetEase(Ease::Linear)
                  .SetDelay(0.2f)
                  .OnStart([&] { log.push_back("start@" + std::to_string(scene.frameCount())); })
                  .OnComplete([&] { log.push_back("done@" + std::to_string(scene.frameCount())); });
    Frames(5);
    EXPECT_FALSE(t.IsStarted());
    tr.SetLocalPosition({0, 2, 0});  // moved during the delay: the tween starts from here
    Frames(6);
    EXPECT_EQ(Y(), 2.0f);
    EXPECT_TRUE(log.empty());
    Frames(1);  // frame index 11: 12 frames = 0.2 s, the start, at progress 0
    EXPECT_EQ(log, std::vector<std::string>{"start@11"});
    EXPECT_EQ(Y(), 2.0f);
    Frames(9);  // 0.15 s into the move
    EXPECT_NEAR(Y(), 2.5f, 1e-5f);
    Frames(8);
    EXPECT_TRUE(t.IsActive());
    Frames(1);  // 30 frames = delay + duration
    EXPECT_EQ(Y(), 3.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"start@11", "done@29"}));
}

TEST_F(TweenFixture, TweenMadeInACompletionStartsNextFrameWithoutLosingAFrame) {
    Gauge& g = go.AddComponent<Gauge>();
    std::vector<long long> ends;
    tween::To(g, &Gauge::Level, &Gauge::SetLevel, 1.0f, 0.1f).OnComplete([&] {
        ends.push_back(scene.frameCount());
        tween::To(g, &Gauge::Level, &Gauge::SetLevel, 0.0f, 0.1f).SetEase(Ease::Linear).OnComplete([&] {
            ends.push_back(scene.frameCount());
        });
    });
    Frames(6);
    ASSERT_EQ(ends, std::vector<long long>{5});
    EXPECT_EQ(g.level, 1.0f);  // the second tween has not stepped in the frame that made it
    Frames(3);
    EXPECT_NEAR(g.level, 0.5f, 1e-5f);
    Frames(3);
    EXPECT_EQ(ends, (std::vector<long long>{5, 11}));
    EXPECT_EQ(g.level, 0.0f);
}

TEST_F(TweenFixture, ZeroDurationWritesTheTargetAtItsFirstStep) {
    tr.SetLocalScale(Vec3(2));
    bool done = false;
    tween::Scale(tr, 0.5f, 0.0f).OnComplete([&] { done = true; });
    EXPECT_EQ(tr.localScale(), Vec3(2));
    Frames(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(tr.localScale(), Vec3(0.5f));
}

// ---- loops -------------------------------------------------------------------------------------

TEST_F(TweenFixture, YoyoEndsOnStartOrEndByLoopParity) {
    struct Case {
        int loops;
        LoopType type;
        float end;
    };
    const Case cases[] = {{1, LoopType::Yoyo, 0.9f}, {2, LoopType::Yoyo, 0.2f}, {3, LoopType::Yoyo, 0.9f},
                          {4, LoopType::Yoyo, 0.2f}, {2, LoopType::Restart, 0.9f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("loops " + std::to_string(c.loops) + (c.type == LoopType::Yoyo ? " yoyo" : " restart"));
        tr.SetLocalPosition({0, 0.2f, 0});
        int completed = 0;
        // 0.3 s is not a whole number of float frames: the loop ends must still land exactly.
        Tween t = tween::LocalMoveY(tr, 0.9f, 0.3f).SetEase(Ease::OutCubic).SetLoops(c.loops, c.type).OnComplete([&] {
            ++completed;
        });
        for (int loop = 1; loop < c.loops; ++loop) {
            Frames(18);
            // At each turnaround a Yoyo shows exactly the end it turns at.
            if (c.type == LoopType::Yoyo) {
                EXPECT_EQ(Y(), loop % 2 == 1 ? 0.9f : 0.2f);
            }
        }
        Frames(17);
        EXPECT_TRUE(t.IsActive());
        Frames(1);
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(Y(), c.end);
        EXPECT_EQ(completed, 1);
    }
}

TEST_F(TweenFixture, EndlessYoyoRunsBackwardsWithTheEaseMirrored) {
    tr.SetLocalScale(Vec3(1.8f));
    Tween t = tween::Scale(tr, 2.1f, 0.5f).SetEase(Ease::OutCubic).SetLoops(-1, LoopType::Yoyo);
    Frames(30 + 6);  // 0.1 s into the way back: the forward curve read from its far end
    const float back = 1.8f + 0.3f * eng::Evaluate(Ease::OutCubic, 0.8f);
    EXPECT_NEAR(tr.localScale().x, back, 1e-5f);
    Frames(24 + 60 * 50);  // 51 full cycles later: back at the start, still running
    EXPECT_EQ(tr.localScale(), Vec3(1.8f));
    EXPECT_TRUE(t.IsActive());
}

// ---- stopping ----------------------------------------------------------------------------------

TEST_F(TweenFixture, KillTweensOfStopsOnlyThatTargetWithoutCompletion) {
    eng::GameObject& other = scene.CreateObject("other");
    int completions = 0;
    int updatesAfterKill = 0;
    bool killed = false;
    auto count = [&] { ++completions; };
    tween::LocalMoveY(tr, 5.0f, 1.0f).OnComplete(count).OnUpdate([&] { updatesAfterKill += killed; });
    tween::Scale(tr, 3.0f, 1.0f).SetLoops(-1, LoopType::Yoyo).OnComplete(count);
    Tween waiting = tween::LocalMoveX(tr, 1.0f, 1.0f).SetDelay(5.0f).OnComplete(count);
    Tween kept = tween::LocalMoveY(other.transform(), 5.0f, 0.2f).OnComplete(count);
    Frames(6);
    const Vec3 pos = tr.localPosition();
    const Vec3 scale = tr.localScale();
    EXPECT_EQ(tween::KillTweensOf(tr), 3);
    killed = true;
    EXPECT_FALSE(waiting.IsActive());
    EXPECT_FALSE(tween::IsTweening(tr));
    EXPECT_TRUE(kept.IsActive());
    Frames(70);
    EXPECT_EQ(tr.localPosition(), pos);
    EXPECT_EQ(tr.localScale(), scale);
    EXPECT_EQ(updatesAfterKill, 0);
    EXPECT_EQ(completions, 1);  // only the other object's tween
    EXPECT_EQ(other.transform().localPosition().y, 5.0f);
}

TEST_F(TweenFixture, KillWithCompleteJumpsToTheEndAndRunsCompletion) {
    tr.SetLocalPosition({0, 1, 0});
    std::vector<std::string> calls;
    Tween t = tween::LocalMoveY(tr, 4.0f, 1.0f)
                  .SetDelay(1.0f)
                  .OnUpdate([&] { calls.push_back("update"); })
                  .OnComplete([&] { calls.push_back("complete"); });
    Frames(10);  // still in its delay
    t.Complete();
    EXPECT_EQ(Y(), 4.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"update", "complete"}));
    EXPECT_FALSE(t.IsActive());
    // An endless yoyo completes at the end of the loop it is in: on the way back, its start.
    tween::LocalMoveY(tr, 6.0f, 0.5f).SetLoops(-1, LoopType::Yoyo);
    Frames(40);
    EXPECT_EQ(tween::KillTweensOf(tr, true), 1);
    EXPECT_EQ(Y(), 4.0f);
}

TEST_F(TweenFixture, CompletionThatStopsTheOtherTweensOfItsTarget) {
    // Two fills of one gauge; whichever completes first stops every fill, so the other never completes.
    Gauge& g = go.AddComponent<Gauge>();
    std::vector<std::string> done;
    tween::To(g, &Gauge::Level, &Gauge::SetLevel, 1.0f, 4.0f).SetEase(Ease::Linear).OnComplete([&] {
        done.push_back("first");
        tween::KillTweensOf(g);
    });
    Frames(60);
    tween::To(g, &Gauge::Level, &Gauge::SetLevel, 1.0f, 4.0f).SetEase(Ease::Linear).OnComplete([&] {
        done.push_back("second");
    });
    Frames(600);
    EXPECT_EQ(done, std::vector<std::string>{"first"});
    EXPECT_FALSE(tween::IsTweening(g));
}

TEST_F(TweenFixture, DestroyedTargetEndsSilently) {
    for (bool immediate : {false, true}) {
        SCOPED_TRACE(immediate ? "DestroyImmediate" : "Destroy");
        eng::GameObject& item = scene.CreateObject("item");
        Gauge& g = item.AddComponent<Gauge>();
        int calls = 0;
        Tween move = tween::MoveY(item.transform(), 2.0f, 1.0f).OnComplete([&] { ++calls; });
        Tween fill = tween::To(g, &Gauge::Level, &Gauge::SetLevel, 1.0f, 0.5f).OnUpdate([&] { ++calls; });
        Frames(3);
        calls = 0;
        if (immediate)
            scene.DestroyImmediate(item);
        else
            scene.Destroy(item);
        Frames(1);
        EXPECT_FALSE(move.IsActive());
        EXPECT_FALSE(fill.IsActive());
        Frames(60);
        EXPECT_EQ(calls, immediate ? 0 : 1);  // a deferred Destroy lets the object live out its frame
    }
}

TEST_F(TweenFixture, EndedHandlesStayEmptyWhenTheirSlotIsReused) {
    Tween old = tween::LocalMoveY(tr, 1.0f, 10.0f);
    EXPECT_EQ(tween::KillTweensOf(tr), 1);
    EXPECT_FALSE(old.IsActive());
    Frames(1);  // the slot is freed
    old.SetEase(Ease::InQuad).OnComplete([] { FAIL(); }).Kill(true);  // all harmless on an ended tween
    Tween fresh = tween::LocalMoveY(tr, 2.0f, 0.1f);
    EXPECT_FALSE(old == fresh);
    EXPECT_FALSE(old.IsActive());
    Frames(6);
    EXPECT_EQ(Y(), 2.0f);
}

TEST(TweenScenes, HandlesOfAnEarlierSceneReadEmpty) {
    Tween old;
    {
        eng::Scene first;
        old = tween::LocalMoveY(first.CreateObject("a").transform(), 1.0f, 10.0f);
        EXPECT_TRUE(old.IsActive());
    }
    EXPECT_FALSE(old.IsActive());
    old.Kill();  // no scene at all: nothing happens
    eng::Scene second;
    eng::Transform& t = second.CreateObject("b").transform();
    Tween fresh = tween::LocalMoveY(t, 1.0f, 10.0f);  // very likely the same slot as `old`
    EXPECT_FALSE(old.IsActive());
    old.Kill();
    EXPECT_TRUE(fresh.IsActive());
}

// ---- values ------------------------------------------------------------------------------------

TEST_F(TweenFixture, OneCoordinateLeavesTheOthersToOtherCode) {
    tr.SetPosition({0, 0, 0});
    // The hand's move: world y is tweened while x follows a profile on every step.
    tween::MoveY(tr, 1.0f, 0.3f).SetEase(Ease::OutCubic).OnUpdate([&] {
        Vec3 p = tr.position();
        p.x = 1.27f - p.y;
        tr.SetPosition(p);
    });
    tween::MoveZ(tr, -2.0f, 0.3f);
    Frames(18);
    EXPECT_EQ(tr.position().y, 1.0f);
    EXPECT_EQ(tr.position().z, -2.0f);
    EXPECT_NEAR(tr.position().x, 0.27f, 1e-6f);
}

TEST_F(TweenFixture, WorldAndLocalPositionsUnderAMovedParent) {
    eng::GameObject& parent = scene.CreateObject("parent");
    parent.transform().SetPosition({10, 0, 0});
    eng::GameObject& child = parent.CreateChild("child");
    eng::Transform& c = child.transform();
    tween::Move(c, {12, 1, 0}, 0.1f);
    Frames(6);
    EXPECT_NEAR(glm::length(c.position() - Vec3(12, 1, 0)), 0.0f, 1e-5f);
    tween::LocalMove(c, {0, 0, 3}, 0.1f);
    Frames(6);
    EXPECT_EQ(c.localPosition(), Vec3(0, 0, 3));
    EXPECT_NEAR(c.position().x, 10.0f, 1e-5f);
}

TEST_F(TweenFixture, RotateTakesTheShortWayAndRotateByTurnsAllTheWay) {
    // To 350 degrees about y is 10 degrees the other way: half way stands at -5, not at 175.
    tween::LocalRotate(tr, {0, 350, 0}, 0.2f).SetEase(Ease::Linear);
    Frames(6);
    EXPECT_NEAR(AngleBetween(tr.localRotation(), eng::EulerDegrees({0, -5, 0})), 0.0f, 0.05f);
    Frames(6);
    EXPECT_NEAR(AngleBetween(tr.localRotation(), eng::EulerDegrees({0, 350, 0})), 0.0f, 1e-3f);

    // A full turn about its own y axis, from a tilted start: half way it faces the other way.
    tr.SetLocalRotation(eng::EulerDegrees({30, 0, 0}));
    const Quat start = tr.localRotation();
    tween::RotateBy(tr, {0, 360, 0}, 2.0f).SetEase(Ease::Linear);
    Frames(60);
    EXPECT_NEAR(AngleBetween(tr.localRotation(), start * eng::EulerDegrees({0, 180, 0})), 0.0f, 0.05f);
    Frames(60);
    EXPECT_NEAR(AngleBetween(tr.localRotation(), start), 0.0f, 0.05f);

    // World rotation of a child under a turned parent.
    eng::GameObject& parent = scene.CreateObject("parent");
    parent.transform().SetRotation(eng::EulerDegrees({0, 90, 0}));
    eng::Transform& c = parent.CreateChild("child").transform();
    tween::Rotate(c, {0, 0, 45}, 0.1f);
    Frames(6);
    EXPECT_NEAR(AngleBetween(c.rotation(), eng::EulerDegrees({0, 0, 45})), 0.0f, 0.05f);
}

TEST_F(TweenFixture, YoyoRotationRocksThroughZero) {
    tr.SetLocalRotation(eng::EulerDegrees({0, 0, 5}));
    tween::LocalRotate(tr, {0, 0, -5}, 0.6f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    Frames(18);  // half way
    EXPECT_NEAR(AngleBetween(tr.localRotation(), Quat(1, 0, 0, 0)), 0.0f, 0.05f);
    Frames(18);
    EXPECT_NEAR(AngleBetween(tr.localRotation(), eng::EulerDegrees({0, 0, -5})), 0.0f, 1e-3f);
    Frames(36);
    EXPECT_NEAR(AngleBetween(tr.localRotation(), eng::EulerDegrees({0, 0, 5})), 0.0f, 1e-3f);
}

TEST_F(TweenFixture, ColoursAndOpacity) {
    Gauge& g = go.AddComponent<Gauge>();
    g.tint = Rgba(1, 1, 1, 1);
    auto get = [](Gauge& x) { return x.tint; };
    auto set = [](Gauge& x, const Rgba& c) { x.tint = c; };
    tween::To(g, get, set, Rgba(1, 0, 0, 1), 0.5f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    Frames(15);
    EXPECT_NEAR(g.tint.g, 0.5f, 1e-5f);
    Frames(45);
    EXPECT_EQ(g.tint, Rgba(1, 1, 1, 1));

    // Fade writes only the alpha: a colour changed meanwhile by other code stays.
    tween::Fade(g, get, set, 0.0f, 0.3f).SetEase(Ease::Linear);
    Frames(9);
    g.tint.r = 0.25f;
    Frames(9);
    EXPECT_EQ(g.tint, Rgba(0.25f, 1, 1, 0));
}

TEST_F(TweenFixture, EasesDefaultAndAuthoredCurves) {
    Gauge& g = go.AddComponent<Gauge>();
    auto level = [&](float to, float d) { return tween::To(g, &Gauge::Level, &Gauge::SetLevel, to, d); };

    level(1.0f, 1.0f);  // no ease named: the default, OutQuad
    Frames(15);
    EXPECT_NEAR(g.level, eng::Evaluate(Ease::OutQuad, 0.25f), 1e-5f);
    Frames(45);

    tween::SetDefaultEase(Ease::Linear);
    g.level = 0.0f;
    level(1.0f, 1.0f);
    Frames(15);
    EXPECT_NEAR(g.level, 0.25f, 1e-5f);
    Frames(45);

    // An authored curve over keys 0..2 s: progress maps onto the whole key range, so a 0.5 s tween
    // reads the curve at 1 s half way.
    const AnimationCurve curve =
        AnimationCurve::FromPoints({{0.0f, 0.0f}, {1.0f, 1.5f}, {2.0f, 1.0f}});
    g.level = 0.0f;
    level(2.0f, 0.5f).SetEase(curve);
    Frames(15);
    EXPECT_NEAR(g.level, 3.0f, 1e-5f);  // 0 + 2 * 1.5: overshoot as authored
    Frames(15);
    EXPECT_EQ(g.level, 2.0f);
}

TEST_F(TweenFixture, ElasticOvershootsAndStillLandsExactly) {
    tr.SetLocalScale(Vec3(0));
    bool overshot = false;
    tween::Scale(tr, 1.0f, 0.6f).SetEase(Ease::OutElastic).OnUpdate([&] { overshot |= tr.localScale().x > 1.0f; });
    Frames(36);
    EXPECT_TRUE(overshot);
    EXPECT_EQ(tr.localScale(), Vec3(1));
}

// ---- shake -------------------------------------------------------------------------------------

TEST_F(TweenFixture, ShakeJittersWithinStrengthFadesAndReturnsExactly) {
    const Vec3 rest(1, 2, 3);
    tr.SetLocalPosition(rest);
    eng::Random::Global().Seed(7);
    std::vector<float> reach;
    Tween s = tween::ShakePosition(tr, 0.5f, 0.1f, 50, 90.0f, false, true)
                  .SetEase(Ease::Linear)
                  .SetDelay(0.05f)
                  .OnUpdate([&] { reach.push_back(glm::length(tr.localPosition() - rest)); });
    Frames(2);
    EXPECT_TRUE(reach.empty());  // still in its delay
    Frames(31);                  // starts on the 3rd frame, 30 frames of shaking after that
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(tr.localPosition(), rest);
    ASSERT_EQ(reach.size(), 31u);
    float early = 0.0f;
    float late = 0.0f;
    for (std::size_t i = 0; i < reach.size(); ++i) {
        EXPECT_LE(reach[i], 0.1f + 1e-6f);
        if (i <= 10) early = std::max(early, reach[i]);
        if (i >= 24) late = std::max(late, reach[i]);
    }
    EXPECT_GT(early, 0.05f);  // it really moves...
    EXPECT_LT(late, 0.03f);   // ...and dies down
    // The same seed gives the same shake.
    std::vector<float> first = reach;
    reach.clear();
    eng::Random::Global().Seed(7);
    tween::ShakePosition(tr, 0.5f, 0.1f, 50, 90.0f, false, true).SetEase(Ease::Linear).OnUpdate([&] {
        reach.push_back(glm::length(tr.localPosition() - rest));
    });
    Frames(30);
    EXPECT_EQ(reach, std::vector<float>(first.begin() + 1, first.end()));
}

}  // namespace
