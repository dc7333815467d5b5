// Ray casts against the world.
#include <algorithm>

#include "engine/physics/PhysicsWorldInternal.h"
#include "engine/physics/ShapeQueries.h"

namespace eng {

namespace {

constexpr float kMaxRayDistance = 1e5f;

}  // namespace

// Bullet's own ray tests against convex shapes are off by up to several millimetres (its convex
// cast stops at a tolerance). Bullet's broadphase finds the candidates; each candidate's shapes are
// tested exactly here, and Bullet's narrow phase is never asked.
struct PhysicsWorld::RayQuery final : btCollisionWorld::RayResultCallback {
    RayQuery(const btVector3& f, const btVector3& t, LayerMask m, bool triggers)
        : from(f), to(t), mask(m), hitTriggers(triggers) {
        m_collisionFilterGroup = -1;
        m_collisionFilterMask = -1;
    }
    btVector3 from, to;
    LayerMask mask;
    bool hitTriggers;
    mutable Collider* collider = nullptr;
    mutable btVector3 normal{0, 0, 0};

    void Test(const Collider& c, const btTransform& pose) const {
        if ((Layers::Bit(c.appliedLayer_) & mask) == 0 || (c.appliedTrigger_ && !hitTriggers)) return;
        btScalar t;
        btVector3 n;
        if (shapes::Ray(*c.shape_, pose, from, to, t, n) && t < m_closestHitFraction) {
            // The broadphase keeps walking; a nearer hit clips the ray for what follows.
            const_cast<RayQuery*>(this)->m_closestHitFraction = t;
            collider = const_cast<Collider*>(&c);
            normal = n;
        }
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() == kStandaloneTag) {
            Test(*static_cast<const Collider*>(o->getUserPointer()), o->getWorldTransform());
        } else if (o->getUserIndex() == kBodyTag) {
            const auto* b = static_cast<const RigidBody*>(o->getUserPointer());
            for (std::size_t i = 0; i < b->children_.size(); ++i)
                Test(*b->children_[i], PartPose(*o, b->compound_.get(), static_cast<int>(i)));
        }
        return false;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult&, bool) override { return m_closestHitFraction; }
};

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                           RaycastHit& hit, QueryTriggers triggers) {
    const float len = glm::length(direction);
    if (!(len > 1e-8f) || !(maxDistance > 0.0f)) return false;
    SyncTransforms();
    const float distance = std::min(maxDistance, kMaxRayDistance);
    const Vec3 dir = direction / len;
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * distance);
    RayQuery query(from, to, mask, triggers == QueryTriggers::Collide);
    impl_->world.rayTest(from, to, query);
    if (!query.collider) return false;
    hit.distance = query.m_closestHitFraction * distance;
    hit.point = origin + dir * hit.distance;
    hit.normal = glm::normalize(FromBt(query.normal));
    hit.collider = Handle<Collider>(query.collider);
    return true;
}

}  // namespace eng
