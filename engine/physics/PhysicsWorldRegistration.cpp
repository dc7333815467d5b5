// Colliders and bodies entering and leaving the world, the records of the transforms it watches,
// and the queues of what the next refresh rebuilds.
#include <cassert>

#include "engine/physics/PhysicsWorldInternal.h"
#include "engine/scene/GameObject.h"

namespace eng {

// The lists of an object's colliders and of its bodies, linked through nextOnObject_.
template <class T>
void PhysicsWorld::Append(T*& head, T& item) {
    T** link = &head;
    while (*link) link = &(*link)->nextOnObject_;
    *link = &item;
    item.nextOnObject_ = nullptr;
}

template <class T>
void PhysicsWorld::Unlink(T*& head, T& item) {
    for (T** link = &head; *link; link = &(*link)->nextOnObject_)
        if (*link == &item) {
            *link = item.nextOnObject_;
            break;
        }
    item.nextOnObject_ = nullptr;
}

void PhysicsWorld::Register(Collider& c) {
    assert(!c.world_);
    c.world_ = this;
    c.id_ = nextId_++;
    c.slot_ = static_cast<std::uint32_t>(colliders_.size());
    colliders_.push_back({&c, 0, -1});
    Transform& t = c.transform();
    c.watching_ = &t;
    Append(Watch(t).colliders, c);  // an object's colliders keep their order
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
    Unlink(record->colliders, c);
    Unwatch(*record, *c.watching_, objectAlive);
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
    Append(Watch(t).bodies, b);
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
    Unlink(record->bodies, b);
    Unwatch(*record, *b.watching_, objectAlive);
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
    const std::uint32_t slot = TakeSlot(objects_, freeObjects_);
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

}  // namespace eng
