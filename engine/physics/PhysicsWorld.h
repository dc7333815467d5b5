#pragma once
// PhysicsWorld: the scene's one Bullet world, made on first use by scene.System<PhysicsWorld>()
// (colliders and rigid bodies do that themselves when they enter the world).
//
// Step(), once per frame in the scene's physics stage:
//   1. refresh: colliders and bodies that entered the world, changed a flag or a size, or changed
//      layer are (re)built; kinematic and static colliders whose transforms moved are moved
//      (the scene's list of changed transforms tells); dynamic bodies whose transforms were set
//      are moved there
//   2. pending forces are applied; one Bullet step of exactly 1/60 s (no sub-steps, no
//      interpolation); forces are cleared
//   3. dynamic bodies that moved write their pose back to their transforms
//   4. contact dispatch, to the components of each collider's object and, when the collider
//      belongs to a rigid body on another object (an ancestor), to that object's components too:
//      OnTriggerEnter / Stay / Exit(other collider) and OnCollisionEnter / Stay / Exit(record).
//      Enter: first step the pair touches. Stay: every later step it still touches while at least
//      one of the two is awake, raised only when a component on either side overrides a stay hook
//      (Component::wantsStay), and delivered to those components only. Exit: first step it no
//      longer touches.
//
// Dispatch rules: events go out in a fixed order (by the colliders' entry into the world), so
// runs with the same inputs are the same runs. Only active, enabled components are called.
// Before every call the world checks that both colliders are still in the world and not being
// destroyed, so nothing is reported to or about a destroyed, deactivated or disabled collider, and
// a callback may destroy, deactivate, disable or create objects (its own included) safely. A
// collider that leaves the world ends its contacts silently (no exit on either side).
//
// Queries (Raycast) first bring the world up to date with the scene (as the refresh of step 1),
// so they see every collider where its transform is now.
//
// Cost: the work of a step and of a query's refresh grows with the number of awake bodies and
// moving colliders, not with the number of colliders in the world:
// - the world watches the transforms of its colliders and bodies (Transform::Watch) and visits
//   only those the scene lists as changed (it is the scene's one consumer of that list);
// - resting static and kinematic colliders are parked out of the object list Bullet walks at
//   every step (their broadphase proxies stay, so bodies, rays and triggers still find them);
// - two parked colliders keep no pair in Bullet's pair cache (which Bullet walks at every step);
// - a contact of two resting static or kinematic colliders sleeps beside the per-step pair list
//   until either side wakes (moves), is rebuilt or leaves.
// Sleeping dynamic bodies still cost Bullet a little each (its island and integration loops).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Layers.h"
#include "engine/scene/Scene.h"

class btCollisionObject;
class btCollisionDispatcher;
struct btBroadphasePair;
struct btDispatcherInfo;

namespace eng {

class Collider;
class RigidBody;

// Whether a query hits trigger volumes.
enum class QueryTriggers { Collide, Ignore };

class PhysicsWorld final : public SceneSystem {
public:
    explicit PhysicsWorld(Scene& scene);
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld() override;

    FrameStage stage() const override { return FrameStage::Physics; }
    void Step() override;

    Scene& scene() const { return *scene_; }

    // Named layers and the collision matrix (see Layers.h).
    Layers& layers() { return layers_; }
    const Layers& layers() const { return layers_; }

    Vec3 gravity() const { return gravity_; }
    void SetGravity(const Vec3& gravity);

    // The nearest collider on a layer of `mask` that the ray from `origin` along `direction`
    // meets within `maxDistance` (capped at 1e5). A ray starting inside a collider does not hit that
    // collider. False, and `hit` untouched, when nothing is hit or the direction is zero.
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask, RaycastHit& hit,
                 QueryTriggers triggers = QueryTriggers::Collide);

    // Brings the world up to date with the scene now (queries and Step do this themselves).
    void SyncTransforms();

    // Counters for tests and benchmarks.
    std::size_t colliderCount() const { return colliders_.size(); }
    std::size_t bodyCount() const { return bodies_.size(); }
    std::size_t dynamicBodyCount() const { return dynamic_.size(); }
    // Bullet objects that are awake (walks every object: for tests and benchmarks only).
    std::size_t awakeObjectCount() const;
    // Collider pairs touching as of the last step.
    std::size_t contactPairCount() const;

private:
    friend class Collider;
    friend class RigidBody;
    struct Impl;
    struct Pair;
    struct DormantPair;
    struct Event;
    struct BodyMotion;
    struct RayQuery;

    // Called by the components' OnEnable / OnDisable, and by their destructors (objectAlive false:
    // the object, its transform included, may be partly destroyed already and is not touched).
    void Register(Collider& c);
    void Unregister(Collider& c, bool objectAlive = true);
    void Register(RigidBody& b);
    void Unregister(RigidBody& b, bool objectAlive = true);
    void MarkDirty(Collider& c);
    void MarkDirty(RigidBody& b);
    void QueueForce(RigidBody& b);
    void QueueRebuild(RigidBody& b);

