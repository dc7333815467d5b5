// The sleeping-pair cache: a contact of two resting standalone colliders (an item on its shelf)
// leaves the per-step pair list and sleeps in the lists of both colliders until either side wakes,
// is rebuilt or leaves; then it is revived and judged again in the next step.
#include <algorithm>
#include <iterator>

#include "engine/physics/PhysicsWorldInternal.h"

namespace eng {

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
    const std::uint32_t slot = TakeSlot(dormant_, freeDormant_);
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

}  // namespace eng
