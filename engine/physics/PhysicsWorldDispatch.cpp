// Contact dispatch: each event delivered to the components on both sides, checked before every
// call, since callbacks run game code that may destroy anything.
#include "engine/physics/PhysicsWorldInternal.h"
#include "engine/scene/GameObject.h"

namespace eng {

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

}  // namespace eng
