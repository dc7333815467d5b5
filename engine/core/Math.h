#pragma once
// Vectors, rotations and colours shared by the whole engine and game.
// The track runs along +z, y is height above the floor, x runs across the track.
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

// Colour as four floats in 0..1.
struct Rgba {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    constexpr Rgba() = default;
    constexpr Rgba(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    friend constexpr bool operator==(const Rgba&, const Rgba&) = default;

    static constexpr Rgba White() { return {1, 1, 1, 1}; }
    static constexpr Rgba Black() { return {0, 0, 0, 1}; }
    static constexpr Rgba Red() { return {1, 0, 0, 1}; }
    static constexpr Rgba Clear() { return {0, 0, 0, 0}; }
    // From 0xRRGGBB.
    static constexpr Rgba Hex(unsigned rgb, float a = 1.0f) {
        return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
                static_cast<float>(rgb & 0xff) / 255.0f, a};
    }
    Vec4 ToVec4() const { return {r, g, b, a}; }
};

inline Rgba Lerp(const Rgba& a, const Rgba& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Rotation from Euler angles in degrees, applied z, then x, then y (the usual game-engine order).
Quat EulerDegrees(const Vec3& degrees);
// Euler angles in degrees, each in [0, 360), of a rotation; the inverse of EulerDegrees.
Vec3 ToEulerDegrees(const Quat& q);

// Smallest signed difference b - a between two angles in degrees, in (-180, 180].
float DeltaAngle(float a, float b);

inline float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

}  // namespace eng
