#include "engine/render/AdaptiveRenderScale.h"

#include <gtest/gtest.h>

namespace {

constexpr double kBudget = 1.0 / 60.0;

// Frames whose work is `fullWork` at scale 1 and shrinks with the pixels drawn (the square of the
// scale) above a fixed part that no scale changes.
float Settle(eng::AdaptiveRenderScale& s, double fullWork, double fixed, int frames = 3000) {
    for (int i = 0; i < frames; ++i) {
        const double k = static_cast<double>(s.scale());
        s.FrameWork(fixed + (fullWork - fixed) * k * k);
    }
    return s.scale();
}

TEST(AdaptiveRenderScale, StaysFullOnAFastMachineAndShrinksToFitOnASlowOne) {
    eng::AdaptiveRenderScale fast;
    EXPECT_EQ(Settle(fast, 0.006, 0.001), 1.0f);

    eng::AdaptiveRenderScale slow;
    const float s = Settle(slow, 0.028, 0.002);  // 36 frames a second at full resolution
    EXPECT_LT(s, 1.0f);
    const double work = 0.002 + 0.026 * static_cast<double>(s) * static_cast<double>(s);
    EXPECT_LT(work, kBudget);  // 60 frames a second now...
    EXPECT_GT(work, 0.4 * kBudget);  // ...without throwing away more pixels than needed

    eng::AdaptiveRenderScale hopeless(0.5f);
    EXPECT_EQ(Settle(hopeless, 0.2, 0.05), 0.5f);  // never below the floor
}

TEST(AdaptiveRenderScale, ComesBackWhenTheLoadGoesAndDoesNotFlicker) {
    eng::AdaptiveRenderScale s;
    Settle(s, 0.030, 0.002);
    ASSERT_LT(s.scale(), 1.0f);
    // Steady work: the scale settles and stays.
    const float settled = Settle(s, 0.030, 0.002);
    int changes = 0;
    for (int i = 0; i < 3000; ++i) {
        const double k = static_cast<double>(s.scale());
        changes += s.FrameWork(0.002 + 0.028 * k * k) ? 1 : 0;
    }
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(s.scale(), settled);
    // The machine frees up: back to full resolution.
    EXPECT_EQ(Settle(s, 0.005, 0.001), 1.0f);
}

// Frames that the scene's pixels do not make slow (the vertex work, the game, the present): one
// trial shows that lowering buys nothing, and the scene keeps its full resolution.
TEST(AdaptiveRenderScale, KeepsFullResolutionWhenThePixelsAreNotTheCost) {
    struct Case {
        const char* machine;
        double fullWork, fixed;
    };
    for (const Case c : {Case{"no fill cost", 0.025, 0.025}, Case{"a little", 0.022, 0.020},
                         Case{"a tenth", 0.020, 0.018}}) {
        SCOPED_TRACE(c.machine);
        eng::AdaptiveRenderScale s;
        int changes = 0;
        for (int i = 0; i < 3000; ++i) {
            const double k = static_cast<double>(s.scale());
            changes += s.FrameWork(c.fixed + (c.fullWork - c.fixed) * k * k) ? 1 : 0;
        }
        EXPECT_EQ(s.scale(), 1.0f);
        EXPECT_EQ(changes, 2);  // the one trial, and back
    }
}

TEST(AdaptiveRenderScale, OneOffSlowFramesMoveNothing) {
    eng::AdaptiveRenderScale s;
    for (int i = 0; i < 3000; ++i) {
        // A tenth of a second at the start, then one frame in ten at three periods.
        const double work = i < 6 ? 0.1 : (i % 10 == 0 ? 0.05 : 0.010);
        EXPECT_FALSE(s.FrameWork(work)) << "frame " << i;
    }
    EXPECT_EQ(s.scale(), 1.0f);
}

// A trial that did not pay holds only while frames are as slow as they were then: a scene that
// gets heavier, in pixels, is tried again and drawn smaller.
TEST(AdaptiveRenderScale, TriesAgainWhenFramesGetClearlySlower) {
    eng::AdaptiveRenderScale s;
    Settle(s, 0.020, 0.019, 600);
    ASSERT_EQ(s.scale(), 1.0f);
    Settle(s, 0.025, 0.0245, 600);  // a quarter slower: no new trial
    EXPECT_EQ(s.scale(), 1.0f);
    const float s2 = Settle(s, 0.034, 0.004);  // twice the pixels' cost
    EXPECT_LT(s2, 1.0f);
    EXPECT_LT(0.004 + 0.030 * static_cast<double>(s2) * static_cast<double>(s2), kBudget);
}

}  // namespace
