#pragma once
// RigidBody: makes its object (with the colliders on it and on its children) move under physics.
//
// Kinematic (isKinematic true): the body follows its transform; physics never moves it, and its
// colliders still meet triggers (a trigger needs a rigid body on one side).
// Dynamic (isKinematic false): the world moves the body under gravity, forces and contacts and
// writes its world position and rotation back to the object's transform after every step. Its
// solid colliders form one compound; its mass is spread over them by volume and its centre of mass
// is their volume-weighted centre. Setting the transform of a dynamic body moves it there (its
// velocity is kept).
//
// Timing: SetKinematic, SetMass and the other settings take effect at the world's next step.
// AddForce / AddTorque act over the next step only: a continuous force (velocity change = force /
// mass * step), not an instant velocity change; the world clears forces after each step.
//
// Sleeping: a dynamic body that has rested for a while sleeps (costs nothing and reports no stay
// contacts) until something touches it, a force or velocity is given to it, or its transform is
// set. A kinematic body is awake in the steps in which its transform moved.
//
// Copying: Instantiate copies the settings; the Bullet objects belong to the live component.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

class btRigidBody;
class btCompoundShape;
class btCollisionShape;
class btMotionState;

namespace eng {

class Collider;
class PhysicsWorld;
class Transform;

class RigidBody : public Component {
public:
    RigidBody();
    RigidBody(const RigidBody& other);
    ~RigidBody() override;

    float mass() const { return mass_; }
    // Kilograms, above zero (smaller values are raised to 1e-4).
    void SetMass(float mass);
    bool isKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity);
    // Linear and angular damping, 0..1 (the fraction of velocity lost per second).
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float angularDrag);

    // World-space force in newtons through the centre of mass, over the next step. Ignored while
    // the body is kinematic at that step.
    void AddForce(const Vec3& force);
    // World-space torque in newton metres, over the next step.
    void AddTorque(const Vec3& torque);

    // World-space velocities of a dynamic body; zero for a kinematic one. Setting them on a
    // kinematic body does nothing; on a body that turns dynamic at the next step they are its
    // starting velocities.
    Vec3 velocity() const;
    void SetVelocity(const Vec3& velocity);
    Vec3 angularVelocity() const;
    void SetAngularVelocity(const Vec3& angularVelocity);

    // A dynamic body that is asleep; a kinematic body whose transform did not move in the last step.
    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    bool inWorld() const { return world_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class Collider;

    enum class Mode : std::uint8_t { None, Kinematic, Dynamic };

    // Authored.
    float mass_ = 1.0f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;

    // Runtime (never copied).
    PhysicsWorld* world_ = nullptr;
    Mode mode_ = Mode::None;
    bool dirty_ = false;           // queued for the world's next refresh
    bool rebuildQueued_ = false;   // Dynamic: compound to (re)build at the next refresh
    bool inBullet_ = false;        // Dynamic: body_ is in the Bullet world
    bool forceQueued_ = false;
    int appliedLayer_ = 0;
    std::uint32_t slot_ = 0;
    std::uint32_t dynamicSlot_ = UINT32_MAX;
    Vec3 pendingForce_{0.0f};
    Vec3 pendingTorque_{0.0f};
    Vec3 velocity_{0.0f};          // kept while body_ is not in the world
    Vec3 angularVelocity_{0.0f};
    Vec3 centerOfMass_{0.0f};      // in the object's frame (world units, unscaled axes)
    unsigned long long syncedVersion_ = 0;
    RigidBody* nextOnObject_ = nullptr;  // the next body of the world on the same object
    Transform* watching_ = nullptr;      // the object's transform, watched while in the world
    std::vector<Collider*> attached_;  // colliders that resolved to this body
    std::vector<Collider*> children_;  // Dynamic: the compound's members, by child index
    std::unique_ptr<btMotionState> motion_;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btCollisionShape> placeholder_;  // shape of a dynamic body without solid colliders
    std::unique_ptr<btRigidBody> body_;
};

}  // namespace eng
