#pragma once
// BezierPath: a component carrying a BezierCurve whose anchors are in its object's local space.
// The fraction rule is the curve's (see BezierCurve.h); this component only places the result in
// the world through the object's Transform, read at the time of the call, so a path on a moving or
// re-parented object follows it without any update.
//
// Trap: the segment shares are measured in local space. Under a non-uniform scale of the object or
// an ancestor, world distances no longer split in the same proportions; keep path objects at a
// uniform scale where even spacing along the path matters.
#include "engine/core/Math.h"
#include "engine/path/BezierCurve.h"
#include "engine/scene/Component.h"

#include <cstddef>
#include <utility>

namespace eng {

class BezierPath : public Component {
public:
    BezierPath() = default;
    explicit BezierPath(BezierCurve curve) : curve_(std::move(curve)) {}
    // Instantiate copies the curve with the component; the copy is independent of the template's.
    BezierPath(const BezierPath&) = default;

    const BezierCurve& curve() const { return curve_; }
    // Editing through this reference re-measures the curve as BezierCurve's setters always do.
    BezierCurve& curve() { return curve_; }
    void SetCurve(BezierCurve curve) { curve_ = std::move(curve); }

    // World point at fraction t (t <= 0 the first anchor, t >= 1 the end of the path).
    Vec3 PointAt(float t) const;
    // The same point in the object's local space.
    Vec3 LocalPointAt(float t) const { return curve_.PointAt(t); }
    // Unit world direction of travel at fraction t; the zero vector where it is undefined.
    Vec3 TangentAt(float t) const;
    // World position of anchor i. Precondition: i < curve().AnchorCount().
    Vec3 AnchorWorldPosition(std::size_t i) const;

private:
    BezierCurve curve_;
};

}  // namespace eng
