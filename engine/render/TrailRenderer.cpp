/*
 * Records where a moving object has been and turns those points into a camera-facing ribbon.
 * Sample() drops expired points and lays new ones, stamping now_; CollectDraws() later measures
 * ages against that stamp and rewrites the mesh for the view it is given. Points are world
 * positions, so the ribbon is drawn with an identity matrix.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Transform.h"

namespace eng {

MaterialPtr TrailRenderer::DefaultMaterial() {
    static const MaterialPtr m = Material::Transparent(Rgba::White(), "trail");
    return m;
}

TrailRenderer::TrailRenderer() : mesh_(std::make_shared<Mesh>()) {
    mesh_->SetDynamic(true);
    SetSharedMaterial(DefaultMaterial());
}

TrailRenderer::TrailRenderer(const TrailRenderer& o)
    : Renderer(o), time_(o.time_), startWidth_(o.startWidth_), endWidth_(o.endWidth_), startColor_(o.startColor_),
      endColor_(o.endColor_), minVertexDistance_(o.minVertexDistance_), emitting_(o.emitting_),
      mesh_(std::make_shared<Mesh>()) {
    // The copy needs a mesh of its own, since CollectDraws() rewrites it from the trail's own
    // points.
    mesh_->SetDynamic(true);
}

void TrailRenderer::SetTime(float seconds) {
    time_ = seconds;
    if (time_ <= 0.0f) points_.clear();
}

// Expiry runs before the emitting check, so a trail that stopped emitting still fades away. Points
// are ordered by birth, so the loop can stop at the first survivor: with time 0.3 and now 1.0,
// those born before 0.7 go.
void TrailRenderer::Sample(double now) {
    now_ = now;
    while (!points_.empty() && now - points_.front().born > static_cast<double>(time_)) points_.pop_front();
    if (!emitting_ || time_ <= 0.0f) return;
    const Vec3 p = transform().position();
    // Points stay where they were laid; a new one only once the object is far enough from the last.
    if (points_.empty() || glm::length(p - points_.back().position) >= minVertexDistance_) points_.push_back({p, now});
}

void TrailRenderer::AfterStep() { Sample(Time::time()); }

Bounds TrailRenderer::worldBounds() const {
    Bounds b;
    for (const Point& p : points_) b.Encapsulate(p.position);
    if (points_.size() < 2) return Bounds{};
    // The ribbon's sideways direction depends on the camera, so half the larger width is added
    // along every axis.
    const float w = std::max(startWidth_, endWidth_) * 0.5f;
    b.min -= Vec3(w);
    b.max += Vec3(w);
    return b;
}

void TrailRenderer::CollectDraws(const CameraView& view, DrawList& list) {
    if (points_.size() < 2) return;
    MeshData& d = mesh_->EditData();
    d.vertices.clear();
    d.indices.clear();
    const std::size_t n = points_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vec3 p = points_[i].position;
        // The newest point has no successor and uses the segment before it; the check for two
        // points keeps i - 1 valid.
        const Vec3 along = i + 1 < n ? points_[i + 1].position - p : p - points_[i - 1].position;
        Vec3 side = glm::cross(along, view.position - p);
        const float len = glm::length(side);
        // The cross product vanishes when the ribbon points straight at the camera or two points
        // coincide, and dividing by it would give no usable direction.
        side = len > 1e-6f ? side / len : view.right;
        // 0 at the newest point, 1 at the oldest (about to expire).
        const float age = time_ > 0.0f ? Clamp01(static_cast<float>((now_ - points_[i].born) / static_cast<double>(time_))) : 1.0f;
        // Widths 0.1 to 0 at age 0.25 give 0.075, so 0.0375 to each side.
        const float w = (startWidth_ + (endWidth_ - startWidth_) * age) * 0.5f;
        const Color32 c = Color32::From(Lerp(startColor_, endColor_, age));
        // Runs opposite to age: 0 at the oldest point, 1 at the newest.
        const float u = static_cast<float>(i) / static_cast<float>(n - 1);
        Vertex a, b;
        a.position = p - side * w;
        b.position = p + side * w;
        a.normal = b.normal = glm::normalize(view.position - p);
        a.uv = {u, 0.0f};
        b.uv = {u, 1.0f};
        a.color = b.color = c;
        d.vertices.push_back(a);
        d.vertices.push_back(b);
        if (i + 1 < n) {
            // Each point owns two vertices, so i = 1 joins them to the next pair with triangles 2,
            // 3, 4 and 3, 5, 4.
            const auto k = static_cast<std::uint32_t>(i * 2);
            d.indices.insert(d.indices.end(), {k, k + 1, k + 2, k + 1, k + 3, k + 2});
        }
    }
    mesh_->MarkChanged();
    list.Add(*this, *mesh_, Mat4(1.0f), tint_);
}

}  // namespace eng
