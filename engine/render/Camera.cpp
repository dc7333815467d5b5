/*
 * Turns a camera's pose and lens settings into matrices, culling planes and conversions between
 * screen, viewport and world points. Screen conversions go through viewport space, which rests on
 * the pixel rectangle, so results follow the current Screen size and nothing is cached. Cameras
 * and lights join the scene's render system when enabled and leave it when disabled; the main
 * camera is looked up in that system's list.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace eng {

Frustum Frustum::FromMatrix(const Mat4& m) {
    // Gribb and Hartmann: each plane is row 3 plus or minus row 0, 1 or 2 of the matrix.
    const auto row = [&](int r) { return Vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    Frustum f;
    f.planes[0] = row(3) + row(0);
    f.planes[1] = row(3) - row(0);
    f.planes[2] = row(3) + row(1);
    f.planes[3] = row(3) - row(1);
    f.planes[4] = row(3) + row(2);
    f.planes[5] = row(3) - row(2);
    // Scaling by the normal's length makes dot(normal, point) + w a distance in world units, which
    // ContainsSphere compares with a radius. A zero normal is left alone to avoid dividing by
    // zero.
    for (Vec4& p : f.planes) {
        const float len = glm::length(Vec3(p));
        if (len > 0.0f) p /= len;
    }
    return f;
}

// Rejects only a sphere wholly behind one plane. One just outside a corner can still pass, so true
// means "perhaps visible" and false means "certainly not".
bool Frustum::ContainsSphere(const Vec3& c, float r) const {
    for (const Vec4& p : planes)
        if (glm::dot(Vec3(p), c) + p.w < -r) return false;
    return true;
}

// Near is settled first and far is pushed beyond it, so the depth range is never empty: (5, 2)
// gives near 5 and far 5.0001.
void Camera::SetClipPlanes(float n, float f) {
    near_ = std::max(1e-4f, n);
    far_ = std::max(near_ + 1e-4f, f);
}

PixelRect Camera::pixelRect() const {
    const float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
    const Vec4 r = glm::clamp(rect_, Vec4(0.0f), Vec4(1.0f));
    PixelRect p;
    p.x = static_cast<int>(std::lround(r.x * sw));
    p.y = static_cast<int>(std::lround(r.y * sh));
    // The width is cut to what is left right of x: on a 540 pixel screen, x 0.75 with width 0.5
    // gives 135 pixels starting at 405. The minimum of 1 keeps aspect() and the viewport
    // conversions from dividing by zero.
    p.width = std::max(1, static_cast<int>(std::lround(std::min(r.z, 1.0f - r.x) * sw)));
    p.height = std::max(1, static_cast<int>(std::lround(std::min(r.w, 1.0f - r.y) * sh)));
    return p;
}

float Camera::aspect() const {
    const PixelRect p = pixelRect();
    return static_cast<float>(p.width) / static_cast<float>(p.height);
}

Mat4 Camera::worldToCameraMatrix() const {
    // The pose without scale; then z mirrored so that camera space looks along -z as OpenGL expects.
    const Transform& t = transform();
    const Mat4 camToWorld = glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(glm::normalize(t.rotation()));
    // The mirror is applied after the inverse, so a point 5 units ahead ends at z = -5.
    return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(camToWorld);
}

Mat4 Camera::projectionMatrix() const {
    const float a = aspect();
    if (orthographic_) {
        const float h = orthographicSize_, w = orthographicSize_ * a;
        return glm::ortho(-w, w, -h, h, near_, far_);
    }
    return glm::perspective(std::clamp(fieldOfView_, 0.01f, 179.0f) * kDeg2Rad, a, near_, far_);
}

Vec3 Camera::ScreenToViewportPoint(const Vec3& s) const {
    const PixelRect p = pixelRect();
    return {(s.x - static_cast<float>(p.x)) / static_cast<float>(p.width),
            (s.y - static_cast<float>(p.y)) / static_cast<float>(p.height), s.z};
}

Vec3 Camera::ViewportToScreenPoint(const Vec3& v) const {
    const PixelRect p = pixelRect();
    return {static_cast<float>(p.x) + v.x * static_cast<float>(p.width),
            static_cast<float>(p.y) + v.y * static_cast<float>(p.height), v.z};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& v) const {
    // Camera-space point at distance v.z along the forward axis.
    const float nx = v.x * 2.0f - 1.0f, ny = v.y * 2.0f - 1.0f;
    Vec3 local;
    if (orthographic_) {
        local = {nx * orthographicSize_ * aspect(), ny * orthographicSize_, v.z};
    } else {
        // Half the view's height at distance 1. At 60 degrees it is about 0.577, so the top edge
        // 10 units ahead lies 5.77 above the axis.
        const float halfH = std::tan(fieldOfView_ * kDeg2Rad * 0.5f);
        local = {nx * halfH * aspect() * v.z, ny * halfH * v.z, v.z};
    }
    const Transform& t = transform();
    return t.position() + glm::normalize(t.rotation()) * local;
}

// Undoes ViewportToWorldPoint: the same unscaled pose and half-height, with division where that
// one multiplies.
Vec3 Camera::WorldToViewportPoint(const Vec3& w) const {
    const Transform& t = transform();
    const Vec3 local = glm::inverse(glm::normalize(t.rotation())) * (w - t.position());
    if (orthographic_) {
        return {local.x / (orthographicSize_ * aspect()) * 0.5f + 0.5f, local.y / orthographicSize_ * 0.5f + 0.5f,
                local.z};
    }
    const float halfH = std::tan(fieldOfView_ * kDeg2Rad * 0.5f);
    // Points behind the camera project mirrored, as they do on any pinhole camera; callers check z.
    const float z = std::fabs(local.z) > 1e-6f ? local.z : 1e-6f;
    // The divisor is kept away from zero, but the z returned is the true distance, so its sign
    // still tells front from behind.
    return {local.x / (halfH * aspect() * z) * 0.5f + 0.5f, local.y / (halfH * z) * 0.5f + 0.5f, local.z};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

Vec3 Camera::WorldToScreenPoint(const Vec3& w) const { return ViewportToScreenPoint(WorldToViewportPoint(w)); }

Ray Camera::ScreenPointToRay(const Vec2& s) const {
    Ray r;
    if (orthographic_) {
        // Parallel rays: the pixel moves the origin across the near plane while the direction
        // stays the camera's forward.
        r.origin = ScreenToWorldPoint({s.x, s.y, near_});
        r.direction = glm::normalize(transform().forward());
    } else {
        r.origin = transform().position();
        // Any positive distance gives the same direction; at 0 every pixel would fall on the
        // camera's position and leave nothing to normalise.
        r.direction = glm::normalize(ScreenToWorldPoint({s.x, s.y, 1.0f}) - r.origin);
    }
    return r;
}

// Two passes, so a tagged camera wins wherever it stands in the list, even one that draws over the
// interface; the fallback skips those.
Camera* Camera::main() {
    Scene* scene = Scene::Current();
    if (!scene) return nullptr;
    const RenderSystem* rs = scene->FindSystem<RenderSystem>();
    if (!rs) return nullptr;
    for (Camera* c : rs->cameras())
        if (c->CompareTag("MainCamera")) return c;
    for (Camera* c : rs->cameras())
        if (!c->drawsOverInterface()) return c;
    return nullptr;
}

void Camera::SetDrawsOverInterface(bool over) {
    overInterface_ = over;
    // An enabled camera is registered a second time here, so Register must accept one it already
    // holds. A disabled one just keeps the flag until OnEnable registers it.
    if (isActiveAndEnabled()) scene().System<RenderSystem>().Register(*this);  // makes the pass it needs
}

void Camera::OnEnable() { scene().System<RenderSystem>().Register(*this); }
void Camera::OnDisable() {
    // Uses FindSystem and tests for null, so disabling does nothing when the scene has no render
    // system.
    if (auto* rs = scene().FindSystem<RenderSystem>()) rs->Unregister(*this);
}

void Light::OnEnable() { scene().System<RenderSystem>().Register(*this); }
void Light::OnDisable() {
    if (auto* rs = scene().FindSystem<RenderSystem>()) rs->Unregister(*this);
}

}  // namespace eng
