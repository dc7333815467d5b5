#include "engine/path/BezierCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using eng::BezierAnchor;
using eng::BezierCurve;
using eng::Vec3;

constexpr float kEps = 1e-5f;

void ExpectNear(const Vec3& actual, const Vec3& expected, float eps = kEps) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// Independent Bernstein forms, written out from the definitions.
Vec3 Cubic(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float u) {
    const float v = 1 - u;
    return v * v * v * p0 + 3 * v * v * u * p1 + 3 * v * u * u * p2 + u * u * u * p3;
}
Vec3 Quadratic(const Vec3& p0, const Vec3& c, const Vec3& p1, float u) {
    const float v = 1 - u;
    return v * v * p0 + 2 * v * u * c + u * u * p1;
}

// Two straight segments of lengths 1 and 9 along +z: shares 0.1 and 0.9.
BezierCurve UnevenStraight() {
    return BezierCurve({BezierAnchor(Vec3(0, 0, 0)), BezierAnchor(Vec3(0, 0, 1)), BezierAnchor(Vec3(0, 0, 10))});
}

TEST(BezierCurve, FractionOutsideTheOpenRangeGivesTheEnds) {
    const BezierCurve c = UnevenStraight();
    const float inf = std::numeric_limits<float>::infinity();
    for (float t : {0.0f, -0.0f, -0.25f, -inf}) ExpectNear(c.PointAt(t), Vec3(0, 0, 0));
    for (float t : {1.0f, 1.5f, inf}) ExpectNear(c.PointAt(t), Vec3(0, 0, 10));
    // A NaN fraction (e.g. 0/0 from a stand with no length) reads as the start, never as NaN.
    ExpectNear(c.PointAt(std::numeric_limits<float>::quiet_NaN()), Vec3(0, 0, 0));
}

TEST(BezierCurve, SharesFollowTheSegmentLengths) {
    const BezierCurve c = UnevenStraight();
    ASSERT_EQ(c.SegmentCount(), 2u);
    EXPECT_NEAR(c.SegmentLength(0), 1.0f, kEps);
    EXPECT_NEAR(c.SegmentLength(1), 9.0f, kEps);
    EXPECT_NEAR(c.Length(), 10.0f, kEps);
    EXPECT_NEAR(c.SegmentShare(0), 0.1f, kEps);
    EXPECT_NEAR(c.SegmentShare(1), 0.9f, kEps);

    // Half of the short segment's share is half way along it, not half way along the path.
    ExpectNear(c.PointAt(0.05f), Vec3(0, 0, 0.5f));
    ExpectNear(c.PointAt(0.55f), Vec3(0, 0, 5.5f));
    ExpectNear(c.PointAt(0.1f + 0.9f * 0.25f), Vec3(0, 0, 1 + 9 * 0.25f));
}

TEST(BezierCurve, FractionOnABoundaryStartsTheNextSegment) {
    const BezierCurve c = UnevenStraight();
    const float boundary = c.SegmentShare(0);

    const BezierCurve::Location at = c.Locate(boundary);
    EXPECT_EQ(at.segment, 1u);
    EXPECT_EQ(at.u, 0.0f);
    ExpectNear(c.PointAt(boundary), c.SegmentPoint(0, 1.0f));
    ExpectNear(c.PointAt(boundary), Vec3(0, 0, 1));

    const BezierCurve::Location before = c.Locate(std::nextafter(boundary, 0.0f));
    EXPECT_EQ(before.segment, 0u);
    EXPECT_GT(before.u, 0.999f);
    EXPECT_LT(before.u, 1.0f);
}

TEST(BezierCurve, FractionJustBelowOneStaysOnTheLastSegment) {
    const BezierCurve c = UnevenStraight();
    const float t = std::nextafter(1.0f, 0.0f);
    const BezierCurve::Location at = c.Locate(t);
    EXPECT_EQ(at.segment, 1u);
    EXPECT_LE(at.u, 1.0f);
    ExpectNear(c.PointAt(t), Vec3(0, 0, 10), 1e-4f);
}

