/*
 * Checks how a clip turns keys and a time into a pose, without a scene or an animator. Clips are
 * built through ClipBuilder or by filling a track's curves directly, and their tracks are then
 * sampled at chosen times. The cases cover interpolation between two keys, rest values for
 * components without keys, time outside the clip, and rotations. The last test compares rotations
 * sampled from prepared spans with those worked out from the keys alone, which must agree to the
 * bit.
 */
#include "engine/anim/AnimationClip.h"

#include <gtest/gtest.h>

#include "AnimTestUtil.h"

namespace {

using eng::ClipBuilder;
using eng::EulerDegrees;
using eng::KeyInterpolation;
using eng::Quat;
using eng::Vec3;

struct SpanCase {
    KeyInterpolation interpolation;
    float time;
    float fraction;  // expected share of the way from the first key to the second
};

class ClipSpans : public ::testing::TestWithParam<SpanCase> {};

// Position and rotation share one expected fraction, so the two kinds of key must follow the same
// curve. The first key's interpolation rules the span; the second key is added without naming one.
TEST_P(ClipSpans, PositionAndRotationFollowTheKeysInterpolation) {
    const SpanCase c = GetParam();
    auto clip = ClipBuilder("c", 2.0f, false)
                    .Position("Arm", 0.0f, Vec3(0, 0, 0), c.interpolation)
                    .Position("Arm", 1.0f, Vec3(10, -4, 2))
                    .Rotate("Arm", 0.0f, Vec3(0, 0, 0), c.interpolation)
                    .Rotate("Arm", 1.0f, Vec3(0, 0, 90))
                    .Build();
    ASSERT_EQ(clip->transformTracks().size(), 1u);
    const auto& track = clip->transformTracks()[0];
    // The rest value of 7 lies off the path in all three components, so a component that wrongly
    // fell back to it would show.
    animtest::ExpectVecNear(track.SamplePosition(c.time, Vec3(7)), c.fraction * Vec3(10, -4, 2));
    EXPECT_NEAR(animtest::AngleBetween(track.SampleRotation(c.time), Quat(1, 0, 0, 0)), 90.0f * c.fraction, 1e-2f);
    EXPECT_FALSE(track.animatesScale());
}

INSTANTIATE_TEST_SUITE_P(Interpolations, ClipSpans,
                         ::testing::Values(SpanCase{KeyInterpolation::Linear, 0.25f, 0.25f},
                                           SpanCase{KeyInterpolation::Linear, 0.5f, 0.5f},
                                           SpanCase{KeyInterpolation::Smooth, 0.25f, 0.15625f},
                                           SpanCase{KeyInterpolation::Smooth, 0.5f, 0.5f},
                                           SpanCase{KeyInterpolation::Step, 0.99f, 0.0f},
                                           SpanCase{KeyInterpolation::Step, 1.0f, 1.0f},
                                           // Before the first key and after the last the end key holds.
                                           SpanCase{KeyInterpolation::Linear, -1.0f, 0.0f},
                                           SpanCase{KeyInterpolation::Linear, 1.7f, 1.0f}));

TEST(AnimationClip, UnkeyedComponentsReadTheRestValue) {
    eng::AnimationClip clip("c", 1.0f, false);
    auto& track = clip.TransformTrackFor("Arm");
    // Only y gets a curve, from 0 to 2 over a second, so half way it reads 1 in place of the rest
    // value 9, while x and z pass through as 3 and 5.
    track.position[1] = eng::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 2.0f);
    EXPECT_TRUE(track.animatesPosition());
    animtest::ExpectVecNear(track.SamplePosition(0.5f, Vec3(3, 9, 5)), Vec3(3, 1, 5));
    EXPECT_EQ(&clip.TransformTrackFor("Arm"), &track);  // one track per path
}

