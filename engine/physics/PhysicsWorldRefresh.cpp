// The refresh: Bullet brought up to date with the scene (colliders and bodies that entered, changed
// a flag, a size or a layer are rebuilt; those whose transforms changed are moved).
#include <algorithm>

#include "engine/physics/PhysicsWorldInternal.h"
#include "engine/scene/GameObject.h"

namespace eng {

namespace {

Mat4 Trs(const Transform& t) {
    return glm::translate(Mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
           glm::scale(Mat4(1.0f), t.localScale());
}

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

RigidBody* PhysicsWorld::ResolveBody(const Collider& c) const {
    for (const GameObject* g = &c.gameObject(); g; g = g->parent()) {
        for (std::size_t i = 0; i < g->componentCount(); ++i) {
            auto* b = dynamic_cast<RigidBody*>(&g->component(i));
            if (b && b->world_ == this) return b;
        }
    }
    return nullptr;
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

}  // namespace eng
