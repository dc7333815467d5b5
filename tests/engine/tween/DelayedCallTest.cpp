/*
 * Pins down on which frame delayed calls and coroutine routines run, and what ends them early.
 * Callbacks and routines write their name and the frame number to a shared log, and the tests
 * compare whole logs, so order and timing are checked together. Time advances only through Frames,
 * at 60 frames to the second. Routines also count their live locals, which shows when a stopped
 * routine's frame is really destroyed.
 */
#include "engine/tween/DelayedCall.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/tween/Routine.h"

namespace {

using eng::DelayedCallHandle;
using eng::Routine;
using eng::RoutineHandle;
using eng::WaitForSeconds;
namespace tween = eng::tween;
using tweentest::Gauge;
using tweentest::TweenFixture;

class DelayedCallTest : public TweenFixture {
protected:
    std::string At() const { return "@" + std::to_string(scene.frameCount()); }
};

TEST_F(DelayedCallTest, RunsOnTheFrameItsGameTimeIsReached) {
    // Frames count from 0, so a call made before the first one runs on the last frame of its
    // delay: 1 s is 60 frames and ends on frame 59, 0.2 s is 12 and ends on frame 11.
    tween::DelayedCall(1.0f, [&] { log.push_back("1s" + At()); });
    tween::DelayedCall(0.0f, [&] {
        log.push_back("0s" + At());
        // Made inside the Tweens stage: even 0 s waits for the next frame's.
        tween::DelayedCall(0.0f, [&] { log.push_back("nested" + At()); });
    });
    tween::DelayedCall(0.2f, [&] { log.push_back("0.2s" + At()); });
    // A negative delay counts as zero, so it runs on frame 0 after the 0 s call made before it.
    tween::DelayedCall(-3.0f, [&] { log.push_back("negative" + At()); });
    Frames(61);
    EXPECT_EQ(log, (std::vector<std::string>{"0s@0", "negative@0", "nested@1", "0.2s@11", "1s@59"}));
}

TEST_F(DelayedCallTest, SameTimeRunsInTheOrderMade) {
    // The index is captured by value because the loop variable is gone by the time the calls run.
    for (int i = 0; i < 5; ++i) tween::DelayedCall(0.5f, [&, i] { log.push_back(std::to_string(i)); });
    Frames(30);
    EXPECT_EQ(log, (std::vector<std::string>{"0", "1", "2", "3", "4"}));
}

TEST_F(DelayedCallTest, OwnerDeathAndKillCancel) {
    eng::GameObject& owned = scene.CreateObject("owned");
    Gauge& g = owned.AddComponent<Gauge>();
    int runs = 0;
    DelayedCallHandle byOwner = tween::DelayedCall(g, 0.5f, [&] { ++runs; });
    DelayedCallHandle killed = tween::DelayedCall(0.5f, [&] { ++runs; });
    // Adds 10 where the others add 1, so the total tells which callback ran.
    DelayedCallHandle now = tween::DelayedCall(0.5f, [&] { runs += 10; });
    Frames(10);
    scene.Destroy(owned);
    killed.Kill();
    // Kill(true) runs the callback at once and then ends the call, while the plain Kill above
    // drops it unrun.
    now.Kill(true);
    EXPECT_EQ(runs, 10);
    now.Kill(true);  // once only
    Frames(1);
    EXPECT_FALSE(byOwner.IsActive());
    Frames(60);
    EXPECT_EQ(runs, 10);
    EXPECT_FALSE(killed.IsActive());
    EXPECT_FALSE(now.IsActive());
}

// ---- routines ----------------------------------------------------------------------------------

// Counts live locals of routine frames.
struct Probe {
    // Construction and destruction must pair up for the count to hold, which is why copying is
    // ruled out.
    explicit Probe(int& n) : count(n) { ++count; }
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;
    ~Probe() { --count; }
    int& count;
};

struct Blinker : eng::Component {
    std::vector<std::string>* out = nullptr;
    int* locals = nullptr;
    RoutineHandle routine;

