#include "engine/physics/PhysicsWorld.h"

#include <cstdio>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <iterator>

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/ShapeQueries.h"
#include "engine/scene/GameObject.h"

// Bookkeeping invariant: every raw Collider* / RigidBody* the world keeps (registries, queues,
// pair lists, Bullet user pointers) belongs to a component between its OnEnable and OnDisable;
// Unregister removes it from every list before the component can go away. Dispatch runs game
// code, which may destroy anything: Unregister also marks the events still to be delivered that
// name the collider, and every call is preceded by a check of both sides (see Deliver).

namespace eng {

namespace {

constexpr int kStandaloneTag = 1;  // btCollisionObject user index: a Collider's own object
constexpr int kBodyTag = 2;        // ... a dynamic RigidBody (its compound or its one shape)
constexpr float kMaxRayDistance = 1e5f;
// A solid contact lasts until the two shapes are this far apart (as Bullet's narrow phase sees
// them, with rounded edges: see shapes::CompareDistance). Bullet's box-box test reports nothing
// the moment two boxes separate by a hair, which a resting box does now and then; without this
// margin it would leave and land again every second or so.
constexpr float kContactOffset = 0.01f;
constexpr int kSolverIterations = 6;
// A body that has stayed below Bullet's sleeping speeds for this long falls asleep (Bullet's own
// default is 2 s: a settled shop item would keep the solver busy for two more seconds).
constexpr float kSleepDelay = 0.4f;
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

btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

template <class T>
void EraseValue(std::vector<T*>& v, const T* p) {
    auto it = std::find(v.begin(), v.end(), p);
    if (it != v.end()) v.erase(it);
}

Mat4 Trs(const Transform& t) {
    return glm::translate(Mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
           glm::scale(Mat4(1.0f), t.localScale());
}

}  // namespace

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

// Tells the world which dynamic bodies Bullet moved, so the write-back visits only those.
struct PhysicsWorld::BodyMotion final : btMotionState {
    BodyMotion(PhysicsWorld& w, RigidBody& b) : world(&w), body(&b) { pose.setIdentity(); }
    void getWorldTransform(btTransform& t) const override { t = pose; }
    void setWorldTransform(const btTransform& t) override {
        pose = t;
        world->moved_.push_back(body);
    }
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

// ---- who may meet whom ----------------------------------------------------------------------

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

namespace {
// Where a part of a body sits in the world; `o` is the body's Bullet object. A body of one unturned
// part has no compound: the part's pose is the object's (no product with an identity, which costs
// as much as any other).
btTransform PartPose(const btCollisionObject& o, const btCompoundShape* compound, int index) {
    return compound ? o.getWorldTransform() * compound->getChildTransform(index) : o.getWorldTransform();
}
}  // namespace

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

// ---- registration -------------------------------------------------------------------------------

void PhysicsWorld::Register(Collider& c) {
    assert(!c.world_);
    c.world_ = this;
    c.id_ = nextId_++;
    c.slot_ = static_cast<std::uint32_t>(colliders_.size());
    colliders_.push_back({&c, 0, -1});
    Transform& t = c.transform();
    c.watching_ = &t;
    Collider** link = &Watch(t).colliders;  // appended: an object's colliders keep their order
    while (*link) link = &(*link)->nextOnObject_;
    *link = &c;
    c.nextOnObject_ = nullptr;
    c.mode_ = Collider::Mode::None;
    c.body_ = nullptr;
    c.shapeDirty_ = true;
    c.dirty_ = false;
    MarkDirty(c);
}

void PhysicsWorld::Unregister(Collider& c, bool objectAlive) {
    if (c.world_ != this) return;
    if (c.mode_ == Collider::Mode::Child && c.body_) {
        RemoveBodyFromBullet(*c.body_);
        QueueRebuild(*c.body_);
    }
    if (c.mode_ == Collider::Mode::Standalone) RemoveStandalone(c);
    if (c.body_) EraseValue(c.body_->attached_, &c);
    if (c.dirty_) EraseValue(dirtyColliders_, &c);
    EraseValue(woken_, &c);
    EraseValue(wokenLast_, &c);
    PurgePairs(c);
    if (dispatching_ != kNotDispatching)
        for (std::size_t k = dispatching_; k < eventCount_; ++k) {
            if (events_[k].lo == &c) events_[k].loGone = true;
            if (events_[k].hi == &c) events_[k].hiGone = true;
        }
    colliders_[c.slot_] = colliders_.back();
    colliders_[c.slot_].collider->slot_ = c.slot_;
    colliders_.pop_back();
    OnObject* record = RecordToGiveUp(*c.watching_, objectAlive);
    assert(record);
    for (Collider** link = &record->colliders; *link; link = &(*link)->nextOnObject_)
        if (*link == &c) {
            *link = c.nextOnObject_;
            break;
        }
    Unwatch(*record, *c.watching_, objectAlive);
    c.nextOnObject_ = nullptr;
    c.watching_ = nullptr;
    c.object_.reset();
    c.shape_.reset();
    c.world_ = nullptr;
    c.body_ = nullptr;
    c.mode_ = Collider::Mode::None;
    c.dirty_ = false;
    c.childIndex_ = -1;
}

void PhysicsWorld::Register(RigidBody& b) {
    assert(!b.world_);
    b.world_ = this;
    b.slot_ = static_cast<std::uint32_t>(bodies_.size());
    bodies_.push_back(&b);
    Transform& t = b.transform();
    b.watching_ = &t;
    RigidBody** link = &Watch(t).bodies;
    while (*link) link = &(*link)->nextOnObject_;
    *link = &b;
    b.nextOnObject_ = nullptr;
    b.mode_ = RigidBody::Mode::None;
    b.dirty_ = false;
    MarkDirty(b);
    // Colliders below may now belong to this body.
    for (Collider* c : b.gameObject().GetComponentsInChildren<Collider>(true))
        if (c->world_ == this) MarkDirty(*c);
}

void PhysicsWorld::Unregister(RigidBody& b, bool objectAlive) {
    if (b.world_ != this) return;
    if (b.mode_ == RigidBody::Mode::Dynamic) RemoveBodyFromBullet(b);
    for (Collider* c : b.attached_) {
        c->body_ = nullptr;
        if (c->mode_ == Collider::Mode::Child) c->mode_ = Collider::Mode::None;
        MarkDirty(*c);
    }
    b.attached_.clear();
    b.children_.clear();
    if (b.dirty_) EraseValue(dirtyBodies_, &b);
    if (b.rebuildQueued_) EraseValue(rebuildBodies_, &b);
    if (b.forceQueued_) EraseValue(forced_, &b);
    EraseValue(moved_, &b);
    RigidBody* last = bodies_.back();
    bodies_[b.slot_] = last;
    last->slot_ = b.slot_;
    bodies_.pop_back();
    OnObject* record = RecordToGiveUp(*b.watching_, objectAlive);
    assert(record);
    for (RigidBody** link = &record->bodies; *link; link = &(*link)->nextOnObject_)
        if (*link == &b) {
            *link = b.nextOnObject_;
            break;
        }
    Unwatch(*record, *b.watching_, objectAlive);
    b.nextOnObject_ = nullptr;
    b.watching_ = nullptr;
    b.body_.reset();
    b.compound_.reset();
    b.placeholder_.reset();
    b.motion_.reset();
    b.world_ = nullptr;
    b.mode_ = RigidBody::Mode::None;
    b.dirty_ = b.rebuildQueued_ = b.inBullet_ = b.forceQueued_ = false;
    b.pendingForce_ = b.pendingTorque_ = b.velocity_ = b.angularVelocity_ = Vec3(0.0f);
}

// The record of a watched transform, made when its first collider or body enters the world.
PhysicsWorld::OnObject& PhysicsWorld::Watch(Transform& t) {
    if (OnObject* record = RecordOf(t)) {
        t.Watch();
        return *record;
    }
    std::uint32_t slot;
    if (!freeObjects_.empty()) {
        slot = freeObjects_.back();
        freeObjects_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(objects_.size());
        objects_.emplace_back();
    }
    objects_[slot] = OnObject{&t, nullptr, nullptr};
    t.Watch();
    t.SetWatchTag(slot);
    return objects_[slot];
}

// The record of a transform being given up. With objectAlive false the transform is not touched
// (it may be destroyed already) and the record is searched for: rare, a component freed while
// still in the world.
PhysicsWorld::OnObject* PhysicsWorld::RecordToGiveUp(const Transform& t, bool objectAlive) {
    if (objectAlive) return RecordOf(t);
    for (OnObject& record : objects_)
        if (record.transform == &t) return &record;
    return nullptr;
}

// Frees the record once nothing of the world is left on it.
void PhysicsWorld::Unwatch(OnObject& record, Transform& t, bool objectAlive) {
    if (objectAlive) t.Unwatch();
    if (record.colliders || record.bodies) return;
    freeObjects_.push_back(static_cast<std::uint32_t>(&record - objects_.data()));
    record = OnObject{};
}

PhysicsWorld::OnObject* PhysicsWorld::RecordOf(const Transform& t) {
    const std::uint32_t slot = t.watchTag();
    return t.watched() && slot < objects_.size() && objects_[slot].transform == &t ? &objects_[slot] : nullptr;
}

void PhysicsWorld::MarkDirty(Collider& c) {
    if (c.dirty_) return;
    c.dirty_ = true;
    dirtyColliders_.push_back(&c);
}

void PhysicsWorld::MarkDirty(RigidBody& b) {
    if (b.dirty_) return;
    b.dirty_ = true;
    dirtyBodies_.push_back(&b);
}

void PhysicsWorld::QueueRebuild(RigidBody& b) {
    if (b.rebuildQueued_) return;
    b.rebuildQueued_ = true;
    rebuildBodies_.push_back(&b);
}

void PhysicsWorld::QueueForce(RigidBody& b) {
    if (b.forceQueued_) return;
    b.forceQueued_ = true;
    forced_.push_back(&b);
}

// Bullet wakes a sleeping body when an awake one touches it, but not when what it rests on goes
// away or changes: wake the dynamic bodies touching `c` before that happens.
void PhysicsWorld::WakePartners(const Collider& c) {
    for (const Pair& p : pairs_) {
        const Collider* other = p.lo == &c ? p.hi : (p.hi == &c ? p.lo : nullptr);
        if (other && other->mode_ == Collider::Mode::Child && other->body_ && other->body_->inBullet_)
            other->body_->body_->activate(true);
    }
}

void PhysicsWorld::PurgePairs(Collider& c) {
    auto gone = [&c](const Pair& p) { return p.lo == &c || p.hi == &c; };
    pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(), gone), pairs_.end());
    RevivePairs(c);  // into revived_, which the next line empties of them
    revived_.erase(std::remove_if(revived_.begin(), revived_.end(), gone), revived_.end());
}

void PhysicsWorld::SleepPair(const Pair& p) {
    std::uint32_t slot;
    if (!freeDormant_.empty()) {
        slot = freeDormant_.back();
        freeDormant_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(dormant_.size());
        dormant_.emplace_back();
    }
    DormantPair& d = dormant_[slot];
    d.pair = p;
    d.nextLo = p.lo->dormantHead_;
    d.nextHi = p.hi->dormantHead_;
    p.lo->dormantHead_ = slot;
    p.hi->dormantHead_ = slot;
}

void PhysicsWorld::RevivePairs(Collider& c) {
    for (std::uint32_t slot = c.dormantHead_; slot != kNoDormant;) {
        DormantPair& d = dormant_[slot];
        const std::uint32_t next = d.NextOf(c);
        Collider& other = d.pair.lo == &c ? *d.pair.hi : *d.pair.lo;
        for (std::uint32_t* link = &other.dormantHead_; *link != kNoDormant; link = &dormant_[*link].NextOf(other))
            if (*link == slot) {
                *link = d.NextOf(other);
                break;
            }
        revived_.push_back(d.pair);
        freeDormant_.push_back(slot);
        slot = next;
    }
    c.dormantHead_ = kNoDormant;
}

// ---- refresh: bring Bullet up to date with the scene ------------------------------------------

RigidBody* PhysicsWorld::ResolveBody(const Collider& c) const {
    for (const GameObject* g = &c.gameObject(); g; g = g->parent()) {
        for (std::size_t i = 0; i < g->componentCount(); ++i) {
            auto* b = dynamic_cast<RigidBody*>(&g->component(i));
            if (b && b->world_ == this) return b;
        }
    }
    return nullptr;
}

namespace {
// World pose of a collider's shape: its object's pose moved by the (scaled, rotated) centre.
btTransform PoseOf(const Collider& c) {
    const Transform& t = c.transform();
    return btTransform(ToBt(t.rotation()), ToBt(t.TransformPoint(c.center())));
}

// A collider's pose in the frame of the body object it belongs to (position and rotation of that
// object, without its scale), composed from the local transforms in between so that it is exact
// and independent of where the body is in the world.
void RelativePose(const Collider& c, const GameObject& bodyObject, Vec3& position, Quat& rotation) {
    Mat4 m(1.0f);
    Quat r(1, 0, 0, 0);
    for (const GameObject* g = &c.gameObject(); g && g != &bodyObject; g = g->parent()) {
        m = Trs(g->transform()) * m;
        r = g->transform().localRotation() * r;
    }
    m = glm::scale(Mat4(1.0f), bodyObject.transform().lossyScale()) * m;
    position = Vec3(m * Vec4(c.center(), 1.0f));
    rotation = glm::normalize(r);
}
}  // namespace

void PhysicsWorld::Synced(const Collider& c) { colliders_[c.slot_].version = c.gameObject().transform().version(); }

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

void PhysicsWorld::RemoveStandalone(Collider& c) {
    if (c.object_ && c.object_->isInWorld()) {
        WakePartners(c);
        impl_->world.Unpark(*c.object_);  // last in the list now: its removal moves no other object
        impl_->world.removeRigidBody(c.object_.get());
    }
}

void PhysicsWorld::AddStandalone(Collider& c) {
    if (!c.object_) {
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, c.shape_.get(), btVector3(0, 0, 0));
        c.object_ = std::make_unique<btRigidBody>(info);
    } else {
        c.object_->setCollisionShape(c.shape_.get());
    }
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c.body_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (c.appliedTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    btRigidBody& o = *c.object_;
    o.setCollisionFlags(flags);
    o.setUserIndex(kStandaloneTag);
    o.setUserPointer(&c);
    const btTransform pose = PoseOf(c);
    o.setWorldTransform(pose);
    o.setInterpolationWorldTransform(pose);  // placing is not moving: no velocity from it
    o.setLinearVelocity(btVector3(0, 0, 0));
    o.setAngularVelocity(btVector3(0, 0, 0));
    o.setInterpolationLinearVelocity(btVector3(0, 0, 0));
    o.setInterpolationAngularVelocity(btVector3(0, 0, 0));
    impl_->world.addRigidBody(&o, 1, -1);  // pairing is decided by MayPair, not by groups
    NoteAdded();
    Wake(c);
}

void PhysicsWorld::MoveStandalone(Collider& c) {
    // Bullet lets a moving kinematic object wake what it touches; a moved static one does not.
    if (!c.body_ && !c.appliedTrigger_) WakePartners(c);
    c.object_->setWorldTransform(PoseOf(c));
    impl_->world.updateSingleAabb(c.object_.get());
    Wake(c);
}

void PhysicsWorld::RemoveBodyFromBullet(RigidBody& b) {
    if (!b.inBullet_) return;
    b.velocity_ = FromBt(b.body_->getLinearVelocity());
    b.angularVelocity_ = FromBt(b.body_->getAngularVelocity());
    for (const Collider* c : b.children_) WakePartners(*c);
    impl_->world.removeRigidBody(b.body_.get());
    b.inBullet_ = false;
    for (Collider* c : b.children_) c->childIndex_ = -1;
    b.children_.clear();
    if (!b.placeholder_) b.placeholder_ = std::make_unique<btSphereShape>(0.05f);
    b.body_->setCollisionShape(b.placeholder_.get());
    b.compound_.reset();
    if (b.dynamicSlot_ != UINT32_MAX) {
        RigidBody* last = dynamic_.back();
        dynamic_[b.dynamicSlot_] = last;
        last->dynamicSlot_ = b.dynamicSlot_;
        dynamic_.pop_back();
        b.dynamicSlot_ = UINT32_MAX;
    }
}

void PhysicsWorld::RefreshBody(RigidBody& b) {
    b.dirty_ = false;
    const RigidBody::Mode want = b.isKinematic_ ? RigidBody::Mode::Kinematic : RigidBody::Mode::Dynamic;
    if (want != b.mode_) {
        if (b.mode_ == RigidBody::Mode::Dynamic) {
            RemoveBodyFromBullet(b);
            for (Collider* c : b.attached_)
                if (c->mode_ == Collider::Mode::Child) c->mode_ = Collider::Mode::None;
        }
        if (want == RigidBody::Mode::Kinematic) b.velocity_ = b.angularVelocity_ = Vec3(0.0f);
        b.mode_ = want;
        // Solid colliders move between their own objects and the compound.
        for (Collider* c : b.attached_) MarkDirty(*c);
    }
    if (b.mode_ == RigidBody::Mode::Dynamic) QueueRebuild(b);
}

void PhysicsWorld::RefreshCollider(Collider& c) {
    c.dirty_ = false;
    RevivePairs(c);  // its pairs are judged again at the next step
    if (c.mode_ == Collider::Mode::Child) {
        // Its shape is part of the body's compound: take the body out before touching it.
        if (c.body_) {
            RemoveBodyFromBullet(*c.body_);
            QueueRebuild(*c.body_);
        }
        c.mode_ = Collider::Mode::None;
    }
    RigidBody* body = ResolveBody(c);
    if (body != c.body_) {
        if (c.body_) EraseValue(c.body_->attached_, &c);
        if (body) body->attached_.push_back(&c);
        c.body_ = body;
    }
    if (c.mode_ == Collider::Mode::Standalone) RemoveStandalone(c);

    const GameObject& g = c.gameObject();
    const Vec3 scale = glm::abs(g.transform().lossyScale());
    if (c.shapeDirty_ || !c.shape_ || scale != c.appliedScale_) {
        c.shape_ = c.MakeShape(scale);
        c.appliedScale_ = scale;
        c.shapeDirty_ = false;
        if (c.object_) c.object_->setCollisionShape(c.shape_.get());
    }
    c.appliedTrigger_ = c.isTrigger_;
    c.appliedLayer_ = g.layer();
    colliders_[c.slot_].layer = c.appliedLayer_;
    Synced(c);

    if (body && body->mode_ == RigidBody::Mode::Dynamic && !c.appliedTrigger_) {
        c.object_.reset();
        c.mode_ = Collider::Mode::Child;
        QueueRebuild(*body);
    } else {
        c.mode_ = Collider::Mode::Standalone;
        AddStandalone(c);
    }
}

void PhysicsWorld::RebuildBody(RigidBody& b) {
    b.rebuildQueued_ = false;
    if (b.world_ != this || b.mode_ != RigidBody::Mode::Dynamic) return;
    RemoveBodyFromBullet(b);

    const Transform& t = b.transform();
    const GameObject& go = b.gameObject();
    float totalVolume = 0.0f;
    Vec3 weighted(0.0f);
    for (Collider* c : b.attached_) {
        if (c->mode_ != Collider::Mode::Child) continue;
        RelativePose(*c, go, c->localPosition_, c->localRotation_);
        const float v = std::max(c->Volume(c->appliedScale_), 1e-9f);
        totalVolume += v;
        weighted += v * c->localPosition_;
        b.children_.push_back(c);
    }
    const Vec3 com = b.children_.empty() ? Vec3(0.0f) : weighted / totalVolume;
    b.centerOfMass_ = com;

    btCollisionShape* shape = nullptr;
    if (b.children_.empty()) {
        if (!b.placeholder_) b.placeholder_ = std::make_unique<btSphereShape>(0.05f);
        shape = b.placeholder_.get();
    } else if (b.children_.size() == 1 && b.children_[0]->localRotation_ == Quat(1, 0, 0, 0)) {
        // One unturned part sits at the centre of mass: the body is that shape, no compound.
        Collider* c = b.children_[0];
        c->childIndex_ = 0;
        Synced(*c);
        shape = c->shape_.get();
    } else {
        b.compound_ = std::make_unique<btCompoundShape>(false, static_cast<int>(b.children_.size()));
        for (std::size_t i = 0; i < b.children_.size(); ++i) {
            Collider* c = b.children_[i];
            b.compound_->addChildShape(btTransform(ToBt(c->localRotation_), ToBt(c->localPosition_ - com)),
                                       c->shape_.get());
            c->childIndex_ = static_cast<int>(i);
            Synced(*c);
        }
        shape = b.compound_.get();
    }
    btVector3 inertia(0, 0, 0);
    shape->calculateLocalInertia(b.mass_, inertia);

    const Quat rot = t.rotation();
    const btTransform pose(ToBt(rot), ToBt(t.position() + rot * com));
    if (!b.motion_) b.motion_ = std::make_unique<BodyMotion>(*this, b);
    static_cast<BodyMotion*>(b.motion_.get())->pose = pose;
    if (!b.body_) {
        btRigidBody::btRigidBodyConstructionInfo info(b.mass_, b.motion_.get(), shape, inertia);
        b.body_ = std::make_unique<btRigidBody>(info);
    } else {
        b.body_->setCollisionShape(shape);
    }
    btRigidBody& body = *b.body_;
    body.setCollisionFlags(0);
    body.setMassProps(b.mass_, inertia);
    body.setDamping(b.drag_, b.angularDrag_);
    body.setFlags(b.useGravity_ ? 0 : BT_DISABLE_WORLD_GRAVITY);
    body.setUserIndex(kBodyTag);
    body.setUserPointer(&b);
    body.setCenterOfMassTransform(pose);
    body.setInterpolationWorldTransform(pose);
    body.clearForces();
    b.appliedLayer_ = go.layer();
    impl_->world.addRigidBody(&body, 1, -1);
    NoteAdded();
    if (!b.useGravity_) body.setGravity(btVector3(0, 0, 0));
    body.setLinearVelocity(ToBt(b.velocity_));
    body.setAngularVelocity(ToBt(b.angularVelocity_));
    body.setInterpolationLinearVelocity(ToBt(b.velocity_));
    body.setInterpolationAngularVelocity(ToBt(b.angularVelocity_));
    body.activate(true);
    b.inBullet_ = true;
    b.syncedVersion_ = t.version();
    b.dynamicSlot_ = static_cast<std::uint32_t>(dynamic_.size());
    dynamic_.push_back(&b);
}

void PhysicsWorld::TeleportBody(RigidBody& b) {
    const Transform& t = b.transform();
    const Quat rot = t.rotation();
    const btTransform pose(ToBt(rot), ToBt(t.position() + rot * b.centerOfMass_));
    b.body_->setCenterOfMassTransform(pose);
    b.body_->setInterpolationWorldTransform(pose);
    static_cast<BodyMotion*>(b.motion_.get())->pose = pose;
    impl_->world.updateSingleAabb(b.body_.get());
    b.body_->activate(true);
    b.syncedVersion_ = t.version();
}

void PhysicsWorld::Refresh() {
    if (layers_.matrixVersion() != appliedMatrixVersion_) {
        // Existing pairs must be re-judged: re-add everything.
        appliedMatrixVersion_ = layers_.matrixVersion();
        for (const Watched& w : colliders_) MarkDirty(*w.collider);  // rare: content sets the matrix once
    }
    // Bodies first: their mode decides what their colliders become. Index loops: the lists grow
    // while we walk them.
    for (std::size_t i = 0; i < dirtyBodies_.size(); ++i) RefreshBody(*dirtyBodies_[i]);
    dirtyBodies_.clear();
    for (std::size_t i = 0; i < dirtyColliders_.size(); ++i) RefreshCollider(*dirtyColliders_[i]);
    dirtyColliders_.clear();
    for (std::size_t i = 0; i < rebuildBodies_.size(); ++i) RebuildBody(*rebuildBodies_[i]);
    rebuildBodies_.clear();
}

// Visits what moved or changed layer since the last refresh, as the scene lists it.
void PhysicsWorld::TakeChanges() {
    scene_->TakeChangedTransforms(changed_);
    for (const Transform* t : changed_) {
        const OnObject* record = RecordOf(*t);
        if (!record) continue;  // no longer watched by this world
        // Bodies first: a body moved to its transform takes its parts along.
        for (RigidBody* b = record->bodies; b; b = b->nextOnObject_) CheckBody(*b);
        for (Collider* c = record->colliders; c; c = c->nextOnObject_) CheckCollider(*c);
    }
    changed_.clear();
}

void PhysicsWorld::CheckBody(RigidBody& b) {
    if (b.mode_ != RigidBody::Mode::Dynamic || !b.inBullet_ || b.rebuildQueued_) return;
    const GameObject& g = b.gameObject();
    if (g.layer() != b.appliedLayer_)
        QueueRebuild(b);
    else if (g.transform().version() != b.syncedVersion_)
        TeleportBody(b);
}

void PhysicsWorld::CheckCollider(Collider& c) {
    Watched& w = colliders_[c.slot_];
    const GameObject& g = c.gameObject();
    const unsigned long long version = g.transform().version();
    const int layer = g.layer();
    if ((version == w.version && layer == w.layer) || c.dirty_) return;
    if (layer != w.layer || glm::abs(g.transform().lossyScale()) != c.appliedScale_ || ResolveBody(c) != c.body_) {
        MarkDirty(c);
        return;
    }
    if (c.mode_ == Collider::Mode::Standalone) {
        MoveStandalone(c);
        w.version = version;
    } else if (c.mode_ == Collider::Mode::Child) {
        // The body moved (its own pose was handled with the body); a move of the collider within
        // its body changes the compound.
        Vec3 p;
        Quat r;
        RelativePose(c, c.body_->gameObject(), p, r);
        if (p != c.localPosition_ || r != c.localRotation_)
            MarkDirty(c);
        else
            w.version = version;
    } else {
        MarkDirty(c);
    }
}

void PhysicsWorld::SyncTransforms() {
    Refresh();
    TakeChanges();
    if (!dirtyColliders_.empty() || !dirtyBodies_.empty() || !rebuildBodies_.empty()) Refresh();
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
    // Static and kinematic objects woken for the last step sleep again unless they moved since,
    // and leave the list Bullet walks at every step.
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
    ApplyForces();
    MarkProcessedPairs();
    if (addedSinceRebalance_ >= kRebalanceAfterAdds && stepIndex_ >= lastAddStep_ + kRebalanceDelaySteps) {
        for (btDbvt& set : impl_->broadphase.m_sets) set.optimizeTopDown(kRebuildGroupLeaves);
        addedSinceRebalance_ = 0;
    }
    impl_->touched.clear();
    impl_->triggerHits.clear();
    impl_->world.stepSimulation(Time::kFixedStep, 0, Time::kFixedStep);
    ++stepIndex_;
    WriteBack();
    CollectContacts();
    Dispatch();
    stepping_ = false;
}

// ---- contacts ---------------------------------------------------------------------------------

// Which known contacts Bullet will test in the coming step: those with an awake side. (After the
// step, activity has changed: islands fall asleep and wake up during it.) A contact of two
// standalone colliders that both sleep stands without a stay until one of them wakes: it sleeps
// beside the list until then.
void PhysicsWorld::MarkProcessedPairs() {
    if (!revived_.empty()) {
        std::sort(revived_.begin(), revived_.end());
        nextPairs_.clear();
        std::merge(pairs_.begin(), pairs_.end(), revived_.begin(), revived_.end(), std::back_inserter(nextPairs_));
        pairs_.swap(nextPairs_);
        revived_.clear();
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < pairs_.size(); ++i) {
        Pair& p = pairs_[i];
        const btCollisionObject* a = BulletObjectOf(*p.lo);
        const btCollisionObject* b = BulletObjectOf(*p.hi);
        p.processed = !a || !b || a->isActive() || b->isActive();
        if (!p.processed && p.lo->mode_ == Collider::Mode::Standalone && p.hi->mode_ == Collider::Mode::Standalone) {
            SleepPair(p);
            continue;
        }
        pairs_[kept++] = p;
    }
    pairs_.resize(kept);
}

namespace {
void AppendContacts(const btPersistentManifold& m, bool receiverIsBody0, std::vector<ContactPoint>& out) {
    for (int k = 0; k < m.getNumContacts(); ++k) {
        const btManifoldPoint& p = m.getContactPoint(k);
        ContactPoint cp;
        cp.point = 0.5f * (FromBt(p.getPositionWorldOnA()) + FromBt(p.getPositionWorldOnB()));
        // Bullet's normal points from body1 towards body0.
        const Vec3 n = FromBt(p.m_normalWorldOnB);
        cp.normal = receiverIsBody0 ? n : -n;
        cp.separation = p.getDistance();
        out.push_back(cp);
    }
}
}  // namespace

void PhysicsWorld::CollectContacts() {
    current_.clear();
    auto add = [this](Collider* c0, Collider* c1, std::uint8_t kind, const btPersistentManifold* m) {
        Pair p;
        p.loIsBody0 = c0->id_ < c1->id_;
        p.lo = p.loIsBody0 ? c0 : c1;
        p.hi = p.loIsBody0 ? c1 : c0;
        p.loId = p.lo->id_;
        p.hiId = p.hi->id_;
        p.kind = kind;
        p.manifold = m;
        current_.push_back(p);
    };
    for (const btPersistentManifold* m : impl_->touched) {
        const btManifoldPoint& first = m->getContactPoint(0);
        Collider* c0 = ColliderOf(m->getBody0(), first.m_index0);
        Collider* c1 = ColliderOf(m->getBody1(), first.m_index1);
        if (c0 && c1 && c0 != c1) add(c0, c1, 1, m);
    }
    for (const auto& [c0, c1] : impl_->triggerHits) add(c0, c1, 0, nullptr);
    std::sort(current_.begin(), current_.end());

    // Merge with the last step's pairs (both sorted) into events. A key may appear in several
    // manifolds, which count as one pair.
    eventCount_ = 0;
    auto addEvent = [this](Event::Phase phase, const Pair& p) -> Event& {
        if (eventCount_ == events_.size()) events_.emplace_back();
        Event& e = events_[eventCount_++];
        e.phase = phase;
        e.kind = p.kind;
        e.lo = p.lo;
        e.hi = p.hi;
        e.loGone = e.hiGone = false;
        e.loId = p.loId;
        e.hiId = p.hiId;
        e.contacts.clear();
        return e;
    };
    auto stays = [](const Pair& p) { return ListensForStay(*p.lo) || ListensForStay(*p.hi); };
    std::vector<Pair>& next = nextPairs_;
    next.clear();
    std::size_t i = 0, j = 0;
    while (i < pairs_.size() || j < current_.size()) {
        if (j == current_.size() || (i < pairs_.size() && pairs_[i] < current_[j])) {
            const Pair& gone = pairs_[i++];
            ContactPoint contact;
            if (!gone.processed) {
                // Both sides slept through the step: the contact stands, without a stay.
                next.push_back(gone);
            } else if (gone.kind == 1 && StillTouching(*gone.lo, *gone.hi, stays(gone) ? &contact : nullptr)) {
                if (stays(gone)) addEvent(Event::Stay, gone).contacts.push_back(contact);
                next.push_back(gone);
            } else {
                addEvent(Event::Exit, gone);
            }
            continue;
        }
        // A run of equal keys in current_.
        std::size_t end = j + 1;
        while (end < current_.size() && current_[end].SameKey(current_[j])) ++end;
        const bool known = i < pairs_.size() && pairs_[i].SameKey(current_[j]);
        if (!known || stays(current_[j])) {
            Event& e = addEvent(known ? Event::Stay : Event::Enter, current_[j]);
            if (e.kind == 1)
                for (std::size_t k = j; k < end; ++k) AppendContacts(*current_[k].manifold, current_[k].loIsBody0, e.contacts);
        }
        if (known) ++i;
        Pair kept = current_[j];
        kept.manifold = nullptr;  // manifolds may be freed before the next step
        next.push_back(kept);
        j = end;
    }
    pairs_.swap(next);
}

// Whether a stay of this collider's contacts would reach anyone: a component of its object or of
// its body's object that overrides a stay hook.
bool PhysicsWorld::ListensForStay(const Collider& c) {
    auto listens = [](const GameObject& g) {
        for (std::size_t k = 0; k < g.componentCount(); ++k)
            if (g.component(k).wantsStay()) return true;
        return false;
    };
    return listens(c.gameObject()) || (c.body_ && &c.body_->gameObject() != &c.gameObject() && listens(c.body_->gameObject()));
}

const btCollisionObject* PhysicsWorld::BulletObjectOf(const Collider& c) const {
    if (c.mode_ == Collider::Mode::Standalone && c.object_ && c.object_->isInWorld()) return c.object_.get();
    if (c.mode_ == Collider::Mode::Child && c.body_ && c.body_->inBullet_ && c.childIndex_ >= 0) return c.body_->body_.get();
    return nullptr;
}

bool PhysicsWorld::StillTouching(const Collider& lo, const Collider& hi, ContactPoint* contact) const {
    if (lo.appliedTrigger_ || hi.appliedTrigger_) return false;  // now a trigger pair: a new contact
    const btCollisionObject* a = BulletObjectOf(lo);
    const btCollisionObject* b = BulletObjectOf(hi);
    if (!a || !b || !MayPair(*a, *b, layers_)) return false;
    auto pose = [](const Collider& c, const btCollisionObject& o) {
        return c.mode_ == Collider::Mode::Child ? PartPose(o, c.body_->compound_.get(), c.childIndex_)
                                                : o.getWorldTransform();
    };
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA = pose(lo, *a);
    input.m_transformB = pose(hi, *b);
    if (!contact) {
        // Only the yes or no is needed: exact bounds on the shapes' distance settle most cases
        // (GJK's own estimate errs by up to a few millimetres); GJK is asked when they do not.
        switch (shapes::CompareDistance(*lo.shape_, input.m_transformA, *hi.shape_, input.m_transformB, kContactOffset)) {
            case shapes::Reach::Apart: return false;
            case shapes::Reach::Within: return true;
            case shapes::Reach::Unsure: break;
        }
    }
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver depth;
    // Every collider shape is convex (box, sphere, capsule).
    btGjkPairDetector gjk(static_cast<const btConvexShape*>(lo.shape_.get()), static_cast<const btConvexShape*>(hi.shape_.get()),
                          &simplex, &depth);
    btPointCollector out;
    gjk.getClosestPoints(input, out, nullptr);
    if (!out.m_hasResult || out.m_distance > kContactOffset) return false;
    if (contact) {
        const Vec3 normal = FromBt(out.m_normalOnBInWorld);  // from hi towards lo
        contact->normal = normal;
        contact->separation = out.m_distance;
        contact->point = FromBt(out.m_pointInWorld) + 0.5f * out.m_distance * normal;
    }
    return true;
}

inline bool PhysicsWorld::Deliverable(const Event& e, bool loSide) const {
    if (loSide ? e.loGone : e.hiGone) return false;
    const Collider* c = loSide ? e.lo : e.hi;
    return c->world_ == this && c->id_ == (loSide ? e.loId : e.hiId) && !c->destroyPending();
}

void PhysicsWorld::Deliver(const Event& e, bool loSide) {
    if (!Deliverable(e, loSide) || !Deliverable(e, !loSide)) return;
    Collider* self = loSide ? e.lo : e.hi;
    Collider* other = loSide ? e.hi : e.lo;

    // A stay goes only to the components that override a stay hook: the others' hooks do nothing.
    // (A stay is raised for the pair when either side has such a component; the other side often
    // has none, and is skipped whole.)
    const bool stay = e.phase == Event::Stay;
    auto& receivers = impl_->receivers;
    receivers.clear();
    auto collect = [&receivers, stay](const GameObject& g) {
        for (std::size_t k = 0; k < g.componentCount(); ++k) {
            const Component& comp = g.component(k);
            if (stay && !comp.wantsStay()) continue;
            if (comp.isActiveAndEnabled() && !comp.destroyPending()) receivers.push_back({&g, k, &comp});
        }
    };
    const GameObject& selfObject = self->gameObject();
    collect(selfObject);
    GameObject* bodyObject = self->body_ ? &self->body_->gameObject() : nullptr;
    if (bodyObject && bodyObject != &selfObject) {
        if (impl_->bodyObject.get() != bodyObject) impl_->bodyObject = Handle<GameObject>(bodyObject);
        collect(*bodyObject);
    }
    if (receivers.empty()) return;

    Collision& col = impl_->collision;
    if (e.kind == 1) {
        // Reassign only what changed: each handle copy is a reference count update.
        if (col.collider.get() != other) col.collider = Handle<Collider>(other);
        if (col.rigidbody.get() != other->body_) col.rigidbody = Handle<RigidBody>(other->body_);
        if (col.gameObject.get() != &other->gameObject()) col.gameObject = Handle<GameObject>(&other->gameObject());
        if (col.thisCollider.get() != self) col.thisCollider = Handle<Collider>(self);
        col.contacts = e.contacts;
        if (!loSide)
            for (ContactPoint& cp : col.contacts) cp.normal = -cp.normal;
    }

    bool called = false;  // game code ran since the receivers were gathered (and checked)
    for (const Impl::Receiver& r : receivers) {
        if (called) {
            // Earlier callbacks may have destroyed, disabled or moved anything. Both colliders
            // still in the world means both their objects are alive; the body's object is checked
            // by its handle. A receiver is called only if it is still where it was (pointers are
            // compared, never followed).
            if (!Deliverable(e, loSide) || !Deliverable(e, !loSide)) return;
            if (r.object != &selfObject && impl_->bodyObject.get() != r.object) continue;
            if (r.index >= r.object->componentCount() || &r.object->component(r.index) != r.component) continue;
            const Component& now = r.object->component(r.index);
            if (!now.isActiveAndEnabled() || now.destroyPending()) continue;
        }
        Component& c = r.object->component(r.index);
        called = true;
        if (e.kind == 0) {
            switch (e.phase) {
                case Event::Enter: c.OnTriggerEnter(*other); break;
                case Event::Stay: c.OnTriggerStay(*other); break;
                case Event::Exit: c.OnTriggerExit(*other); break;
            }
        } else {
            switch (e.phase) {
                case Event::Enter: c.OnCollisionEnter(col); break;
                case Event::Stay: c.OnCollisionStay(col); break;
                case Event::Exit: c.OnCollisionExit(col); break;
            }
        }
    }
}

void PhysicsWorld::Dispatch() {
    for (dispatching_ = 0; dispatching_ < eventCount_; ++dispatching_) {
        Deliver(events_[dispatching_], true);
        Deliver(events_[dispatching_], false);
    }
    dispatching_ = kNotDispatching;
}

// ---- queries ----------------------------------------------------------------------------------

namespace {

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
