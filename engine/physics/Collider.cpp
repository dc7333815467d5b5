/*
 * Turns authored collider sizes into Bullet shapes and volumes, and tells the physics world when
 * they change. A setter stores its value at once and, if world_ is set, marks the collider dirty;
 * the Bullet shape is made separately through MakeShape, not in the setter. Enabling registers
 * with the scene's world; disabling or destruction unregisters.
 */
#include "engine/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace eng {

namespace {
// Bullet misbehaves with zero-sized shapes; nothing in the game is this small.
constexpr float kMinExtent = 1e-4f;
float AtLeast(float v) { return std::max(v, kMinExtent); }
float MaxAxis(const Vec3& v) { return std::max(v.x, std::max(v.y, v.z)); }
}  // namespace

Collider::Collider() = default;

// Runtime fields keep their default initialisers: the copy starts outside the world, without a
// shape and with shapeDirty_ set, so two colliders never share Bullet objects.
Collider::Collider(const Collider& other) : Component(other), isTrigger_(other.isTrigger_), center_(other.center_) {}

Collider::~Collider() {
    // OnDisable has normally taken the collider out already; this covers a component freed while
    // still registered, so Bullet never keeps a pointer to freed memory.
    if (world_) world_->Unregister(*this, false);
}

void Collider::SetTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    if (world_) world_->MarkDirty(*this);
}

void Collider::SetCenter(const Vec3& center) {
    if (center_ == center) return;
    center_ = center;
    if (world_) world_->MarkDirty(*this);
}

void Collider::ShapeChanged() {
    // Set even outside the world, so a size changed while disabled is remembered.
    shapeDirty_ = true;
    if (world_) world_->MarkDirty(*this);
}

void Collider::OnEnable() { scene().System<PhysicsWorld>().Register(*this); }

void Collider::OnDisable() {
    if (world_) world_->Unregister(*this);
}

// ---- Box ----------------------------------------------------------------------------------------

void BoxCollider::SetSize(const Vec3& size) {
    if (size_ == size) return;
    size_ = size;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(const Vec3& scale) const {
    // btBoxShape takes half extents. Size (2, -4, 1) at scale (1, 1, 3) gives (1, 2, 1.5); the
    // sign of a size is ignored.
    const Vec3 half = 0.5f * glm::abs(size_) * scale;
    // btBoxShape keeps its margin inside the extents (and shrinks it for thin boxes).
    return std::make_unique<btBoxShape>(btVector3(AtLeast(half.x), AtLeast(half.y), AtLeast(half.z)));
}

float BoxCollider::Volume(const Vec3& scale) const {
    const Vec3 s = glm::abs(size_) * scale;
    return s.x * s.y * s.z;
}

// ---- Sphere -------------------------------------------------------------------------------------

void SphereCollider::SetRadius(float radius) {
    if (radius_ == radius) return;
    radius_ = radius;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(const Vec3& scale) const {
    // A Bullet sphere cannot be stretched into an ellipsoid, so the largest axis wins: radius 0.5
    // at scale (1, 3, 2) becomes 1.5.
    return std::make_unique<btSphereShape>(AtLeast(std::fabs(radius_) * MaxAxis(scale)));
}

float SphereCollider::Volume(const Vec3& scale) const {
    const float r = std::fabs(radius_) * MaxAxis(scale);
    return 4.0f / 3.0f * kPi * r * r * r;
}

// ---- Capsule ------------------------------------------------------------------------------------

void CapsuleCollider::SetRadius(float radius) {
    if (radius_ == radius) return;
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (height_ == height) return;
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    // Clamped before the comparison, so passing 7 when the axis is already 2 rebuilds nothing.
    direction = std::clamp(direction, 0, 2);
    if (direction_ == direction) return;
    direction_ = direction;
    ShapeChanged();
}

namespace {
struct CapsuleSize {
    float radius;
    float cylinder;  // length of the straight part between the caps
};
CapsuleSize ScaledCapsule(float radius, float height, int direction, const Vec3& scale) {
    const float along = scale[direction];
    // The modulo picks the two axes other than direction: for 1 they are 2 and 0.
    const float across = std::max(scale[(direction + 1) % 3], scale[(direction + 2) % 3]);
    const float r = AtLeast(std::fabs(radius) * across);
    const float total = std::fabs(height) * along;
    // Bullet wants the straight length without the caps. Radius 0.5 and height 2 along y at scale
    // (1, 3, 2) give r = 1, total = 6 and cylinder = 4; a total below the diameter gives 0, which
    // leaves a sphere.
    return {r, std::max(0.0f, total - 2.0f * r)};
}
}  // namespace

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(const Vec3& scale) const {
    const CapsuleSize c = ScaledCapsule(radius_, height_, direction_, scale);
    switch (direction_) {
        case 0: return std::make_unique<btCapsuleShapeX>(c.radius, c.cylinder);
        case 2: return std::make_unique<btCapsuleShapeZ>(c.radius, c.cylinder);
        default: return std::make_unique<btCapsuleShape>(c.radius, c.cylinder);
    }
}

float CapsuleCollider::Volume(const Vec3& scale) const {
    const CapsuleSize c = ScaledCapsule(radius_, height_, direction_, scale);
    // Cylinder plus two caps that together form one full sphere, with pi * r * r factored out.
    return kPi * c.radius * c.radius * (c.cylinder + 4.0f / 3.0f * c.radius);
}

}  // namespace eng