    void Refresh();
    void TakeChanges();
    void CheckBody(RigidBody& b);
    void CheckCollider(Collider& c);
    void RefreshBody(RigidBody& b);
    void RefreshCollider(Collider& c);
    void RebuildBody(RigidBody& b);
    void RemoveBodyFromBullet(RigidBody& b);
    void RemoveStandalone(Collider& c);
    void AddStandalone(Collider& c);
    void MoveStandalone(Collider& c);
    void TeleportBody(RigidBody& b);
    RigidBody* ResolveBody(const Collider& c) const;
    void ApplyForces();
    void WriteBack();
    void CollectContacts();
    void Dispatch();
    void PurgePairs(Collider& c);
    void SleepPair(const Pair& p);
    void RevivePairs(Collider& c);
    void MarkProcessedPairs();
    static bool ListensForStay(const Collider& c);
    const btCollisionObject* BulletObjectOf(const Collider& c) const;
    // Whether a solid pair without contact points this step is still within kContactOffset; with
    // `contact`, also where (the costly part, only needed for a stay).
    bool StillTouching(const Collider& lo, const Collider& hi, ContactPoint* contact) const;
    void WakePartners(const Collider& c);
    bool Deliverable(const Event& e, bool loSide) const;
    void Deliver(const Event& e, bool loSide);
    void Wake(Collider& c);
    void ParkResting();
    void NoteAdded();
    void RebalanceBroadphase();
    void TestTriggerPair(const btCollisionObject& a, const btCollisionObject& b);
    void Synced(const Collider& c);
    static bool MayPair(const btCollisionObject& a, const btCollisionObject& b, const Layers& layers);
    static Collider* ColliderOf(const btCollisionObject* o, int childIndex);
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);

    Scene* scene_;
    Layers layers_;
    Vec3 gravity_{0.0f, -9.81f, 0.0f};
    std::unique_ptr<Impl> impl_;
    // Every collider in the world with what a change of its transform is compared with.
    struct Watched {
        Collider* collider;
        unsigned long long version;  // the transform version the Bullet pose was taken at
        int layer;                   // the layer the collider was added on
    };
    std::vector<Watched> colliders_;
    // The colliders and bodies on each watched transform (lists linked through nextOnObject_),
    // found by the transform's watch tag; free records are listed in freeObjects_.
    struct OnObject {
        const Transform* transform = nullptr;
        Collider* colliders = nullptr;
        RigidBody* bodies = nullptr;
    };
    OnObject& Watch(Transform& t);
    void Unwatch(OnObject& record, Transform& t, bool objectAlive);
    OnObject* RecordOf(const Transform& t);
    OnObject* RecordToGiveUp(const Transform& t, bool objectAlive);
    template <class T>
    static void Append(T*& head, T& item);
    template <class T>
    static void Unlink(T*& head, T& item);
    std::vector<OnObject> objects_;
    std::vector<std::uint32_t> freeObjects_;
    std::vector<Transform*> changed_;  // scratch: the scene's list of changed transforms
    std::vector<RigidBody*> bodies_;
    std::vector<RigidBody*> dynamic_;
    std::vector<Collider*> dirtyColliders_;
    std::vector<RigidBody*> dirtyBodies_;
    std::vector<RigidBody*> rebuildBodies_;
    std::vector<RigidBody*> forced_;
    std::vector<Collider*> woken_;      // static / kinematic objects woken for the coming step
    std::vector<Collider*> wokenLast_;  // ... and for the last one
    std::vector<RigidBody*> moved_;     // dynamic bodies Bullet moved in this step
    std::vector<Pair> pairs_;           // touching as of the last step, sorted, but for the dormant ones
    std::vector<Pair> revived_;         // dormant pairs woken since the last step, to be merged into pairs_
    std::vector<DormantPair> dormant_;  // slots; free ones listed in freeDormant_
    std::vector<std::uint32_t> freeDormant_;
    static constexpr std::uint32_t kNoDormant = UINT32_MAX;
    std::vector<Pair> current_;         // scratch
    std::vector<Pair> nextPairs_;       // scratch
    std::vector<Event> events_;         // scratch
    std::size_t eventCount_ = 0;
    static constexpr std::size_t kNotDispatching = SIZE_MAX;
    std::size_t dispatching_ = kNotDispatching;  // the event being delivered
    std::uint64_t nextId_ = 1;
    std::uint64_t appliedMatrixVersion_ = 0;
    std::uint64_t stepIndex_ = 1;  // counts steps; stamps what was woken for which step
    std::size_t addedSinceRebalance_ = 0;
    std::uint64_t lastAddStep_ = 0;
    bool stepping_ = false;
};

}  // namespace eng
