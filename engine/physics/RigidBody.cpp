/*
 * Holds a body's settings and passes requests on to the physics world, which does the actual work
 * in Bullet. A changed setting only marks the body dirty; the world's next refresh rebuilds the
 * Bullet body from the stored values. Velocities go straight to Bullet while the body is in it and
 * are otherwise kept here for the rebuild to apply. Enabling registers the body and disabling
 * unregisters it, so world_ is null outside that span.
 */
#include "engine/physics/RigidBody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace eng {

RigidBody::RigidBody() = default;

RigidBody::RigidBody(const RigidBody& other)
    : Component(other),
      mass_(other.mass_),
      isKinematic_(other.isKinematic_),
      useGravity_(other.useGravity_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_) {}

RigidBody::~RigidBody() {
    // Passing false keeps the world from touching the transform, which may already be destroyed.
    if (world_) world_->Unregister(*this, false);
}

void RigidBody::SetMass(float mass) {
    // Raised before the comparison, so a second SetMass(0) compares 1e-4 with 1e-4 and queues no
    // rebuild.
    mass = std::max(mass, 1e-4f);
    if (mass_ == mass) return;
    mass_ = mass;
    if (world_) world_->MarkDirty(*this);
}

void RigidBody::SetKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    if (world_) world_->MarkDirty(*this);
}

void RigidBody::SetUseGravity(bool useGravity) {
    if (useGravity_ == useGravity) return;
    useGravity_ = useGravity;
    if (world_) world_->MarkDirty(*this);
}

void RigidBody::SetDrag(float drag) {
    drag = std::clamp(drag, 0.0f, 1.0f);
    if (drag_ == drag) return;
    drag_ = drag;
    if (world_) world_->MarkDirty(*this);
}

void RigidBody::SetAngularDrag(float angularDrag) {
    angularDrag = std::clamp(angularDrag, 0.0f, 1.0f);
    if (angularDrag_ == angularDrag) return;
    angularDrag_ = angularDrag;
    if (world_) world_->MarkDirty(*this);
}

void RigidBody::AddForce(const Vec3& force) {
    if (!world_) return;
    // Calls add up while the body is queued once: forces of 3 and 4 along one axis leave 7
    // pending.
    pendingForce_ += force;
    world_->QueueForce(*this);
}

void RigidBody::AddTorque(const Vec3& torque) {
    if (!world_) return;
    pendingTorque_ += torque;
    world_->QueueForce(*this);
}

Vec3 RigidBody::velocity() const {
    if (mode_ == Mode::Dynamic && inBullet_) return FromBt(body_->getLinearVelocity());
    // mode_ lags behind the flag until a refresh, so a body already set kinematic but not yet
    // refreshed also reports zero here.
    if (mode_ == Mode::Kinematic || isKinematic_) return Vec3(0.0f);
    return velocity_;
}

Vec3 RigidBody::angularVelocity() const {
    if (mode_ == Mode::Dynamic && inBullet_) return FromBt(body_->getAngularVelocity());
    if (mode_ == Mode::Kinematic || isKinematic_) return Vec3(0.0f);
    return angularVelocity_;
}

void RigidBody::SetVelocity(const Vec3& velocity) {
    if (mode_ == Mode::Dynamic && inBullet_) {
        body_->setLinearVelocity(ToBt(velocity));
        body_->activate(true);
    } else if (!isKinematic_) {
        // RebuildBody hands this to Bullet when the body is next added.
        velocity_ = velocity;
    }
}

void RigidBody::SetAngularVelocity(const Vec3& angularVelocity) {
    if (mode_ == Mode::Dynamic && inBullet_) {
        body_->setAngularVelocity(ToBt(angularVelocity));
        body_->activate(true);
    } else if (!isKinematic_) {
        angularVelocity_ = angularVelocity;
    }
}

bool RigidBody::IsSleeping() const {
    if (mode_ == Mode::Dynamic) return inBullet_ && !body_->isActive();
    // A kinematic body has no Bullet object of its own: its standalone colliders answer for it,
    // and with none it counts as asleep.
    for (const Collider* c : attached_)
        if (c->mode_ == Collider::Mode::Standalone && c->object_ && c->object_->isActive()) return false;
    return true;
}

void RigidBody::Sleep() {
    if (mode_ != Mode::Dynamic || !inBullet_) return;
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->setActivationState(ISLAND_SLEEPING);
}

void RigidBody::WakeUp() {
    if (mode_ == Mode::Dynamic && inBullet_) body_->activate(true);
}

void RigidBody::OnEnable() { scene().System<PhysicsWorld>().Register(*this); }

void RigidBody::OnDisable() {
    if (world_) world_->Unregister(*this);
}

}  // namespace eng
