#pragma once
// A piecewise cubic Bezier path: an ordered list of anchors, optionally closed.
//
// Fraction rule (PointAt): t <= 0 gives the start of the path, t >= 1 its end. In between, [0, 1] is
// shared among the segments (anchor i to anchor i+1; on a closed path also last to first) in
// proportion to their approximate lengths, each measured as a polyline of 10 straight pieces. The
// segments are walked in order while (sum of earlier shares + this share) <= t, so a t that lands
// exactly on a boundary belongs to the start of the next segment. The found segment is evaluated at
// u = (t - earlier shares) / its share; u is NOT corrected for uneven speed inside a segment, so equal
// steps of t are equal steps of distance only between segments, not within one.
//
// Segment shape from anchor a to anchor b:
//   both handles non-zero  cubic     a, a + a.handleOut, b + b.handleIn, b
//   only one non-zero      quadratic a, (the end's position + that handle), b
//   both zero              straight line a to b
// "Zero" is exactly the zero vector: a handle of 1e-6 still makes a curve.
//
// The end of the path: on an open path it is the last anchor; on a closed path the closing segment
// runs back to the first anchor, so the end (what t >= 1 gives) is the first anchor. That keeps the
// point continuous as t approaches 1 instead of jumping to the last anchor in the list.
#include "engine/core/Math.h"

#include <cstddef>
#include <vector>

namespace eng {

// One anchor of a path. Handles are offsets from the anchor's position, not absolute points, so
// moving an anchor carries its handles with it and a zero offset reads naturally as "no handle".
struct BezierAnchor {
    Vec3 position{0.0f};
    Vec3 handleIn{0.0f};   // control towards the previous anchor, relative to position
    Vec3 handleOut{0.0f};  // control towards the next anchor, relative to position

    BezierAnchor() = default;
    explicit BezierAnchor(const Vec3& p, const Vec3& in = Vec3(0.0f), const Vec3& out = Vec3(0.0f))
        : position(p), handleIn(in), handleOut(out) {}

    // Absolute positions of the handles.
    Vec3 InPoint() const { return position + handleIn; }
    Vec3 OutPoint() const { return position + handleOut; }

    friend bool operator==(const BezierAnchor&, const BezierAnchor&) = default;
};

class BezierCurve {
public:
    // Number of straight pieces each segment's length is measured with.
    static constexpr int kLengthPieces = 10;

    // Where a fraction falls: segment index and the parameter u in [0, 1] inside it.
    struct Location {
        std::size_t segment = 0;
        float u = 0.0f;
    };

    BezierCurve() = default;
    explicit BezierCurve(std::vector<BezierAnchor> anchors, bool closed = false);

    // --- anchors: every change re-measures the segment shares before returning ---
    const std::vector<BezierAnchor>& Anchors() const { return anchors_; }
    std::size_t AnchorCount() const { return anchors_.size(); }
    // Precondition: i < AnchorCount().
    const BezierAnchor& AnchorAt(std::size_t i) const { return anchors_[i]; }
    void SetAnchors(std::vector<BezierAnchor> anchors);
    void SetAnchor(std::size_t i, const BezierAnchor& anchor);
    void AddAnchor(const BezierAnchor& anchor);
    // Inserts before index i (i == AnchorCount() appends).
    void InsertAnchor(std::size_t i, const BezierAnchor& anchor);
    void RemoveAnchor(std::size_t i);
    void Clear();

    bool IsClosed() const { return closed_; }
    void SetClosed(bool closed);

    // --- measured shape ---
    // Open: anchors - 1 (0 for fewer than two anchors). Closed: one per anchor (a single anchor
    // makes a loop from itself to itself over its own two handles); 0 when empty.
    std::size_t SegmentCount() const { return lengths_.size(); }
    // Polyline length of segment i (kLengthPieces pieces). Precondition: i < SegmentCount().
    float SegmentLength(std::size_t i) const { return lengths_[i]; }
    // Length / total length; every share is 0 when the total is 0.
    float SegmentShare(std::size_t i) const { return shares_[i]; }
    // Sum of the segment lengths: an approximation from below of the true arc length.
    float Length() const { return totalLength_; }

    // First anchor (origin when empty) and the end of the path (see the top of this file).
    Vec3 StartPoint() const;
    Vec3 EndPoint() const;

    // --- evaluation ---
    // Point at fraction t by the rule above. An empty path gives the origin; a path without segments
    // gives its only anchor. A NaN t is treated as t <= 0 (the start), so a bad fraction never turns
    // a position into NaN.
    Vec3 PointAt(float t) const;
    // Unit direction of travel at fraction t (derivative of the segment found by the same rule);
    // the zero vector where it is undefined (no segments, or a zero-length spot).
    Vec3 TangentAt(float t) const;
    // The segment and u that PointAt uses for t. t <= 0 (or NaN) gives {0, 0}; t >= 1, or a t
    // beyond the last share through rounding, gives {last, 1}. Precondition: SegmentCount() > 0.
    Location Locate(float t) const;

    // Segment i evaluated at u in [0, 1] (u is not clamped), and its derivative with respect to u.
    // Precondition: i < SegmentCount().
    Vec3 SegmentPoint(std::size_t i, float u) const;
    Vec3 SegmentDerivative(std::size_t i, float u) const;

    friend bool operator==(const BezierCurve& a, const BezierCurve& b) {
        return a.closed_ == b.closed_ && a.anchors_ == b.anchors_;
    }

private:
    const BezierAnchor& SegmentEnd(std::size_t i) const;
    void Remeasure();

    std::vector<BezierAnchor> anchors_;
    bool closed_ = false;
    // Cached from anchors_ and closed_ by Remeasure(); one entry per segment.
    std::vector<float> lengths_;
    std::vector<float> shares_;
    float totalLength_ = 0.0f;
};

}  // namespace eng
