#include "engine/render/Occluders.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

Vec3 Transform(const Mat4& m, const Vec3& p) { return Vec3(m * Vec4(p, 1.0f)); }

}  // namespace

float Occluders::NearReach(float nearPlane, float fieldOfView, float aspect) {
    const float t = std::tan(fieldOfView * kDeg2Rad * 0.5f);
    return nearPlane * std::sqrt(1.0f + t * t * (1.0f + aspect * aspect));
}

void Occluders::Begin(const Vec3& eye, float nearReach) {
    eye_ = eye;
    nearReach_ = nearReach;
    boxes_.clear();
}

void Occluders::Add(const Mat4& model, const Bounds& local, const void* owner) {
    if (local.empty()) return;
    // Only rotations and scales (no shear): then the box's own axes are at right angles in the
    // world, and distances across its faces are the lengths along them. No mirroring either: it
    // turns the faces the renderer culls.
    const Vec3 cols[3] = {Vec3(model[0]), Vec3(model[1]), Vec3(model[2])};
    if (!(glm::determinant(glm::mat3(model)) > 0.0f)) return;
    for (int i = 0; i < 3; ++i) {
        const Vec3& a = cols[i];
        const Vec3& b = cols[(i + 1) % 3];
        if (std::abs(glm::dot(a, b)) > 1e-4f * glm::length(a) * glm::length(b)) return;
    }
    Box box;
    box.toLocal = glm::inverse(model);
    Vec3 shrink, grow;
    for (int i = 0; i < 3; ++i) {
        const float scale = glm::length(cols[i]);  // world units per unit of the box's axis i
        const float side = (local.max[i] - local.min[i]) * scale;
        if (!std::isfinite(scale) || side < kMinThickness) return;
        // The margin, or a quarter of a thin side: strictly inside, by more than rounding moves edges.
        shrink[i] = std::min(kMargin, 0.25f * side) / scale;
        grow[i] = kMargin / scale;
    }
    box.min = local.min + shrink;
    box.max = local.max - shrink;
    box.eye = Transform(box.toLocal, eye_);
    // The nearest point of the box to the eye, in the box's space, and its distance in the world.
    const Vec3 nearest = glm::clamp(box.eye, local.min - grow, local.max + grow);
    if (nearest == box.eye) return;  // the eye is inside: its faces turn away, it hides nothing
    // Nearer than the near plane its faces are cut away, and what they hide shows: none of the box
    // may come that near.
    const float distance = glm::length(Transform(model, nearest) - eye_);
    if (distance <= nearReach_ + kMargin) return;
    const Vec3 centre = Transform(model, local.center());
    const float radius = 0.5f * glm::length(Vec3(glm::mat3(model) * local.size()));
    box.size = radius / std::max(glm::length(centre - eye_), 1e-3f);
    box.owner = owner;
    boxes_.push_back(box);
}

void Occluders::Finish() {
    std::sort(boxes_.begin(), boxes_.end(), [](const Box& a, const Box& b) { return a.size > b.size; });
    if (boxes_.size() > kMaxOccluders) boxes_.resize(kMaxOccluders);
}

bool Occluders::SegmentCrosses(const Box& box, const Vec3& p) {
    float t0 = 0.0f, t1 = 1.0f;
    for (int i = 0; i < 3; ++i) {
        const float from = box.eye[i];
        const float d = p[i] - from;
        if (std::abs(d) < 1e-12f) {
            if (from < box.min[i] || from > box.max[i]) return false;
            continue;
        }
        float ta = (box.min[i] - from) / d;
        float tb = (box.max[i] - from) / d;
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    return true;
}

bool Occluders::Hides(const Bounds& world, const void* owner) const {
    if (boxes_.empty() || world.empty()) return false;
    const Vec3 lo = world.min - Vec3(kMargin), hi = world.max + Vec3(kMargin);
    for (const Box& box : boxes_) {
        if (box.owner == owner) continue;
        // The corners in the box's space: one corner and the three edges from it.
        const Vec3 base = Transform(box.toLocal, lo);
        const glm::mat3 axes(box.toLocal);
        const Vec3 ex = axes[0] * (hi.x - lo.x), ey = axes[1] * (hi.y - lo.y), ez = axes[2] * (hi.z - lo.z);
        bool hidden = true;
        for (int k = 0; k < 8 && hidden; ++k)
            hidden = SegmentCrosses(box, base + ((k & 1) ? ex : Vec3(0.0f)) + ((k & 2) ? ey : Vec3(0.0f)) +
                                             ((k & 4) ? ez : Vec3(0.0f)));
        if (hidden) return true;
    }
    return false;
}

}  // namespace eng
