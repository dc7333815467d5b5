#pragma once
// The physics world's private parts, shared by its sources (PhysicsWorld*.cpp): the Bullet world
// with its callbacks, and the records of pairs, events and moving bodies. Internal to
// engine/physics: it includes Bullet, which no public header does.
//
// Bookkeeping invariant: every raw Collider* / RigidBody* the world keeps (registries, queues,
// pair lists, Bullet user pointers) belongs to a component between its OnEnable and OnDisable;
// Unregister removes it from every list before the component can go away. Dispatch runs game
// code, which may destroy anything: Unregister also marks the events still to be delivered that
// name the collider, and every call is preceded by a check of both sides (see Deliver).
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"

namespace eng {

inline constexpr int kStandaloneTag = 1;  // btCollisionObject user index: a Collider's own object
inline constexpr int kBodyTag = 2;        // ... a dynamic RigidBody (its compound or its one shape)

template <class T>
void EraseValue(std::vector<T*>& v, const T* p) {
    auto it = std::find(v.begin(), v.end(), p);
    if (it != v.end()) v.erase(it);
}

// A slot of `slots` to fill: a freed one (listed in `freed`) first, else a new one at the end.
template <class T>
std::uint32_t TakeSlot(std::vector<T>& slots, std::vector<std::uint32_t>& freed) {
    if (!freed.empty()) {
        const std::uint32_t slot = freed.back();
        freed.pop_back();
        return slot;
    }
    slots.emplace_back();
    return static_cast<std::uint32_t>(slots.size() - 1);
}

// Where a part of a body sits in the world; `o` is the body's Bullet object. A body of one unturned
// part has no compound: the part's pose is the object's (no product with an identity, which costs
// as much as any other).
inline btTransform PartPose(const btCollisionObject& o, const btCompoundShape* compound, int index) {
    return compound ? o.getWorldTransform() * compound->getChildTransform(index) : o.getWorldTransform();
}

// A collider pair touching in some step. lo is the collider that entered the world first.
struct PhysicsWorld::Pair {
    Collider* lo = nullptr;
    Collider* hi = nullptr;
    std::uint64_t loId = 0;
    std::uint64_t hiId = 0;
    std::uint8_t kind = 0;  // 0 trigger, 1 collision
    bool processed = false;  // set before a step: Bullet tests the pair in it (one side is awake)
    bool loIsBody0 = false;
    const btPersistentManifold* manifold = nullptr;

    bool SameKey(const Pair& o) const { return loId == o.loId && hiId == o.hiId && kind == o.kind; }
    bool operator<(const Pair& o) const {
        if (loId != o.loId) return loId < o.loId;
        if (hiId != o.hiId) return hiId < o.hiId;
        return kind < o.kind;
    }
};

// A known pair of two standalone colliders that both sleep: kept out of pairs_, so resting items
// and shelves cost nothing per step, and linked into the lists of both colliders (Collider::
// dormantHead_), so waking either side brings the pair back (see SleepPair / RevivePairs).
struct PhysicsWorld::DormantPair {
    Pair pair;
    std::uint32_t nextLo = kNoDormant;  // next in the list of pair.lo
    std::uint32_t nextHi = kNoDormant;  // next in the list of pair.hi
    std::uint32_t& NextOf(const Collider& c) { return pair.lo == &c ? nextLo : nextHi; }
};

struct PhysicsWorld::Event {
    enum Phase : std::uint8_t { Enter, Stay, Exit };
    Phase phase = Enter;
    std::uint8_t kind = 0;
    // Raw pointers: a collider that leaves the world during dispatch marks the events still to
    // come that name it (Unregister), so a pointer is followed only while its side is not gone.
    Collider* lo = nullptr;
    Collider* hi = nullptr;
    bool loGone = false;
    bool hiGone = false;
    std::uint64_t loId = 0;
    std::uint64_t hiId = 0;
    std::vector<ContactPoint> contacts;  // as lo sees them (normals from hi towards lo)
};

// Tells the world which dynamic bodies Bullet moved, so the write-back visits only those (it reads
// the body's own pose). `pose` is where the body was placed: Bullet reads it when it makes the body.
struct PhysicsWorld::BodyMotion final : btMotionState {
    BodyMotion(PhysicsWorld& w, RigidBody& b) : world(&w), body(&b) { pose.setIdentity(); }
    void getWorldTransform(btTransform& t) const override { t = pose; }
    void setWorldTransform(const btTransform&) override { Moved(); }
    void Moved() { world->moved_.push_back(body); }
    PhysicsWorld* world;
    RigidBody* body;
    btTransform pose;
};

struct PhysicsWorld::Impl {
    // Bullet's world with resting static and kinematic objects taken out of the object list it
    // walks at every step (several times: bounding boxes, kinematic state, islands). A parked
    // object keeps its broadphase proxy, so dynamic bodies and awake colliders still meet it
    // (pairs, narrow phase and solver only need the object itself) and rays find it.
    // Bullet skips sleeping static and kinematic objects in those walks anyway: parking one
    // changes nothing but the cost. Only objects that are asleep are parked.
    struct World final : btDiscreteDynamicsWorld {
        using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
        static bool Parked(const btCollisionObject& o) { return o.getWorldArrayIndex() < 0; }
        // Takes the objects out in one pass that keeps the order of the others (the order of
        // dynamic bodies decides the order Bullet solves them in).
        void Park(const std::vector<btCollisionObject*>& objects) {
            if (objects.empty()) return;
            for (btCollisionObject* o : objects) o->setWorldArrayIndex(-1);
            int kept = 0;
            for (int i = 0; i < m_collisionObjects.size(); ++i) {
                btCollisionObject* o = m_collisionObjects[i];
                if (Parked(*o)) continue;
                o->setWorldArrayIndex(kept);
                m_collisionObjects[kept++] = o;
            }
            m_collisionObjects.resize(kept);
        }
        void Unpark(btCollisionObject& o) {
            if (!Parked(o)) return;
            o.setWorldArrayIndex(m_collisionObjects.size());
            m_collisionObjects.push_back(&o);
        }