TEST(BezierCurve, LengthIsMeasuredWithTenStraightPieces) {
    // A sharply bent cubic: a 10-piece polyline is noticeably shorter than a fine one.
    const Vec3 p0(0, 0, 0), p1(0, 4, 0), p2(4, 4, 0), p3(4, 0, 0);
    const BezierCurve c({BezierAnchor(p0, Vec3(0), p1 - p0), BezierAnchor(p3, p2 - p3, Vec3(0))});
    float ten = 0, fine = 0;
    for (int k = 1; k <= 10; ++k) ten += glm::length(Cubic(p0, p1, p2, p3, k / 10.0f) - Cubic(p0, p1, p2, p3, (k - 1) / 10.0f));
    for (int k = 1; k <= 1000; ++k)
        fine += glm::length(Cubic(p0, p1, p2, p3, k / 1000.0f) - Cubic(p0, p1, p2, p3, (k - 1) / 1000.0f));
    ASSERT_GT(fine - ten, 1e-3f);
    EXPECT_NEAR(c.Length(), ten, 1e-5f);
}

TEST(BezierCurve, ShapeDependsOnWhichHandlesAreSet) {
    const Vec3 a(0, 0, 0), b(0, 0, 4);
    const Vec3 out(2, 0, 1), in(0, 3, -1);
    struct Case {
        const char* name;
        Vec3 handleOut, handleIn;
    };
    for (float u : {0.2f, 0.5f, 0.7f}) {
        // Both handles: cubic over both control points.
        const BezierCurve cubic({BezierAnchor(a, Vec3(0), out), BezierAnchor(b, in, Vec3(0))});
        ExpectNear(cubic.PointAt(u), Cubic(a, a + out, b + in, b, u));

        // Only the outgoing handle: quadratic with it as the one control point, which is not the
        // cubic that a zero incoming handle would give.
        const BezierCurve outOnly({BezierAnchor(a, Vec3(0), out), BezierAnchor(b)});
        ExpectNear(outOnly.PointAt(u), Quadratic(a, a + out, b, u));
        EXPECT_GT(glm::length(outOnly.PointAt(u) - Cubic(a, a + out, b, b, u)), 1e-3f);

        // Only the incoming handle of the next anchor.
        const BezierCurve inOnly({BezierAnchor(a), BezierAnchor(b, in, Vec3(0))});
        ExpectNear(inOnly.PointAt(u), Quadratic(a, b + in, b, u));

        // No handles, or handles on the unused sides only: straight.
        const BezierCurve straight({BezierAnchor(a, in, Vec3(0)), BezierAnchor(b, Vec3(0), out)});
        ExpectNear(straight.PointAt(u), a + (b - a) * u);
    }
}

TEST(BezierCurve, ParameterIsNotCorrectedForSpeed) {
    // Handles bunch the curve near its start: u = 0.5 is not half of the distance.
    const Vec3 a(0, 0, 0), b(0, 0, 9);
    const BezierCurve c({BezierAnchor(a, Vec3(0), Vec3(0, 0, 0.1f)), BezierAnchor(b, Vec3(0, 0, -8.9f), Vec3(0))});
    ExpectNear(c.PointAt(0.5f), Cubic(a, Vec3(0, 0, 0.1f), Vec3(0, 0, 0.1f), b, 0.5f));
    EXPECT_LT(c.PointAt(0.5f).z, 3.0f);
}

TEST(BezierCurve, ClosedPathRunsBackToTheFirstAnchor) {
    // Right triangle with sides 3, 4, 5.
    const std::vector<BezierAnchor> corners{BezierAnchor(Vec3(0, 0, 0)), BezierAnchor(Vec3(0, 0, 3)),
                                            BezierAnchor(Vec3(0, 4, 3))};
    const BezierCurve open(corners, false);
    const BezierCurve closed(corners, true);

    EXPECT_EQ(open.SegmentCount(), 2u);
    EXPECT_NEAR(open.Length(), 7.0f, kEps);
    ASSERT_EQ(closed.SegmentCount(), 3u);
    EXPECT_NEAR(closed.Length(), 12.0f, kEps);
    EXPECT_NEAR(closed.SegmentShare(2), 5.0f / 12.0f, kEps);

    // 0.9 lies on the closing segment, 0.76 of the way from the last corner to the first.
    EXPECT_EQ(closed.Locate(0.9f).segment, 2u);
    ExpectNear(closed.PointAt(0.9f), Vec3(0, 4, 3) * 0.24f, 1e-4f);

    // The end of a closed path is where it closes, so t = 1 continues t -> 1 without a jump.
    ExpectNear(closed.PointAt(1.0f), Vec3(0, 0, 0));
    ExpectNear(closed.PointAt(0.99999f), Vec3(0, 0, 0), 1e-3f);
    ExpectNear(open.PointAt(1.0f), Vec3(0, 4, 3));
}

