#pragma once
// Camera: a view of the scene. It looks along its object's forward (+z) with its up (+y); the screen
// shows +x on the right.
//
// Screen coordinates are pixels with y measured UPWARDS from the bottom edge (as Input reports the
// pointer); the screen is Screen::width() x Screen::height(), the camera draws into the part of it
// given by rect() (fractions of the screen, from the bottom-left). Viewport coordinates are 0..1
// across that part. A z in screen or viewport points is the distance in world units in front of the
// camera, measured along its forward.
//
// The maths works the same in headless runs (no window): only Screen's size matters.
#include <array>
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderBackend.h"
#include "engine/scene/Component.h"

namespace eng {

enum class CameraClearFlags { SolidColor, Depth, Nothing };

struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Six planes (left, right, bottom, top, near, far), normals pointing inside.
struct Frustum {
    std::array<Vec4, 6> planes{};
    static Frustum FromMatrix(const Mat4& viewProjection);
    bool ContainsSphere(const Vec3& centre, float radius) const;
    bool ContainsPoint(const Vec3& p) const { return ContainsSphere(p, 0.0f); }
};

class Camera : public Component {
public:
    Camera() = default;
    Camera(const Camera&) = default;

    // Vertical field of view in degrees (perspective only).
    float fieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    bool orthographic() const { return orthographic_; }
    void SetOrthographic(bool o) { orthographic_ = o; }
    // Half the height of the view in world units (orthographic only).
    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float s) { orthographicSize_ = s; }
    float nearClipPlane() const { return near_; }
    float farClipPlane() const { return far_; }
    void SetClipPlanes(float nearPlane, float farPlane);
    // Part of the screen drawn into, as fractions (x, y, width, height) from the bottom-left.
    Vec4 rect() const { return rect_; }
    void SetRect(const Vec4& r) { rect_ = r; }
    // Cameras draw in increasing depth; a later one draws over an earlier one.
    float depth() const { return depth_; }
    void SetDepth(float d) { depth_ = d; }
    CameraClearFlags clearFlags() const { return clearFlags_; }
    void SetClearFlags(CameraClearFlags f) { clearFlags_ = f; }
    Rgba backgroundColor() const { return background_; }
    void SetBackgroundColor(const Rgba& c) { background_ = c; }
    // Bit i set: objects on layer i are drawn (and count as seen by this camera).
    std::uint32_t cullingMask() const { return cullingMask_; }
    void SetCullingMask(std::uint32_t mask) { cullingMask_ = mask; }
    bool SeesLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask_ >> layer) & 1u; }
    // Drawn after the interface, over it, at the screen's full resolution (a 3D picture inside a
    // pop-up, in front of the pop-up's card); such cameras draw in depth order among themselves.
    bool drawsOverInterface() const { return overInterface_; }
    void SetDrawsOverInterface(bool over);
    // Leaves out of its draws what lies wholly behind a solid box it sees (see Occluders); on by
    // default. It never changes a pixel, only the work.
    bool useOcclusionCulling() const { return occlusionCulling_; }
    void SetUseOcclusionCulling(bool on) { occlusionCulling_ = on; }

    // Pixels of the screen this camera draws into, and their width / height.
    PixelRect pixelRect() const;
    float aspect() const;

    // View and projection (OpenGL clip space). The view mirrors z, so camera space looks along -z.
    Mat4 worldToCameraMatrix() const;
    Mat4 projectionMatrix() const;
    Mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }
    Frustum frustum() const { return Frustum::FromMatrix(viewProjectionMatrix()); }

    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    Vec3 ScreenToViewportPoint(const Vec3& screen) const;
    Vec3 ViewportToScreenPoint(const Vec3& viewport) const;
    // The ray from the camera through a screen point (from the near plane for orthographic cameras).
    Ray ScreenPointToRay(const Vec2& screen) const;

    // Whether a world-space sphere or box is (at least partly) inside the view.
    bool IsVisible(const Vec3& centre, float radius) const { return frustum().ContainsSphere(centre, radius); }
    bool IsVisible(const Bounds& worldBounds) const {
        return IsVisible(worldBounds.center(), worldBounds.radius());
    }

    // The enabled camera tagged "MainCamera" (the first one enabled), else the first enabled camera
    // of the current scene that draws the scene rather than over the interface, else null.
    static Camera* main();

    void OnEnable() override;
    void OnDisable() override;

private:
    float fieldOfView_ = 60.0f;
    bool orthographic_ = false;
    float orthographicSize_ = 5.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    Vec4 rect_{0.0f, 0.0f, 1.0f, 1.0f};
    float depth_ = 0.0f;
    CameraClearFlags clearFlags_ = CameraClearFlags::SolidColor;
    Rgba background_ = Rgba::Hex(0x31486a);
    std::uint32_t cullingMask_ = 0xffffffffu;
    bool overInterface_ = false;
    bool occlusionCulling_ = true;
};

// Light: the scene's directional light shines along its object's forward. The render system uses the
// brightest enabled one (a default light from above when there is none).
class Light : public Component {
public:
    Light() = default;
    Light(const Light&) = default;

    Rgba color() const { return color_; }
    void SetColor(const Rgba& c) { color_ = c; }
    float intensity() const { return intensity_; }
    void SetIntensity(float i) { intensity_ = i; }

    void OnEnable() override;
    void OnDisable() override;

private:
    Rgba color_ = Rgba::White();
    float intensity_ = 1.0f;
};

}  // namespace eng