        // Bullet works out an interpolated pose for every awake body's motion state after a step,
        // which the write-back never reads: the motion states are only told who moved, in the
        // same order.
        void synchronizeMotionStates() override {
            for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
                btRigidBody* body = m_nonStaticRigidBodies[i];
                if (body->isActive() && body->getMotionState() && !body->isStaticOrKinematicObject())
                    static_cast<BodyMotion*>(body->getMotionState())->Moved();
            }
        }
        // Predictive contacts come only from continuous collision detection, which no body here
        // uses; Bullet would still predict every awake body's motion to find that out. With a body
        // that has a motion threshold for it, Bullet's own pass runs.
        void createPredictiveContacts(btScalar timeStep) override {
            for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
                if (m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != btScalar(0)) {
                    btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
                    return;
                }
            releasePredictiveContacts();
            for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) m_nonStaticRigidBodies[i]->setHitFraction(1.0f);
        }
    };

    struct Filter final : btOverlapFilterCallback {
        const Layers* layers = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            const auto& a = *static_cast<const btCollisionObject*>(p0->m_clientObject);
            const auto& b = *static_cast<const btCollisionObject*>(p1->m_clientObject);
            if (Resting(a) && Resting(b)) return false;  // see Resting
            return MayPair(a, b, *layers);
        }
    };

    // Two parked colliders (asleep, static or kinematic: see World) keep no pair in Bullet's pair
    // cache, where every step would visit it although Bullet never tests it (both sides sleep):
    // the shelves and the items resting on them. Such pairs are dropped when a collider parks
    // (DropRestingPairs) and found again when it wakes (Wake).
    static bool Resting(const btCollisionObject& o) { return o.getUserIndex() == kStandaloneTag && World::Parked(o); }
    struct DropRestingPairs final : btOverlapCallback {
        bool processOverlap(btBroadphasePair& pair) override {
            return Resting(*static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject)) &&
                   Resting(*static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject));
        }
    };

    // Lets the near callback find its world.
    struct Dispatcher final : btCollisionDispatcher {
        using btCollisionDispatcher::btCollisionDispatcher;
        PhysicsWorld* world = nullptr;
    };

    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    World world{&dispatcher, &broadphase, &solver, &config};
    std::vector<btCollisionObject*> parking;  // scratch
    Filter filter;
    // Manifolds with points that Bullet tested in this step, and overlapping trigger pairs, both
    // gathered by the near callback.
    std::vector<const btPersistentManifold*> touched;
    std::vector<std::pair<Collider*, Collider*>> triggerHits;
    btManifoldArray manifolds;
    // Who hears one side of an event: each a component and where it sat when gathered.
    struct Receiver {
        const GameObject* object;
        std::size_t index;
        const Component* component;
    };
    std::vector<Receiver> receivers;
    Handle<GameObject> bodyObject;  // the object of the receiving side's body, when not its own
    Collision collision;
};

inline void PhysicsWorld::Synced(const Collider& c) { colliders_[c.slot_].version = c.gameObject().transform().version(); }

}  // namespace eng
