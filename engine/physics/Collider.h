#pragma once
// Colliders: the shapes physics knows an object by. BoxCollider, SphereCollider and CapsuleCollider;
// several colliders on one object or on the children of one rigid body make a compound.
//
// Placement: a collider sits at its object's world position plus `center` (in the object's local
// space, so scaled and rotated with it) and takes its object's world rotation; its size follows
// the object's world scale (the "lossy" scale: exact without skew). Moving, turning or scaling the
// object (or an ancestor) moves the collider at the world's next step or query.
//
// Belonging: a collider moves with the nearest enabled RigidBody on its object or an ancestor (its
// attached rigid body). Without one it is static: it never moves by physics, only with its
// transform, and two static colliders never meet.
//
// Flags:
// - Trigger: a trigger volume reports trigger enter / stay / exit and never pushes anything. A
//   trigger meets any other collider on a colliding layer when at least one of the two belongs to a
//   rigid body (kinematic or not). SetTrigger takes effect at the world's next step or query.
// - Enabled: Component::SetEnabled. A disabled collider, or one on an inactive object, is out of
//   the world: it makes, reports and is reported in no contact, and rays pass through it. Leaving
//   the world (disable, deactivate, destroy) ends its contacts without exit callbacks.
//
// Solid contacts (collision enter / stay / exit) happen between solid colliders when at least one
// of the two belongs to a non-kinematic rigid body.
//
// Copying: Instantiate copies the authored fields (trigger flag, centre, sizes, enabled flag); the
// Bullet objects belong to the live component only and are made when it enters the world.
#include <cstdint>
#include <memory>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

class btCollisionShape;
class btRigidBody;

namespace eng {

class PhysicsWorld;
class RigidBody;
class Transform;

class Collider : public Component {
public:
    Collider();
    Collider(const Collider& other);
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    // Takes effect at the world's next step or query.
    void SetTrigger(bool trigger);

    // Offset of the shape's centre in the object's local space.
    const Vec3& center() const { return center_; }
    void SetCenter(const Vec3& center);

    // The rigid body this collider moves with (see the top of this file), as the world last
    // resolved it; nullptr for a static collider or one that is out of the world.
    RigidBody* attachedRigidbody() const { return world_ ? body_ : nullptr; }

    // In the world: enabled, on an active object, in the live scene.
    bool inWorld() const { return world_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Subclasses call this when a size changes.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend class RigidBody;

    // The Bullet shape for the collider's authored size at this absolute world scale.
    virtual std::unique_ptr<btCollisionShape> MakeShape(const Vec3& scale) const = 0;
    // Its volume at that scale (how a body spreads its mass over its colliders).
    virtual float Volume(const Vec3& scale) const = 0;

    enum class Mode : std::uint8_t { None, Standalone, Child };

    // Authored.
    bool isTrigger_ = false;
    Vec3 center_{0.0f};

    // Runtime, owned by the world while the collider is in it (never copied).
    PhysicsWorld* world_ = nullptr;
    RigidBody* body_ = nullptr;   // attached rigid body, resolved by the world
    std::uint64_t id_ = 0;        // unique per entry into the world
    std::uint32_t slot_ = 0;      // index in the world's collider list
    Mode mode_ = Mode::None;      // Standalone: its own Bullet object; Child: part of body_'s compound
    bool dirty_ = false;          // queued for the world's next refresh
    bool shapeDirty_ = true;
    bool appliedTrigger_ = false;
    int appliedLayer_ = 0;
    int childIndex_ = -1;
    Vec3 appliedScale_{0.0f};
    Vec3 localPosition_{0.0f};    // Child: pose in the body's frame, as built
    Quat localRotation_{1, 0, 0, 0};
    std::uint64_t wokenStamp_ = 0;  // the world step this collider's object was last woken for
    Collider* nextOnObject_ = nullptr;  // the next collider of the world on the same object
    Transform* watching_ = nullptr;     // the object's transform, watched while in the world
    std::uint32_t dormantHead_ = UINT32_MAX;  // first of the world's dormant pairs that name this collider
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btRigidBody> object_;  // Standalone only: a static or kinematic Bullet object
};

// A box of `size` (full edge lengths in the object's local units) around the centre.
class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    explicit BoxCollider(const Vec3& size) : size_(size) {}
    BoxCollider(const BoxCollider&) = default;

    const Vec3& size() const { return size_; }
    void SetSize(const Vec3& size);

private:
    std::unique_ptr<btCollisionShape> MakeShape(const Vec3& scale) const override;
    float Volume(const Vec3& scale) const override;
    Vec3 size_{1.0f};
};

// A sphere; its radius scales with the largest axis of the world scale.
class SphereCollider : public Collider {
public:
    SphereCollider() = default;
    explicit SphereCollider(float radius) : radius_(radius) {}
    SphereCollider(const SphereCollider&) = default;

    float radius() const { return radius_; }
    void SetRadius(float radius);

private:
    std::unique_ptr<btCollisionShape> MakeShape(const Vec3& scale) const override;
    float Volume(const Vec3& scale) const override;
    float radius_ = 0.5f;
};

// A capsule along a local axis (0 = x, 1 = y, 2 = z); `height` is the full length including both
// caps (never shorter than the diameter). The radius scales with the larger of the two other axes.
class CapsuleCollider : public Collider {
public:
    CapsuleCollider() = default;
    CapsuleCollider(float radius, float height, int direction = 1)
        : radius_(radius), height_(height), direction_(direction) {}
    CapsuleCollider(const CapsuleCollider&) = default;

    float radius() const { return radius_; }
    float height() const { return height_; }
    int direction() const { return direction_; }
    void SetRadius(float radius);
    void SetHeight(float height);
    void SetDirection(int direction);

private:
    std::unique_ptr<btCollisionShape> MakeShape(const Vec3& scale) const override;
    float Volume(const Vec3& scale) const override;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace eng
