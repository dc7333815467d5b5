/*
 * Evaluates a path of Bezier segments by fraction of its length. Each edit ends in Remeasure(),
 * which samples the segments and caches their lengths and shares; PointAt and TangentAt then only
 * read that cache. Locate turns a fraction into a segment and a local u, and the segment functions
 * pick a cubic, quadratic or straight form from the handles that are non-zero.
 */
#include "engine/path/BezierCurve.h"

#include <cassert>
#include <cmath>
#include <utility>

namespace eng {

namespace {

const Vec3 kZero(0.0f);

bool IsZero(const Vec3& v) { return v == kZero; }

}  // namespace

BezierCurve::BezierCurve(std::vector<BezierAnchor> anchors, bool closed)
    : anchors_(std::move(anchors)), closed_(closed) {
    Remeasure();
}

void BezierCurve::SetAnchors(std::vector<BezierAnchor> anchors) {
    anchors_ = std::move(anchors);
    Remeasure();
}

void BezierCurve::SetAnchor(std::size_t i, const BezierAnchor& anchor) {
    assert(i < anchors_.size());
    anchors_[i] = anchor;
    Remeasure();
}

void BezierCurve::AddAnchor(const BezierAnchor& anchor) {
    anchors_.push_back(anchor);
    Remeasure();
}

void BezierCurve::InsertAnchor(std::size_t i, const BezierAnchor& anchor) {
    assert(i <= anchors_.size());
    anchors_.insert(anchors_.begin() + static_cast<std::ptrdiff_t>(i), anchor);
    Remeasure();
}

void BezierCurve::RemoveAnchor(std::size_t i) {
    assert(i < anchors_.size());
    anchors_.erase(anchors_.begin() + static_cast<std::ptrdiff_t>(i));
    Remeasure();
}

void BezierCurve::Clear() {
    anchors_.clear();
    Remeasure();
}

void BezierCurve::SetClosed(bool closed) {
    closed_ = closed;
    Remeasure();
}

const BezierAnchor& BezierCurve::SegmentEnd(std::size_t i) const {
    // The modulo matters for the closing segment: with 4 anchors, segment 3 ends at anchor (3 + 1)
    // % 4 = 0. The list must not be empty, as the modulo would divide by zero.
    return anchors_[(i + 1) % anchors_.size()];
}

// Has to run after each change to anchors_ or closed_: Locate trusts the cached segment count, and
// a stale one could index an anchor that is gone.
void BezierCurve::Remeasure() {
    std::size_t segments = 0;
    if (closed_) {
        segments = anchors_.size();
    } else if (anchors_.size() >= 2) {
        segments = anchors_.size() - 1;
    }
    lengths_.assign(segments, 0.0f);
    shares_.assign(segments, 0.0f);
    totalLength_ = 0.0f;
    for (std::size_t i = 0; i < segments; ++i) {
        float length = 0.0f;
        Vec3 previous = SegmentPoint(i, 0.0f);
        // Adds up 10 chords at u = 0.1, 0.2 and so on to 1, carrying each point over as the start
        // of the next chord.
        for (int k = 1; k <= kLengthPieces; ++k) {
            const Vec3 next = SegmentPoint(i, static_cast<float>(k) / static_cast<float>(kLengthPieces));
            length += glm::length(next - previous);
            previous = next;
        }
        lengths_[i] = length;
        totalLength_ += length;
    }
    // A path of zero length keeps every share at 0: Locate then runs past every segment and gives
    // the end, which for such a path is where every anchor is anyway.
    if (totalLength_ > 0.0f) {
        for (std::size_t i = 0; i < segments; ++i) shares_[i] = lengths_[i] / totalLength_;
    }
}

Vec3 BezierCurve::StartPoint() const { return anchors_.empty() ? kZero : anchors_.front().position; }

Vec3 BezierCurve::EndPoint() const {
    if (anchors_.empty()) return kZero;
    return closed_ ? anchors_.front().position : anchors_.back().position;
}

BezierCurve::Location BezierCurve::Locate(float t) const {
    assert(!lengths_.empty());
    // Without segments this would wrap to the largest size_t, hence the precondition.
    const std::size_t last = shares_.size() - 1;
    // Written so that NaN fails every comparison below and falls into the first branch.
    if (!(t > 0.0f)) return {0, 0.0f};
    if (t >= 1.0f) return {last, 1.0f};
    float before = 0.0f;
    std::size_t i = 0;
    // With shares 0.25 and 0.75, t = 0.25 steps past the first segment and gives segment 1 at u =
    // 0, while t = 0.625 gives u = (0.625 - 0.25) / 0.75 = 0.5. The <= also steps over segments of
    // share 0, which keeps the division below from being by zero.
    while (i < shares_.size() && before + shares_[i] <= t) {
        before += shares_[i];
        ++i;
    }
    // The shares may sum to a hair below 1; a t in that gap belongs to the end of the path.
    if (i == shares_.size()) return {last, 1.0f};
    // Here before <= t < before + share, so the share is positive.
    return {i, (t - before) / shares_[i]};
}

Vec3 BezierCurve::PointAt(float t) const {
    if (lengths_.empty()) return StartPoint();
    // Both ends are answered from the anchors themselves, so they carry no rounding from the
    // polynomials.
    if (!(t > 0.0f)) return StartPoint();
    if (t >= 1.0f) return EndPoint();
    const Location at = Locate(t);
    return SegmentPoint(at.segment, at.u);
}

Vec3 BezierCurve::TangentAt(float t) const {
    if (lengths_.empty()) return kZero;
    // Unlike in PointAt, the ends go through Locate too, since a direction needs a segment: t <= 0
    // takes the first at u = 0, t >= 1 the last at u = 1.
    const Location at = Locate(t);
    const Vec3 d = SegmentDerivative(at.segment, at.u);
    const float len = glm::length(d);
    return len > 0.0f ? d / len : kZero;
}

Vec3 BezierCurve::SegmentPoint(std::size_t i, float u) const {
    assert(!anchors_.empty());
    const BezierAnchor& a = anchors_[i];
    const BezierAnchor& b = SegmentEnd(i);
    const bool hasOut = !IsZero(a.handleOut);
    const bool hasIn = !IsZero(b.handleIn);
    const float v = 1.0f - u;
    if (hasOut && hasIn) {
        return v * v * v * a.position + 3.0f * v * v * u * a.OutPoint() + 3.0f * v * u * u * b.InPoint() +
               u * u * u * b.position;
    }
    if (hasOut || hasIn) {
        const Vec3 control = hasOut ? a.OutPoint() : b.InPoint();
        // With a at 0, a handleOut of 1 and b at 4 along one axis, u = 0.5 gives 0.5 * 1 + 0.25 *
        // 4 = 1.5.
        return v * v * a.position + 2.0f * v * u * control + u * u * b.position;
    }
    return a.position + (b.position - a.position) * u;
}

// Must choose its form by the same handle tests as SegmentPoint, or tangents would belong to a
// different curve. The result is not of unit length; TangentAt normalises it.
Vec3 BezierCurve::SegmentDerivative(std::size_t i, float u) const {
    assert(!anchors_.empty());
    const BezierAnchor& a = anchors_[i];
    const BezierAnchor& b = SegmentEnd(i);
    const bool hasOut = !IsZero(a.handleOut);
    const bool hasIn = !IsZero(b.handleIn);
    const float v = 1.0f - u;
    if (hasOut && hasIn) {
        const Vec3 p1 = a.OutPoint();
        const Vec3 p2 = b.InPoint();
        return 3.0f * v * v * (p1 - a.position) + 6.0f * v * u * (p2 - p1) + 3.0f * u * u * (b.position - p2);
    }
    if (hasOut || hasIn) {
        const Vec3 control = hasOut ? a.OutPoint() : b.InPoint();
        return 2.0f * v * (control - a.position) + 2.0f * u * (b.position - control);
    }
    // Constant along the segment, and zero when both anchors coincide, which TangentAt passes on
    // as the zero vector.
    return b.position - a.position;
}

}  // namespace eng