TEST(BezierCurve, ClosingSegmentUsesTheLastOutAndFirstInHandles) {
    const Vec3 a(0, 0, 0), b(0, 0, 4);
    const Vec3 aIn(-1, 0, 0), bOut(1, 0, 0);
    const BezierCurve c({BezierAnchor(a, aIn, Vec3(0)), BezierAnchor(b, Vec3(0), bOut)}, true);
    ASSERT_EQ(c.SegmentCount(), 2u);
    ExpectNear(c.SegmentPoint(0, 0.5f), (a + b) * 0.5f);  // a's out and b's in are unset
    ExpectNear(c.SegmentPoint(1, 0.5f), Cubic(b, b + bOut, a + aIn, a, 0.5f));
}

TEST(BezierCurve, DegeneratePathsGiveFinitePoints) {
    const BezierCurve empty;
    EXPECT_EQ(empty.SegmentCount(), 0u);
    ExpectNear(empty.PointAt(0.5f), Vec3(0));

    const BezierCurve single({BezierAnchor(Vec3(1, 2, 3))});
    EXPECT_EQ(single.SegmentCount(), 0u);
    for (float t : {-1.0f, 0.3f, 2.0f}) ExpectNear(single.PointAt(t), Vec3(1, 2, 3));

    // All anchors in one place: zero length, so no share to divide by.
    const BezierCurve collapsed({BezierAnchor(Vec3(5, 0, 0)), BezierAnchor(Vec3(5, 0, 0))}, true);
    EXPECT_EQ(collapsed.Length(), 0.0f);
    for (float t : {0.0f, 0.5f, 1.0f}) ExpectNear(collapsed.PointAt(t), Vec3(5, 0, 0));
}

TEST(BezierCurve, EditingAnchorsRemeasures) {
    BezierCurve c = UnevenStraight();
    c.SetAnchor(2, BezierAnchor(Vec3(0, 0, 2)));  // both segments now 1 long
    EXPECT_NEAR(c.Length(), 2.0f, kEps);
    EXPECT_NEAR(c.SegmentShare(0), 0.5f, kEps);
    ExpectNear(c.PointAt(0.75f), Vec3(0, 0, 1.5f));

    c.AddAnchor(BezierAnchor(Vec3(0, 2, 2)));
    EXPECT_EQ(c.SegmentCount(), 3u);
    EXPECT_NEAR(c.Length(), 4.0f, kEps);
    ExpectNear(c.PointAt(1.0f), Vec3(0, 2, 2));

    c.SetClosed(true);  // closing piece from (0,2,2) back to the origin
    EXPECT_NEAR(c.Length(), 4.0f + std::sqrt(8.0f), kEps);

    c.RemoveAnchor(0);
    c.SetClosed(false);
    EXPECT_NEAR(c.Length(), 3.0f, kEps);
    ExpectNear(c.PointAt(0.0f), Vec3(0, 0, 1));
}

TEST(BezierCurve, TangentFollowsTheDirectionOfTravel) {
    const BezierCurve c = UnevenStraight();
    ExpectNear(c.TangentAt(0.5f), Vec3(0, 0, 1));

    // Quadratic from the origin over (0, 2, 0) to (0, 0, 2): starts straight up, ends coming down
    // towards its end from the control point; at its middle it travels along +z only.
    const BezierCurve arch({BezierAnchor(Vec3(0), Vec3(0), Vec3(0, 2, 0)), BezierAnchor(Vec3(0, 0, 2))});
    ExpectNear(arch.TangentAt(0.0f), Vec3(0, 1, 0));
    ExpectNear(arch.TangentAt(1.0f), glm::normalize(Vec3(0, -2, 2)));
    ExpectNear(arch.TangentAt(0.5f), Vec3(0, 0, 1));

    EXPECT_EQ(BezierCurve().TangentAt(0.5f), Vec3(0));
}

}  // namespace