    // Both out and locals must be set before the start, because the body runs up to its first wait
    // inside StartRoutine.
    Routine Blink(int times) {
        Probe p(*locals);
        for (int i = 0; i < times; ++i) {
            out->push_back("blink" + std::to_string(i) + "@" + std::to_string(scene().frameCount()));
            co_await WaitForSeconds(0.5f);
        }
        out->push_back("end@" + std::to_string(scene().frameCount()));
    }
    // One cycle, then the next cycle started from the last one's end.
    Routine Cycle() {
        out->push_back("cycle@" + std::to_string(scene().frameCount()));
        co_await WaitForSeconds(2.1f);
        // The new cycle logs its start within this call, on the frame the old one ends, and its
        // handle replaces the old one's.
        routine = eng::StartRoutine(*this, Cycle());
    }
    Routine StopsItself() {
        Probe p(*locals);
        co_await WaitForSeconds(0.0f);
        out->push_back("stopping@" + std::to_string(scene().frameCount()));
        // Stop returns to the body, which goes on to its next wait and is not woken from it.
        routine.Stop();
        co_await WaitForSeconds(0.0f);
        out->push_back("never");
    }
};

class RoutineTest : public DelayedCallTest {
protected:
    Blinker& MakeBlinker() {
        Blinker& b = go.AddComponent<Blinker>();
        b.out = &log;
        b.locals = &locals;
        return b;
    }
    int locals = 0;
};

TEST_F(RoutineTest, RunsAtOnceThenWakesOnGameTime) {
    Blinker& b = MakeBlinker();
    RoutineHandle h = eng::StartRoutine(b, b.Blink(3));
    EXPECT_EQ(log, std::vector<std::string>{"blink0@0"});  // ran inside StartRoutine
    // Each wait is 30 frames counted from the last wake, giving frames 29, 59 and 89.
    Frames(100);
    EXPECT_EQ(log, (std::vector<std::string>{"blink0@0", "blink1@29", "blink2@59", "end@89"}));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(locals, 0);
}

TEST_F(RoutineTest, EndsWithItsOwnerAndDestroysItsLocals) {
    eng::GameObject& obj = scene.CreateObject("blinker");
    Blinker& b = obj.AddComponent<Blinker>();
    b.out = &log;
    b.locals = &locals;
    RoutineHandle h = eng::StartRoutine(b, b.Blink(100));
    // Past the wake on frame 29 but short of the one on 59, so the owner dies while the routine
    // sleeps with its local alive.
    Frames(40);
    EXPECT_EQ(locals, 1);
    scene.Destroy(obj);
    Frames(1);
    EXPECT_FALSE(h.IsRunning());
    // The handle already reports the end, but the locals are checked only after one more frame.
    Frames(1);
    EXPECT_EQ(locals, 0);
    Frames(100);
    EXPECT_EQ(log, (std::vector<std::string>{"blink0@0", "blink1@29"}));
}

TEST_F(RoutineTest, StopFromOutsideAndFromInside) {
    Blinker& b = MakeBlinker();
    RoutineHandle outside = eng::StartRoutine(b, b.Blink(100));
    b.routine = eng::StartRoutine(b, b.StopsItself());
    EXPECT_EQ(locals, 2);
    Frames(2);
    outside.Stop();
    EXPECT_FALSE(outside.IsRunning());
    EXPECT_FALSE(b.routine.IsRunning());
    Frames(1);
    EXPECT_EQ(locals, 0);
    Frames(60);
    EXPECT_EQ(log, (std::vector<std::string>{"blink0@0", "stopping@0"}));
}

TEST_F(RoutineTest, SelfRestartingCycleKeepsItsPeriod) {
    Blinker& b = MakeBlinker();
    b.routine = eng::StartRoutine(b, b.Cycle());
    // The first cycle covers frames 0 to 125, and each later start adds 126: 251, then 377. The
    // next would fall on 503, beyond these 400 frames, so the latest cycle is still waiting.
    Frames(400);
    // 2.1 s = 126 frames between cycle starts.
    EXPECT_EQ(log, (std::vector<std::string>{"cycle@0", "cycle@125", "cycle@251", "cycle@377"}));
    EXPECT_TRUE(b.routine.IsRunning());
}

}  // namespace