// A looping clip takes the remainder, so 2.5 in a clip of 2 seconds gives 0.5 and 6.0 gives 0.
// Negative time gives 0 even when looping and does not wrap round from the end. A clip of zero
// length gives 0, where a remainder would be undefined.
TEST(AnimationClip, LoopingWrapsAndOnceClampsTime) {
    const eng::AnimationClip loop("l", 2.0f, true);
    const eng::AnimationClip once("o", 2.0f, false);
    EXPECT_FLOAT_EQ(loop.WrapTime(2.5f), 0.5f);
    EXPECT_FLOAT_EQ(loop.WrapTime(6.0f), 0.0f);
    EXPECT_FLOAT_EQ(once.WrapTime(2.5f), 2.0f);
    EXPECT_FLOAT_EQ(once.WrapTime(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(loop.WrapTime(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(eng::AnimationClip("z", 0.0f, true).WrapTime(3.0f), 0.0f);
}

// From 0 to 350 degrees the short way is 10 degrees backwards, so the middle is -5 and not 175.
// The later key is added first, so the result also depends on the keys being put in time order.
TEST(AnimationClip, RotationTakesTheShortArcAndKeysMayComeInAnyOrder) {
    auto clip = ClipBuilder("c", 1.0f, false)
                    .Rotate("Hand", 1.0f, Vec3(0, 350, 0), KeyInterpolation::Linear)
                    .Rotate("Hand", 0.0f, Vec3(0, 0, 0), KeyInterpolation::Linear)
                    .Build();
    const Quat mid = clip->transformTracks()[0].SampleRotation(0.5f);
    EXPECT_NEAR(animtest::AngleBetween(mid, EulerDegrees(Vec3(0, -5, 0))), 0.0f, 1e-2f);
}

// A built clip samples rotations from what it worked out per pair of keys: exactly the values of a
// plain spherical interpolation (near, far-hemisphere and almost equal keys alike), and a key changed
// after building is never answered from the old pair.
TEST(AnimationClip, PreparedRotationSpansGiveThePlainInterpolationsValues) {
    const Quat q0 = EulerDegrees({0, 0, 0});
    const Quat q1 = EulerDegrees({10, 170, 0});
    const Quat q2 = -EulerDegrees({10, 175, 5});  // the other hemisphere
    const Quat q3 = glm::normalize(q2 + Quat(0, 1e-5f, 0, 0));  // almost the same
    auto clip = ClipBuilder("spin", 4.0f, false)
                    .Rotation("Arm", 0.0f, q0)
                    .Rotation("Arm", 1.0f, q1, KeyInterpolation::Linear)
                    .Rotation("Arm", 2.0f, q2)
                    .Rotation("Arm", 3.0f, q3)
                    .Build();
    eng::TransformTrack prepared = clip->transformTracks().front();
    // Four keys make three neighbouring pairs.
    ASSERT_EQ(prepared.rotationSpans.size(), 3u);
    eng::TransformTrack plain = prepared;
    // Without spans the track has to interpolate from the keys themselves, which gives the
    // reference values.
    plain.rotationSpans.clear();
    // Runs past both end keys, so the held ends are compared too. EXPECT_EQ allows no tolerance:
    // the spans may save work but must not change a value.
    for (float t = -0.5f; t <= 3.5f; t += 0.01f) EXPECT_EQ(prepared.SampleRotation(t), plain.SampleRotation(t)) << t;

    // Key 1 belongs to the pairs 0-1 and 1-2, so both of their spans are now stale; the loop below
    // runs to 2.0 to cross both.
    prepared.rotation[1].value = EulerDegrees({0, 90, 0});  // changed without preparing again
    plain.rotation[1].value = prepared.rotation[1].value;
    for (float t = 0.0f; t <= 2.0f; t += 0.05f) EXPECT_EQ(prepared.SampleRotation(t), plain.SampleRotation(t)) << t;
    // Agreement alone would also hold if both tracks ignored the change, so this checks that the
    // new key is what is read.
    EXPECT_NEAR(glm::dot(prepared.SampleRotation(1.0f), EulerDegrees({0, 90, 0})), 1.0f, 1e-6f);
}

}  // namespace
