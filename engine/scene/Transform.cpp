#include "engine/scene/Transform.h"

#include <cassert>
#include <cstring>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace eng {

Transform* Transform::parent() const { return go_->parent() ? &go_->parent()->transform() : nullptr; }
std::size_t Transform::childCount() const { return go_->childCount(); }
Transform& Transform::GetChild(std::size_t index) const { return go_->child(index).transform(); }
Transform* Transform::Find(std::string_view name) const {
    GameObject* g = go_->FindChild(name);
    return g ? &g->transform() : nullptr;
}
bool Transform::IsChildOf(const Transform& ancestor) const {
    return go_ == ancestor.go_ || go_->IsDescendantOf(*ancestor.go_);
}
std::size_t Transform::GetSiblingIndex() const { return go_->siblingIndex(); }

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* target = newParent ? &newParent->gameObject() : nullptr;
    if (target == go_->parent()) return;
    assert(!target || (target != go_ && !target->IsDescendantOf(*go_)));
    const Vec3 p = position();
    const Quat r = rotation();
    const Vec3 s = lossyScale();
    Scene& scene = go_->scene();
    const auto watched = static_cast<int>(watchedBelow_);
    if (watched != 0 && go_->parent()) go_->parent()->transform().CountWatched(-watched);
    auto owned = scene.Detach(*go_);
    scene.Reattach(std::move(owned), target, target ? target->childCount() : scene.rootCount());
    if (watched != 0 && target) target->transform().CountWatched(watched);
    if (worldPositionStays) {
        const Vec3 parentScale = target ? target->transform().lossyScale() : Vec3(1.0f);
        localScale_ = Vec3(parentScale.x != 0.0f ? s.x / parentScale.x : s.x,
                           parentScale.y != 0.0f ? s.y / parentScale.y : s.y,
                           parentScale.z != 0.0f ? s.z / parentScale.z : s.z);
        SetPositionAndRotation(p, r);
    } else {
        MarkDirty();
    }
    go_->RefreshActive();
}

// Every change of a pose comes here, and marks the subtree below. A child that is dirty already
// has its whole subtree dirty; when nobody watches anything in it and nobody read its version
// since it was marked, marking it again would tell nobody anything new, so the walk stops there.
// (A skeleton's bones are set many times a frame: each set walks only what was read since.)
void Transform::MarkDirty() {
    dirty_ = true;
    versionRead_ = false;
    ++version_;
    NoteChanged();
    for (std::size_t i = 0; i < go_->childCount(); ++i) {
        Transform& child = go_->child(i).transform();
        if (child.dirty_ && !child.versionRead_ && child.watchedBelow_ == 0) continue;
        child.MarkDirty();
    }
}

void Transform::NoteVersionRead() const {
    // The dirty ancestors form an unbroken chain upwards (see dirty_): flag it up to its first clean
    // or already flagged link, so that no walk from above skips this transform.
    for (const Transform* t = this; t && t->dirty_ && !t->versionRead_; t = t->parent())
        t->versionRead_ = true;
}

void Transform::CountWatched(int delta) {
    for (Transform* t = this; t; t = t->parent())
        t->watchedBelow_ = static_cast<std::uint32_t>(static_cast<int>(t->watchedBelow_) + delta);
}

void Transform::ListChanged() {
    auto& list = go_->scene().changed_;
    changedSlot_ = static_cast<std::uint32_t>(list.size());
    list.push_back(this);
}

void Transform::SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quat& r) {
    localRotation_ = glm::normalize(r);
    MarkDirty();
}
void Transform::SetLocalScale(const Vec3& s) {
    localScale_ = s;
    MarkDirty();
}
void Transform::SetLocalPositionAndRotation(const Vec3& p, const Quat& r) {
    localPosition_ = p;
    localRotation_ = glm::normalize(r);
    MarkDirty();
}

