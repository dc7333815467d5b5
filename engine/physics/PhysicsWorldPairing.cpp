// Who may meet whom: the broadphase filter's rule, Bullet's near callback, and the exact test of
// trigger pairs.
#include "engine/physics/PhysicsWorldInternal.h"
#include "engine/physics/ShapeQueries.h"

namespace eng {

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* o, int childIndex) {
    if (o->getUserIndex() == kStandaloneTag) return static_cast<Collider*>(o->getUserPointer());
    if (o->getUserIndex() == kBodyTag) {
        const auto* b = static_cast<const RigidBody*>(o->getUserPointer());
        if (!b->compound_) return b->children_.size() == 1 ? b->children_[0] : nullptr;  // its one shape
        if (childIndex >= 0 && static_cast<std::size_t>(childIndex) < b->children_.size())
            return b->children_[static_cast<std::size_t>(childIndex)];
    }
    return nullptr;
}

// Asked for every new broadphase overlap (and again for a known one whenever a moving object's
// entry is refreshed): it reads the components in place. Each side is a dynamic body's object or a
// collider's own (static or kinematic) object.
bool PhysicsWorld::MayPair(const btCollisionObject& a, const btCollisionObject& b, const Layers& layers) {
    const bool aDynamic = a.getUserIndex() != kStandaloneTag;
    const bool bDynamic = b.getUserIndex() != kStandaloneTag;
    const auto* ca = aDynamic ? nullptr : static_cast<const Collider*>(a.getUserPointer());
    const auto* cb = bDynamic ? nullptr : static_cast<const Collider*>(b.getUserPointer());
    const RigidBody* ba = aDynamic ? static_cast<const RigidBody*>(a.getUserPointer()) : ca->body_;
    const RigidBody* bb = bDynamic ? static_cast<const RigidBody*>(b.getUserPointer()) : cb->body_;
    // A dynamic body without solid colliders meets nothing.
    if ((aDynamic && ba->children_.empty()) || (bDynamic && bb->children_.empty())) return false;
    if (ba && ba == bb) return false;  // parts of one body never meet
    if (!layers.Collides(aDynamic ? ba->appliedLayer_ : ca->appliedLayer_, bDynamic ? bb->appliedLayer_ : cb->appliedLayer_))
        return false;
    if ((ca && ca->appliedTrigger_) || (cb && cb->appliedTrigger_)) return ba || bb;
    return aDynamic || bDynamic;
}

// Called by Bullet for every overlapping pair in every step. Pairs Bullet skips (both sides asleep)
// keep their contact as it was. Solid pairs go through Bullet's narrow phase, and their manifolds
// with points are gathered, so contact collection never walks the pairs that sleep. Trigger pairs
// only need a yes or no: they are tested exactly here and never get Bullet contact points (which
// would also linger a step or two after a trigger has left).
void PhysicsWorld::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!dispatcher.needsCollision(o0, o1)) return;
    PhysicsWorld& world = *static_cast<Impl::Dispatcher&>(dispatcher).world;
    Impl& impl = *world.impl_;
    // Only trigger volumes lack contact response.
    if (!o0->hasContactResponse() || !o1->hasContactResponse()) {
        world.TestTriggerPair(*o0, *o1);
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    if (!pair.m_algorithm) return;
    impl.manifolds.resize(0);
    pair.m_algorithm->getAllContactManifolds(impl.manifolds);
    for (int i = 0; i < impl.manifolds.size(); ++i)
        if (impl.manifolds[i]->getNumContacts() > 0) impl.touched.push_back(impl.manifolds[i]);
}

void PhysicsWorld::TestTriggerPair(const btCollisionObject& a, const btCollisionObject& b) {
    // Each side is one collider (its own object) or the parts of a dynamic body.
    auto forParts = [](const btCollisionObject& o, auto&& fn) {
        if (o.getUserIndex() == kStandaloneTag) {
            fn(*static_cast<const Collider*>(o.getUserPointer()), o.getWorldTransform());
        } else if (o.getUserIndex() == kBodyTag) {
            const auto* body = static_cast<const RigidBody*>(o.getUserPointer());
            for (std::size_t i = 0; i < body->children_.size(); ++i)
                fn(*body->children_[i], PartPose(o, body->compound_.get(), static_cast<int>(i)));
        }
    };
    forParts(a, [&](const Collider& ca, const btTransform& pa) {
        forParts(b, [&](const Collider& cb, const btTransform& pb) {
            if (shapes::Overlap(*ca.shape_, pa, *cb.shape_, pb))
                impl_->triggerHits.push_back({const_cast<Collider*>(&ca), const_cast<Collider*>(&cb)});
        });
    });
}

}  // namespace eng
