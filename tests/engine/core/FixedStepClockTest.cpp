#include "engine/core/FixedStepClock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr double kStep = 1.0 / 60.0;

// Feeds frames of the given lengths (seconds) after a first frame at time 0; returns the steps run.
std::vector<int> StepsPerFrame(eng::FixedStepClock& clock, const std::vector<double>& frames) {
    std::vector<int> steps;
    double now = 0.0;
    clock.Advance(now);
    for (double f : frames) steps.push_back(clock.Advance(now += f));
    return steps;
}

TEST(FixedStepClock, GameTimeKeepsToTheWallClock) {
    struct Case {
        const char* what;
        double frame;    // wall seconds per frame
        int frames;
        int steps;       // steps all frames run together
    };
    for (const Case& c : {Case{"60 frames a second", kStep, 120, 120}, Case{"30 ms frames", 0.030, 100, 180},
                          Case{"20 frames a second", 0.050, 60, 180}, Case{"144 frames a second", 1.0 / 144.0, 288, 120}}) {
        eng::FixedStepClock clock;
        int total = 0;
        for (int s : StepsPerFrame(clock, std::vector<double>(static_cast<std::size_t>(c.frames), c.frame))) {
            EXPECT_GE(s, 0) << c.what;
            EXPECT_LE(s, clock.maxStepsPerFrame()) << c.what;
            total += s;
        }
        EXPECT_NEAR(total, c.steps, 1) << c.what;
    }
}

TEST(FixedStepClock, ASlowFrameRunsTwoStepsAndAStallRunsNoBurst) {
    eng::FixedStepClock clock;
    const std::vector<int> slow = StepsPerFrame(clock, {0.030, 0.030, 0.030});
    EXPECT_EQ(slow, (std::vector<int>{1, 2, 2}));  // by 30, 60 and 90 ms: 1, 3 and 5 steps in all

    eng::FixedStepClock stalled;
    const std::vector<int> steps = StepsPerFrame(stalled, {kStep, 2.0, kStep, kStep});
    EXPECT_EQ(steps[1], stalled.maxStepsPerFrame());  // two seconds lost: the cap, not 120 steps
    EXPECT_EQ(steps[2], 1);                            // and the backlog is gone
    EXPECT_EQ(steps[3], 1);
}

TEST(FixedStepClock, PacedFramesRunOneStepEachDespiteJitter) {
    eng::FixedStepClock clock;
    // A timer that wakes up to 1.5 ms early or late, alternating: never zero steps, never two.
    const std::vector<int> steps = StepsPerFrame(clock, {kStep - 0.0015, kStep + 0.0015, kStep - 0.0015, kStep + 0.0015,
                                               kStep - 0.0010, kStep + 0.0010});
    for (int s : steps) EXPECT_EQ(s, 1);
}

TEST(FixedStepClock, BlendIsTheShareOfAStepLeftOver) {
    eng::FixedStepClock clock;
    clock.Advance(0.0);
    EXPECT_EQ(clock.Advance(0.5 * kStep), 0);  // a fast display: no step yet, half way to the next
    EXPECT_NEAR(clock.blend(), 0.5f, 1e-4f);
    EXPECT_EQ(clock.Advance(1.25 * kStep), 1);
    EXPECT_NEAR(clock.blend(), 0.25f, 1e-4f);
    clock.Advance(1.25 * kStep - 0.5);  // a clock stepping back runs nothing and breaks nothing
    EXPECT_GE(clock.blend(), 0.0f);
    EXPECT_LE(clock.blend(), 1.0f);
    clock.Reset();
    EXPECT_EQ(clock.Advance(10.0), 1);
}

}  // namespace
