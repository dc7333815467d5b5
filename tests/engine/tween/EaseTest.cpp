/*
 * Checks the easing functions and the keyframe curve by sampling them as plain functions of time,
 * without a scene or a clock. The sweeps build their list from the enum's count, so a new ease
 * joins the end-point, name and monotonic checks by itself, while the tables of known values and
 * of In/Out/InOut families must be extended by hand. The curve tests give keyframes as time,
 * value, incoming slope, outgoing slope, then compare sampled values and finite-difference slopes
 * with numbers worked out by hand. The tests share no state and can run in any order.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

using eng::AnimationCurve;
using eng::Ease;
using eng::Keyframe;

// The cast relies on the enumerators being numbered without gaps from 0 to kEaseCount - 1. A gap
// would put a value that names no ease into the sweeps.
std::vector<Ease> AllEases() {
    std::vector<Ease> all;
    for (std::size_t i = 0; i < eng::kEaseCount; ++i) all.push_back(static_cast<Ease>(i));
    return all;
}

TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOneExactly) {
    for (Ease e : AllEases()) {
        SCOPED_TRACE(std::string(eng::EaseName(e)));
        // Exact comparison on purpose: a tween must land on its target, not a rounding error
        // beside it. A formula such as a power of two that only comes near 0 or 1 at the ends does
        // not pass.
        EXPECT_EQ(eng::Evaluate(e, 0.0f), 0.0f);
        EXPECT_EQ(eng::Evaluate(e, 1.0f), 1.0f);
        // Progress that over- or undershoots by a frame is clamped, not extrapolated.
        EXPECT_EQ(eng::Evaluate(e, -0.2f), 0.0f);
        EXPECT_EQ(eng::Evaluate(e, 1.3f), 1.0f);
        // NaN compares false with everything, so a clamp made of plain comparisons can let it
        // through. The rule here is that it counts as progress 0.
        EXPECT_EQ(eng::Evaluate(e, std::numeric_limits<float>::quiet_NaN()), 0.0f);
        // Continuous at the ends: the last step before 1 is already close to 1.
        EXPECT_NEAR(eng::Evaluate(e, 1e-6f), 0.0f, 2e-3f);
        // The tolerance has to admit the steepest ends. A quarter circle is about sqrt(2 * 1e-6) =
        // 0.0014 away from its end at this distance, which is still inside 0.002.
        EXPECT_NEAR(eng::Evaluate(e, 1.0f - 1e-6f), 1.0f, 2e-3f);
    }
}

TEST(Ease, NamesRoundTripAndAreExact) {
    for (Ease e : AllEases()) {
        const auto back = eng::EaseFromName(eng::EaseName(e));
        // ASSERT rather than EXPECT, because the next line dereferences the optional.
        ASSERT_TRUE(back.has_value()) << eng::EaseName(e);
        EXPECT_EQ(*back, e);
    }
    EXPECT_EQ(eng::EaseFromName("OutElastic"), Ease::OutElastic);
    EXPECT_EQ(eng::EaseFromName("InOutSine"), Ease::InOutSine);
    // Near misses: wrong case, a trailing space, an extra prefix, and a fragment that begins
    // several real names. The lookup must compare the whole string, case included.
    for (const char* bad : {"", "outCubic", "OutCubic ", "EaseOutCubic", "InOut"})
        EXPECT_FALSE(eng::EaseFromName(bad).has_value()) << '"' << bad << '"';
}

// The expected numbers come from the closed forms. InCirc at 0.6 is 1 - sqrt(1 - 0.36) = 0.2, and
// InOutCubic at 0.25 is half of InCubic at 0.5, so 0.125 / 2 = 0.0625.
TEST(Ease, KnownValues) {
    const struct {
        Ease ease;
        float t;
        float expected;
    } cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuint, 0.5f, 1.0f - 0.03125f},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InExpo, 0.5f, 1.0f / 32.0f},
        {Ease::OutExpo, 0.5f, 1.0f - 1.0f / 32.0f},
        {Ease::InCirc, 0.6f, 0.2f},
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f},  // the first landing
        // Elastic, amplitude 1 and period 0.3: first crest at t = 0.15, back at 1 at t = 0.225.
        {Ease::OutElastic, 0.15f, 1.0f + std::pow(2.0f, -1.5f)},
        {Ease::OutElastic, 0.225f, 1.0f},
        {Ease::OutElastic, 0.375f, 1.0f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(eng::Evaluate(c.ease, c.t), c.expected, 1e-5f) << eng::EaseName(c.ease) << " at " << c.t;
    }
}

TEST(Ease, OutIsInMirroredAndInOutIsSymmetric) {
    // halves: the InOut form is In at double speed then its mirror (Back and Elastic use their own
    // InOut constants, so they are only symmetric).
    const struct {
        // The order In, Out, InOut matters: the checks below pick the forms by index.
        Ease f[3];
        bool halves;
    } families[] = {
        {{Ease::InSine, Ease::OutSine, Ease::InOutSine}, true},
        {{Ease::InQuad, Ease::OutQuad, Ease::InOutQuad}, true},
        {{Ease::InCubic, Ease::OutCubic, Ease::InOutCubic}, true},
        {{Ease::InQuart, Ease::OutQuart, Ease::InOutQuart}, true},
        {{Ease::InQuint, Ease::OutQuint, Ease::InOutQuint}, true},
        {{Ease::InExpo, Ease::OutExpo, Ease::InOutExpo}, true},
        {{Ease::InCirc, Ease::OutCirc, Ease::InOutCirc}, true},
        {{Ease::InBack, Ease::OutBack, Ease::InOutBack}, false},
        {{Ease::InElastic, Ease::OutElastic, Ease::InOutElastic}, false},
        {{Ease::InBounce, Ease::OutBounce, Ease::InOutBounce}, true},
    };
    for (const auto& [f, halves] : families) {
        SCOPED_TRACE(std::string(eng::EaseName(f[0])));
        EXPECT_NEAR(eng::Evaluate(f[2], 0.5f), 0.5f, 1e-5f);
        // Steps of 0.05 strictly inside the range; the two ends are covered exactly by the first
        // test.
        for (int i = 1; i < 20; ++i) {
            const float t = static_cast<float>(i) / 20.0f;
            EXPECT_NEAR(eng::Evaluate(f[1], t), 1.0f - eng::Evaluate(f[0], 1.0f - t), 1e-5f) << t;
            EXPECT_NEAR(eng::Evaluate(f[2], t), 1.0f - eng::Evaluate(f[2], 1.0f - t), 1e-5f) << t;
        }
        if (halves) {
            // For InQuad, 0.4 squared is 0.16, and half of that is 0.08, the value InOutQuad must
            // have at 0.2.
            EXPECT_NEAR(eng::Evaluate(f[2], 0.2f), eng::Evaluate(f[0], 0.4f) / 2.0f, 1e-5f);
        }
    }
}

TEST(Ease, MonotonicEasesNeverGoBack) {
    for (Ease e : AllEases()) {
        const std::string name(eng::EaseName(e));
        // These families turn back by design. They are recognised by name, so a new ease that
        // reverses needs one of these words in its name or an addition here.
        if (name.find("Back") != std::string::npos || name.find("Elastic") != std::string::npos ||
            name.find("Bounce") != std::string::npos)
            continue;
        SCOPED_TRACE(name);
        float previous = 0.0f;
        for (int i = 1; i <= 1000; ++i) {
            const float v = eng::Evaluate(e, static_cast<float>(i) / 1000.0f);
            // Equal neighbours are allowed, since flat stretches can round to the same float.
            // ASSERT ends the test at the first bad step instead of reporting up to a thousand.
            ASSERT_GE(v, previous) << i;
            ASSERT_LE(v, 1.0f);
            previous = v;
        }
    }
}

TEST(Ease, OvershootingEasesLeaveTheUnitRange) {
    auto extremes = [](Ease e) {
        // Seeded with the end values, so an ease that stays within 0 and 1 reports exactly {0, 1},
        // and whatever lies beyond is true overshoot.
        float lo = 0.0f, hi = 1.0f;
        for (int i = 1; i < 1000; ++i) {
            const float v = eng::Evaluate(e, static_cast<float>(i) / 1000.0f);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        return std::pair{lo, hi};
    };
    // The first crest is 1 + 2^-1.5, about 1.354. InElastic is the mirror image, so its lowest
    // point is about -0.354.
    EXPECT_GT(extremes(Ease::OutElastic).second, 1.3f);
    EXPECT_LT(extremes(Ease::InElastic).first, -0.3f);
    EXPECT_NEAR(extremes(Ease::OutBack).second, 1.1f, 0.01f);  // the classic 10 % overshoot
    EXPECT_LT(extremes(Ease::InBack).first, -0.09f);
    // Bounce touches the ground but never passes it.
    EXPECT_LE(extremes(Ease::OutBounce).second, 1.0f + 1e-6f);
    EXPECT_GE(extremes(Ease::OutBounce).first, 0.0f);
}

// --- AnimationCurve ---

float Slope(const AnimationCurve& c, float t0, float t1) { return (c.Evaluate(t1) - c.Evaluate(t0)) / (t1 - t0); }

TEST(AnimationCurve, PassesThroughItsKeysAndClampsOutside) {
    // The first key's incoming slope and the last key's outgoing slope have no span to act on;
    // outside the keys the curve holds the end values.
    const AnimationCurve c({Keyframe{0.0f, 1.0f, 0.0f, 4.0f}, Keyframe{0.5f, 3.0f, -2.0f, 1.0f},
                            Keyframe{2.0f, -1.0f, 0.5f, 0.0f}});
    EXPECT_FLOAT_EQ(c.Evaluate(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 3.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(2.0f), -1.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(-3.0f), 1.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(9.0f), -1.0f);
    // NaN reads as the first key's value, just like a time before the start.
    EXPECT_FLOAT_EQ(c.Evaluate(std::numeric_limits<float>::quiet_NaN()), 1.0f);
    EXPECT_FLOAT_EQ(c.StartTime(), 0.0f);
    EXPECT_FLOAT_EQ(c.EndTime(), 2.0f);
}

TEST(AnimationCurve, TangentsAreTheSlopesOnEachSideOfAKey) {
    // A corner at the middle key: arriving with slope -2, leaving with slope 1.
    const AnimationCurve c({Keyframe{0.0f, 1.0f, 0.0f, 4.0f}, Keyframe{0.5f, 3.0f, -2.0f, 1.0f},
                            Keyframe{2.0f, -1.0f, 0.5f, 0.0f}});
    // A secant over h misses the tangent by about half the second derivative times h. The worst
    // case is the arrival at the middle key, with 48 * 0.0005 = 0.024, inside the 0.05 allowed. A
    // much smaller h would let float rounding dominate.
    const float h = 1e-3f;
    EXPECT_NEAR(Slope(c, 0.0f, h), 4.0f, 0.05f);
    EXPECT_NEAR(Slope(c, 0.5f - h, 0.5f), -2.0f, 0.05f);
    EXPECT_NEAR(Slope(c, 0.5f, 0.5f + h), 1.0f, 0.05f);
    EXPECT_NEAR(Slope(c, 2.0f - h, 2.0f), 0.5f, 0.05f);
    // Cubic Hermite in the middle of the first span, worked by hand:
    // 0.5*1 + 0.125*0.5*4 + 0.5*3 + (-0.125)*0.5*(-2) = 2.375
    EXPECT_NEAR(c.Evaluate(0.25f), 2.375f, 1e-5f);
}

TEST(AnimationCurve, KeysAreKeptInTimeOrder) {
    // The later key comes first, so the constructor has to sort.
    AnimationCurve c({Keyframe{1.0f, 10.0f, 0, 0}, Keyframe{0.0f, 0.0f, 0, 0}});
    EXPECT_EQ(c.Keys().front().time, 0.0f);
    c.AddKey(Keyframe{0.5f, 20.0f, 0, 0});
    // Guards the index below: the new key belongs between the two others, at position 1.
    ASSERT_EQ(c.KeyCount(), 3u);
    EXPECT_EQ(c.Keys()[1].value, 20.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 20.0f);
}

TEST(AnimationCurve, InfiniteTangentHoldsTheValueUntilTheNextKey) {
    const float inf = std::numeric_limits<float>::infinity();
    // Putting an infinite slope into the Hermite formula would give infinity or NaN, so such a
    // span has to be treated as a step. At exactly 1.0 the next key already applies.
    const AnimationCurve c({Keyframe{0.0f, 2.0f, 0.0f, inf}, Keyframe{1.0f, 5.0f, 0.0f, 0.0f}});
    EXPECT_EQ(c.Evaluate(0.99f), 2.0f);
    EXPECT_EQ(c.Evaluate(1.0f), 5.0f);
}

TEST(AnimationCurve, EmptyAndSingleKeyCurves) {
    EXPECT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
    // With a single key there is no span, so its slopes of 3 must have no effect before or after
    // it.
    const AnimationCurve one({Keyframe{0.4f, 7.0f, 3.0f, 3.0f}});
    for (float t : {-1.0f, 0.4f, 5.0f}) EXPECT_EQ(one.Evaluate(t), 7.0f);
}

TEST(AnimationCurve, SmoothTangentsFromPoints) {
    // The arguments are start time, start value, end time, end value: a line of slope 2.
    const AnimationCurve line = AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 4.0f);
    for (float t : {0.25f, 1.0f, 1.5f}) EXPECT_NEAR(line.Evaluate(t), 2.0f * t, 1e-5f);

    const AnimationCurve flat = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_NEAR(flat.Evaluate(0.5f), 0.5f, 1e-6f);
    // 3 * 0.25^2 - 2 * 0.25^3 = 0.1875 - 0.03125 = 0.15625.
    EXPECT_NEAR(flat.Evaluate(0.25f), 0.15625f, 1e-6f);  // smoothstep
    EXPECT_NEAR(Slope(flat, 0.0f, 1e-3f), 0.0f, 0.01f);

    // Given out of order; the inner key's slope is that between its neighbours: (1 - 0) / (3 - 0).
    const AnimationCurve c = AnimationCurve::FromPoints({{3.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 2.0f}});
    ASSERT_EQ(c.KeyCount(), 3u);
    EXPECT_FLOAT_EQ(c.Evaluate(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(1.0f), 2.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(3.0f), 1.0f);
    const float h = 1e-3f;
    EXPECT_NEAR(Slope(c, 1.0f - h, 1.0f), 1.0f / 3.0f, 0.02f);
    EXPECT_NEAR(Slope(c, 1.0f, 1.0f + h), 1.0f / 3.0f, 0.02f);  // smooth: no corner
    // The first key has one neighbour, so its slope is that of the span to it: (2 - 0) / (1 - 0) =
    // 2.
    EXPECT_NEAR(Slope(c, 0.0f, h), 2.0f, 0.02f);                 // the end follows its span
}

}  // namespace