void Transform::Refresh() const {
    // translate(p) * mat4_cast(r) * scale(s), written out: the same values as the three products
    // give (theirs only add zeros and multiply by one), for a fraction of the work.
    const glm::mat3 r = glm::mat3_cast(localRotation_);
    Mat4 local;
    local[0] = Vec4(r[0] * localScale_.x, 0.0f);
    local[1] = Vec4(r[1] * localScale_.y, 0.0f);
    local[2] = Vec4(r[2] * localScale_.z, 0.0f);
    local[3] = Vec4(localPosition_, 1.0f);
    if (const Transform* p = parent()) {
        world_ = p->localToWorldMatrix() * local;  // refreshes the parent first
        worldRotation_ = glm::normalize(p->worldRotation_ * localRotation_);
        worldScale_ = p->worldScale_ * localScale_;
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    dirty_ = false;
}

const Mat4& Transform::localToWorldMatrix() const {
    if (dirty_) Refresh();
    return world_;
}

Vec3 Transform::position() const { return Vec3(localToWorldMatrix()[3]); }

Quat Transform::rotation() const {
    if (dirty_) Refresh();
    return worldRotation_;
}

Vec3 Transform::lossyScale() const {
    if (dirty_) Refresh();
    return worldScale_;
}

namespace {

// glm::inverse of a world matrix, remembered for the last matrix asked about: siblings are often set
// in world space one after another under the same resting parent (physics writing back the bodies
// of one shelf). The memo is keyed on the matrix's bits, so it never answers for another matrix.
const Mat4& InverseOf(const Mat4& m) {
    static Mat4 key(0.0f);
    static Mat4 inverse(0.0f);
    static bool valid = false;
    if (!valid || std::memcmp(&key, &m, sizeof(Mat4)) != 0) {
        key = m;
        inverse = glm::inverse(m);
        valid = true;
    }
    return inverse;
}

}  // namespace

void Transform::SetPosition(const Vec3& world) {
    const Transform* p = parent();
    localPosition_ = p ? Vec3(InverseOf(p->localToWorldMatrix()) * Vec4(world, 1.0f)) : world;
    MarkDirty();
}

void Transform::SetRotation(const Quat& world) {
    const Transform* p = parent();
    localRotation_ = glm::normalize(p ? glm::inverse(p->rotation()) * world : world);
    MarkDirty();
}

void Transform::SetPositionAndRotation(const Vec3& pos, const Quat& rot) {
    const Transform* p = parent();
    if (p) {
        localPosition_ = Vec3(InverseOf(p->localToWorldMatrix()) * Vec4(pos, 1.0f));
        localRotation_ = glm::normalize(glm::inverse(p->rotation()) * rot);
    } else {
        localPosition_ = pos;
        localRotation_ = glm::normalize(rot);
    }
    MarkDirty();
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    return Vec3(localToWorldMatrix() * Vec4(local, 1.0f));
}
Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return Vec3(glm::inverse(localToWorldMatrix()) * Vec4(world, 1.0f));
}

void Transform::Translate(const Vec3& delta, bool worldSpace) {
    if (worldSpace)
        SetPosition(position() + delta);
    else
        SetPosition(position() + TransformDirection(delta));
}

void Transform::Rotate(const Vec3& eulerDegrees, bool worldSpace) {
    const Quat q = EulerDegrees(eulerDegrees);
    if (worldSpace)
        SetRotation(q * rotation());
    else
        SetLocalRotation(localRotation_ * q);
}

void Transform::LookAt(const Vec3& worldTarget, const Vec3& worldUp) {
    const Vec3 dir = worldTarget - position();
    if (glm::length(dir) < 1e-6f) return;
    // glm::quatLookAt looks down -z; our forward is +z.
    SetRotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

void Transform::CopyLocalFrom(const Transform& other) {
    localPosition_ = other.localPosition_;
    localRotation_ = other.localRotation_;
    localScale_ = other.localScale_;
    MarkDirty();
}

}  // namespace eng
