// Contact collection: the pairs Bullet found touching in a step, merged with the last step's into
// enter, stay and exit events.
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>

#include "engine/physics/PhysicsWorldInternal.h"
#include "engine/physics/ShapeQueries.h"
#include "engine/scene/GameObject.h"

namespace eng {

namespace {

// A solid contact lasts until the two shapes are this far apart (as Bullet's narrow phase sees
// them, with rounded edges: see shapes::CompareDistance). Bullet's box-box test reports nothing
// the moment two boxes separate by a hair, which a resting box does now and then; without this
// margin it would leave and land again every second or so.
constexpr float kContactOffset = 0.01f;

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

}  // namespace eng
