// The broadphase kept cheap: resting static and kinematic colliders parked out of the object list
// Bullet walks at every step (and their pairs with each other dropped from its pair cache), woken
// when they move or change, and the broadphase tree rebalanced once additions have settled.
#include "engine/physics/PhysicsWorldInternal.h"

namespace eng {

namespace {

// Bullet's broadphase tree degrades when objects arrive in order along the track (as the builder
// places them): moving objects then walk deep branches, and a step's cost grew with every item on
// the track. After this many additions, once they have settled into the tree of resting objects
// (Bullet moves them there two steps after they stop), the tree is rebuilt balanced.
constexpr std::size_t kRebalanceAfterAdds = 64;
constexpr std::uint64_t kRebalanceDelaySteps = 3;
// The rebuild splits the tree top-down down to groups of this many leaves, which it pairs up
// bottom-up. Bullet's own rebuild (btDbvtBroadphase::optimize) pairs groups of 128, at a cost
// cubic in the group size: 7 million instructions for a few hundred leaves, every few seconds
// of play.
constexpr int kRebuildGroupLeaves = 8;

}  // namespace

void PhysicsWorld::NoteAdded() {
    ++addedSinceRebalance_;
    lastAddStep_ = stepIndex_;
}

void PhysicsWorld::Wake(Collider& c) {
    RevivePairs(c);
    btRigidBody& o = *c.object_;
    if (Impl::World::Parked(o)) {
        impl_->world.Unpark(o);
        // Its pairs with resting neighbours were dropped when it parked: a forced update of its
        // broadphase entry finds every overlap again.
        btBroadphaseProxy* proxy = o.getBroadphaseHandle();
        const btVector3 lo = proxy->m_aabbMin, hi = proxy->m_aabbMax;
        impl_->broadphase.setAabbForceUpdate(proxy, lo, hi, &impl_->dispatcher);
    }
    o.activate(true);
    if (c.wokenStamp_ != stepIndex_) {
        c.wokenStamp_ = stepIndex_;
        woken_.push_back(&c);
    }
}

// Static and kinematic objects woken for the last step sleep again unless they moved since,
// and leave the list Bullet walks at every step.
void PhysicsWorld::ParkResting() {
    std::vector<btCollisionObject*>& parking = impl_->parking;
    parking.clear();
    for (Collider* c : wokenLast_) {
        if (c->wokenStamp_ == stepIndex_ || c->mode_ != Collider::Mode::Standalone || !c->object_) continue;
        c->object_->setActivationState(ISLAND_SLEEPING);
        c->object_->setLinearVelocity(btVector3(0, 0, 0));
        c->object_->setAngularVelocity(btVector3(0, 0, 0));
        if (c->object_->isInWorld() && !Impl::World::Parked(*c->object_)) parking.push_back(c->object_.get());
    }
    if (!parking.empty()) {
        impl_->world.Park(parking);
        Impl::DropRestingPairs drop;
        impl_->world.getPairCache()->processAllOverlappingPairs(&drop, &impl_->dispatcher);
    }
    wokenLast_.swap(woken_);
    woken_.clear();
}

void PhysicsWorld::RebalanceBroadphase() {
    if (addedSinceRebalance_ >= kRebalanceAfterAdds && stepIndex_ >= lastAddStep_ + kRebalanceDelaySteps) {
        for (btDbvt& set : impl_->broadphase.m_sets) set.optimizeTopDown(kRebuildGroupLeaves);
        addedSinceRebalance_ = 0;
    }
}

}  // namespace eng
