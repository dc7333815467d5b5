/*
 * Plays sequences inside a real scene and checks what they have written after a counted number of
 * frames. A frame lasts 1/60 s, and a sequence built between frames takes its first step in the
 * next one, so n frames later it has played n / 60 s. Values are read from the transform or the
 * Gauge, while callbacks leave counts or log entries that show their order. Durations are chosen
 * so that the interesting moments fall on whole frames; changing one means recomputing the frame
 * counts after it.
 */
#include "engine/tween/Sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenFixture.h"

namespace {

using eng::Ease;
using eng::LoopType;
using eng::Sequence;
using eng::Tween;
using eng::Vec3;
namespace tween = eng::tween;
using tweentest::Gauge;
using tweentest::TweenFixture;

// Adds frame stamps to the shared fixture, so a log entry can tell both what ran and when.
class SequenceTest : public TweenFixture {
protected:
    // Inside a callback this is the zero-based index of the frame being run: an event due at 0.1
    // s, the end of the sixth frame, is stamped @5.
    std::string At() const { return "@" + std::to_string(scene.frameCount()); }
    // Runs frames up to (and including) the one with this index.
    void ToFrame(long long index) {
        while (scene.frameCount() <= index) scene.Frame();
    }
};

TEST_F(SequenceTest, WatchingSightRestsMovesAndPlaysBackForever) {
    // Rest 0.3 s low, rise to 0.9 in 0.4 s, rest 0.7 s, rise to 1.4 in 0.4 s, rest 0.3 s; then the
    // pass plays backwards, then forwards again.
    tr.SetLocalPosition({0.07f, 0.4f, 0});
    Sequence s = tween::NewSequence();
    s.AppendInterval(0.3f)
        .Append(tween::LocalMoveY(tr, 0.9f, 0.4f).SetEase(Ease::Linear))
        .AppendInterval(0.7f)
        .Append(tween::LocalMoveY(tr, 1.4f, 0.4f).SetEase(Ease::Linear))
        .AppendInterval(0.3f)
        .SetLoops(-1, LoopType::Yoyo);
    // The length of one pass, 0.3 + 0.4 + 0.7 + 0.4 + 0.3, even though the loops are endless.
    EXPECT_FLOAT_EQ(s.Duration(), 2.1f);
    struct Sample {
        int frames;  // frames run since the sequence was made
        float y;
    };
    // A pass is 126 frames, so frame n on the way back shows what frame 252 - n showed: 156
    // matches 96. The 1.15 at frame 96 is half way from 0.9 to 1.4, which proves that the second
    // move takes its start value when its turn comes, not the 0.4 present when it was built.
    const Sample samples[] = {
        {18, 0.4f},  {30, 0.65f}, {42, 0.9f},  {84, 0.9f},  {96, 1.15f}, {108, 1.4f}, {126, 1.4f},  // forward
        {144, 1.4f}, {156, 1.15f}, {168, 0.9f}, {210, 0.9f}, {222, 0.65f}, {252, 0.4f},            // back
        {270, 0.4f}, {282, 0.65f}, {378, 1.4f}, {504, 0.4f},                                        // again
    };
    int run = 0;
    for (const Sample& smp : samples) {
        // The table counts from the start, so run only the difference to the previous sample.
        Frames(smp.frames - run);
        run = smp.frames;
        EXPECT_NEAR(Y(), smp.y, 1e-5f) << "after " << smp.frames << " frames";
    }
    EXPECT_EQ(tr.localPosition().x, 0.07f);
    EXPECT_TRUE(s.IsActive());
}

TEST_F(SequenceTest, AppendJoinInsertAndCallbacksInTimelineOrder) {
    Gauge& g = go.AddComponent<Gauge>();
    Sequence s = tween::NewSequence();
    // Timeline: level and scale fill 0 to 0.5 s, "mid" sits at 0.5 s, and the wait ends the pass
    // at 0.75 s. The inserted callback takes an absolute time, so adding it last still makes it
    // run early.
    s.Append(tween::To(g, &Gauge::Level, &Gauge::SetLevel, 1.0f, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
         log.push_back("level" + At());
     }))
        .Join(tween::Scale(tr, 2.0f, 0.5f).SetEase(Ease::Linear))
        .AppendCallback([&] { log.push_back("mid" + At()); })
        .AppendInterval(0.25f)
        .InsertCallback(0.1f, [&] { log.push_back("early" + At()); })
        .OnStart([&] { log.push_back("start" + At()); })
        .OnComplete([&] { log.push_back("done" + At()); });
    Frames(15);
    EXPECT_NEAR(g.level, 0.5f, 1e-5f);
    EXPECT_NEAR(tr.localScale().x, 1.5f, 1e-5f);  // joined: plays alongside
    Frames(40);
    EXPECT_EQ(g.level, 1.0f);
    EXPECT_EQ(tr.localScale(), Vec3(2));
    // The tween's completion and "mid" fall in the same frame; the tween that ends there reports
    // before the callback appended after it. The end at 0.75 s is the 45th frame, index 44.
    EXPECT_EQ(log, (std::vector<std::string>{"start@0", "early@5", "level@29", "mid@29", "done@44"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, RestartRewindsAndRunsCallbacksOncePerPass) {
    tr.SetLocalPosition({0, 0, 0});
    int starts = 0;
    int passes = 0;
    int completed = 0;
    Sequence s = tween::NewSequence();
    s.Append(tween::LocalMoveY(tr, 1.0f, 0.2f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++passes; })
        .InsertCallback(0.0f, [&] { ++starts; })
        .SetLoops(3, LoopType::Restart)
        .OnComplete([&] { ++completed; });
    Frames(12);  // the end of the first pass is the start of the second: rewound
    EXPECT_EQ(Y(), 0.0f);
    EXPECT_EQ(passes, 1);
    // The callback at time 0 of the second pass runs in the same frame that ends the first.
    EXPECT_EQ(starts, 2);
    Frames(3);  // 0.05 s into the second pass
    EXPECT_NEAR(Y(), 0.25f, 1e-5f);
    Frames(21);
    // 36 frames are three passes of 12. The last one has no successor, so it stays at its end
    // value instead of rewinding.
    EXPECT_EQ(Y(), 1.0f);
    EXPECT_EQ(passes, 3);
    EXPECT_EQ(starts, 3);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, EvenYoyoEndsOnStartValuesAndRunsCallbacksOnlyForwards) {
    tr.SetLocalPosition({0, 0.5f, 0});
    tr.SetLocalScale(Vec3(1));
    int calls = 0;
    // The returned handle is dropped, yet the sequence plays on: the handle does not keep it
    // alive.
    tween::NewSequence()
        .Append(tween::LocalMoveY(tr, 2.0f, 0.3f).SetEase(Ease::OutCubic))
        .AppendCallback([&] { ++calls; })
        .Append(tween::Scale(tr, 3.0f, 0.2f))
        .SetLoops(2, LoopType::Yoyo);
    Frames(30);
    EXPECT_EQ(tr.localScale(), Vec3(3));
    EXPECT_EQ(Y(), 2.0f);
    Frames(12);  // backwards: the scale unwinds first, the move has not
    EXPECT_EQ(tr.localScale(), Vec3(1));
    EXPECT_EQ(Y(), 2.0f);
    Frames(18);
    EXPECT_EQ(Y(), 0.5f);
    // The callback lies at 0.3 s and is crossed twice, but counts only on the forward pass.
    EXPECT_EQ(calls, 1);
}

TEST_F(SequenceTest, StoppedOrEndedByAnyOfItsTargets) {
    eng::GameObject& other = scene.CreateObject("other");
    int calls = 0;
    // The three callbacks share one counter, so its value tells how far a sequence got before it
    // was stopped.
    auto make = [&] {
        return tween::NewSequence()
            .Append(tween::LocalMoveY(tr, 1.0f, 0.5f).OnComplete([&] { ++calls; }))
            .Append(tween::LocalMoveY(other.transform(), 1.0f, 0.5f))
            .AppendCallback([&] { ++calls; })
            .OnComplete([&] { ++calls; });
    };
    Sequence a = make();
    Frames(10);
    EXPECT_TRUE(tween::IsTweening(other.transform()));
    // The move of this target has not begun yet, but belonging to the sequence is enough to be
    // found. The result counts the sequence once, not its parts.
    EXPECT_EQ(tween::KillTweensOf(other.transform()), 1);  // the whole sequence, mid-way through tr's move
    EXPECT_FALSE(a.IsActive());
    const float y = Y();
    Frames(80);
    EXPECT_EQ(Y(), y);
    EXPECT_EQ(calls, 0);

    Sequence b = make();
    // 30 frames finish tr's move and count one completion; the other 10 are spent in the move of
    // the object destroyed next.
    Frames(40);
    scene.DestroyImmediate(other);
    EXPECT_FALSE(b.IsActive());
    Frames(80);
    EXPECT_EQ(calls, 1);  // tr's tween had completed before; nothing after the destruction

    // Only waits and callbacks: its target is whatever SetTarget names.
    eng::GameObject& owner = scene.CreateObject("owner");
    Gauge& g = owner.AddComponent<Gauge>();
    calls = 0;
    // Nothing in here animates an object, so without SetTarget there would be no link to the
    // owner's lifetime.
    Sequence c = tween::NewSequence().AppendInterval(0.5f).AppendCallback([&] { ++calls; }).SetTarget(g).SetLoops(-1);
    Frames(31);
    EXPECT_EQ(calls, 1);
    scene.Destroy(owner);
    // Further passes would end at frames 60 and 90, both within this run, so a sequence that
    // outlived its owner would raise the count to 3.
    Frames(60);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(c.IsActive());
}

TEST_F(SequenceTest, NestedSequencePlaysInItsSlot) {
    tr.SetLocalPosition({0, 0, 0});
    Sequence inner = tween::NewSequence()
                         .Append(tween::LocalMoveX(tr, 1.0f, 0.2f).SetEase(Ease::Linear))
                         .Append(tween::LocalMoveX(tr, 0.0f, 0.2f).SetEase(Ease::Linear));
    // The inner sequence takes 0.4 s as one block, from 0.1 to 0.5 s, which makes 0.1 + 0.4 + 0.1
    // = 0.6.
    Sequence outer = tween::NewSequence().AppendInterval(0.1f).Append(inner).Append(tween::LocalMoveY(tr, 1.0f, 0.1f));
    EXPECT_FLOAT_EQ(outer.Duration(), 0.6f);
    Frames(12);  // 0.2 s: 0.1 s into the inner one
    EXPECT_NEAR(tr.localPosition().x, 0.5f, 1e-5f);
    Frames(12);
    EXPECT_NEAR(tr.localPosition().x, 0.5f, 1e-5f);  // on its way back
    Frames(12);
    EXPECT_EQ(tr.localPosition(), Vec3(0, 1, 0));
    EXPECT_FALSE(outer.IsActive());
    // The inner handle ends together with the outer sequence.
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, OnlyUnstartedTweensJoinAndOnlyUntilItStarts) {
    tr.SetLocalPosition({0, 0, 0});
    Tween running = tween::LocalMoveX(tr, 1.0f, 1.0f).SetEase(Ease::Linear);
    // One frame is enough to start the tween, and with that it can no longer be taken into a
    // sequence.
    Frames(1);
    Sequence s = tween::NewSequence().Append(running).Append(tween::LocalMoveY(tr, 1.0f, 0.1f));
    EXPECT_FLOAT_EQ(s.Duration(), 0.1f);  // the running tween was refused and keeps running alone
    Frames(1);
    s.Append(tween::LocalMoveZ(tr, 1.0f, 0.1f));  // too late: the sequence has started
    EXPECT_FLOAT_EQ(s.Duration(), 0.1f);
    // With the frame before, this makes six frames, or 0.1 s: exactly the length of the one
    // accepted move.
    Frames(5);
    EXPECT_EQ(Y(), 1.0f);
    EXPECT_FALSE(s.IsActive());
    EXPECT_TRUE(running.IsActive());
    // 1 + 1 + 5 frames of a one-second linear move: the refusal neither paused nor restarted it.
    EXPECT_NEAR(tr.localPosition().x, 7.0f / 60.0f, 1e-5f);
}

}  // namespace
