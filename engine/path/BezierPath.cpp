#include "engine/path/BezierPath.h"

#include "engine/scene/Transform.h"

namespace eng {

Vec3 BezierPath::PointAt(float t) const { return transform().TransformPoint(curve_.PointAt(t)); }

Vec3 BezierPath::TangentAt(float t) const {
    const Vec3 local = curve_.TangentAt(t);
    // Through the full linear part of the matrix, so a scaled object bends its tangents with it.
    const Vec3 world = glm::mat3(transform().localToWorldMatrix()) * local;
    const float len = glm::length(world);
    return len > 0.0f ? world / len : Vec3(0.0f);
}

Vec3 BezierPath::AnchorWorldPosition(std::size_t i) const {
    return transform().TransformPoint(curve_.AnchorAt(i).position);
}

}  // namespace eng
