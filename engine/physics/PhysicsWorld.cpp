// The world's construction and its step; the step's stages live beside it, one concern a file:
// PhysicsWorldRegistration.cpp (colliders and bodies entering and leaving), PhysicsWorldRefresh.cpp
// (Bullet brought up to date with the scene), PhysicsWorldBroadphase.cpp (resting objects parked,
// the tree rebalanced), PhysicsWorldPairing.cpp (who may meet whom, trigger tests),
// PhysicsWorldSleepingPairs.cpp (contacts of resting colliders kept beside the per-step list),
// PhysicsWorldContacts.cpp (contacts into events), PhysicsWorldDispatch.cpp (events into
// callbacks) and PhysicsWorldRaycast.cpp (queries).
#include <cassert>

#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorldInternal.h"

namespace eng {

namespace {

constexpr int kSolverIterations = 6;
// A body that has stayed below Bullet's sleeping speeds for this long falls asleep (Bullet's own
// default is 2 s: a settled shop item would keep the solver busy for two more seconds).
constexpr float kSleepDelay = 0.4f;

}  // namespace

// ---- construction -----------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(&scene), impl_(std::make_unique<Impl>()) {
    impl_->filter.layers = &layers_;
    impl_->world.getPairCache()->setOverlapFilterCallback(&impl_->filter);
    impl_->dispatcher.world = this;
    impl_->dispatcher.setNearCallback(&PhysicsWorld::NearCallback);
    // Resting objects keep their bounding boxes; only awake ones are updated each step.
    impl_->world.setForceUpdateAllAabbs(false);
    impl_->world.setGravity(ToBt(gravity_));
    // Falling shop items need no more: six velocity iterations, as game physics usually runs (Bullet's
    // default of ten made the solver half of a busy step).
    impl_->world.getSolverInfo().m_numIterations = kSolverIterations;
    gDeactivationTime = kSleepDelay;  // Bullet keeps this one setting for the whole process
    appliedMatrixVersion_ = layers_.matrixVersion();
}

PhysicsWorld::~PhysicsWorld() {
    // The scene destroys its objects before its systems, so this is normally empty already.
    while (!colliders_.empty()) Unregister(*colliders_.back().collider);
    while (!bodies_.empty()) Unregister(*bodies_.back());
}

void PhysicsWorld::SetGravity(const Vec3& gravity) {
    gravity_ = gravity;
    impl_->world.setGravity(ToBt(gravity));
    // Bullet only passes the new gravity to awake bodies.
    for (RigidBody* b : dynamic_)
        if (b->useGravity_) {
            b->body_->setGravity(ToBt(gravity));
            b->body_->activate(true);
        }
}

std::size_t PhysicsWorld::contactPairCount() const {
    return pairs_.size() + revived_.size() + (dormant_.size() - freeDormant_.size());
}

std::size_t PhysicsWorld::awakeObjectCount() const {
    std::size_t n = 0;
    const auto& objects = impl_->world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i)
        if (objects[i]->isActive()) ++n;
    return n;
}

// ---- the step ---------------------------------------------------------------------------------

void PhysicsWorld::ApplyForces() {
    for (RigidBody* b : forced_) {
        b->forceQueued_ = false;
        if (b->mode_ == RigidBody::Mode::Dynamic && b->inBullet_) {
            b->body_->applyCentralForce(ToBt(b->pendingForce_));
            b->body_->applyTorque(ToBt(b->pendingTorque_));
            b->body_->activate(true);
        }
        b->pendingForce_ = b->pendingTorque_ = Vec3(0.0f);
    }
    forced_.clear();
}

void PhysicsWorld::WriteBack() {
    for (RigidBody* b : moved_) {
        if (!b->inBullet_) continue;
        const btTransform& t = b->body_->getWorldTransform();
        const Quat rot = FromBt(t.getRotation());
        const Vec3 pos = FromBt(t.getOrigin()) - rot * b->centerOfMass_;
        Transform& tr = b->transform();
        tr.SetPositionAndRotation(pos, rot);
        b->syncedVersion_ = tr.version();
        for (const Collider* c : b->children_) Synced(*c);
    }
    moved_.clear();
}

void PhysicsWorld::Step() {
    assert(!stepping_ && "PhysicsWorld::Step called from inside a physics callback");
    stepping_ = true;
    SyncTransforms();
    ParkResting();
    ApplyForces();
    MarkProcessedPairs();
    RebalanceBroadphase();
    impl_->touched.clear();
    impl_->triggerHits.clear();
    impl_->world.stepSimulation(Time::kFixedStep, 0, Time::kFixedStep);
    ++stepIndex_;
    WriteBack();
    CollectContacts();
    Dispatch();
    stepping_ = false;
}

}  // namespace eng
