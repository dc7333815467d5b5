#pragma once
// Transform: position, rotation and scale of a GameObject, local to its parent, with world values
// derived on demand (cached; a change marks the subtree dirty). Every GameObject has exactly one,
// owned by the object itself; keep a Handle<Transform> to hold on to it.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Tracked.h"

namespace eng {

class GameObject;

class Transform final : public Tracked {
public:
    explicit Transform(GameObject& owner) : go_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *go_; }

    // Hierarchy (forwarded to the GameObject, which owns its children).
    Transform* parent() const;
    std::size_t childCount() const;
    Transform& GetChild(std::size_t index) const;
    // Direct child by name, or nullptr.
    Transform* Find(std::string_view name) const;
    // Re-parents the object (nullptr: a root of the scene). With worldPositionStays the world pose
    // is kept; otherwise the local pose is kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    bool IsChildOf(const Transform& ancestor) const;
    std::size_t GetSiblingIndex() const;

    // Local pose.
    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& r);
    void SetLocalScale(const Vec3& s);
    Vec3 localEulerAngles() const { return ToEulerDegrees(localRotation_); }
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(EulerDegrees(degrees)); }
    void SetLocalPositionAndRotation(const Vec3& p, const Quat& r);

    // World pose.
    Vec3 position() const;
    Quat rotation() const;
    // Approximate world scale (exact without skew), like a "lossy" scale.
    Vec3 lossyScale() const;
    Vec3 eulerAngles() const { return ToEulerDegrees(rotation()); }
    void SetPosition(const Vec3& world);
    void SetRotation(const Quat& world);
    void SetEulerAngles(const Vec3& degrees) { SetRotation(EulerDegrees(degrees)); }
    void SetPositionAndRotation(const Vec3& p, const Quat& r);

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }

    void Translate(const Vec3& delta, bool worldSpace = false);
    // Rotates by Euler degrees, in local space (the default) or world space.
    void Rotate(const Vec3& eulerDegrees, bool worldSpace = false);
    void LookAt(const Vec3& worldTarget, const Vec3& worldUp = Vec3(0, 1, 0));

    // Changes whenever the world pose may have changed since this was last read: lets systems
    // (physics, rendering) notice a moved object without polling its matrix. It does not count every
    // change: a subtree whose world values nobody read since an ancestor moved is not walked again
    // when that ancestor (or another) moves again (see MarkDirty in Transform.cpp).
    unsigned long long version() const {
        if (dirty_ && !versionRead_) NoteVersionRead();
        return version_;
    }

    // Watching, for systems that follow objects (physics): a watched transform goes onto its
    // scene's list of changed transforms (Scene::TakeChangedTransforms), once until that list is
    // taken, whenever its pose changes, an ancestor's pose changes, it is re-parented, or its
    // object's layer changes. Counted: each Watch() is undone by one Unwatch(). An unwatched
    // transform pays one test per change.
    void Watch() {
        if (watchers_++ == 0) CountWatched(1);
    }
    void Unwatch() {
        assert(watchers_ > 0 && "Unwatch without Watch");
        if (--watchers_ == 0) CountWatched(-1);
    }
    bool watched() const { return watchers_ != 0; }
    // A number the watching system keeps on the transform for itself (the index of its record of
    // the object), so that it finds that record from the list of changed transforms at once. The
    // scene never reads it; a scene has one watching system (see Scene::TakeChangedTransforms).
    std::uint32_t watchTag() const { return watchTag_; }
    void SetWatchTag(std::uint32_t tag) { watchTag_ = tag; }

private:
    friend class GameObject;
    friend class Scene;
    static constexpr std::uint32_t kNotListed = UINT32_MAX;
    void MarkDirty();
    void NoteVersionRead() const;
    // Adds `delta` to the count of watched transforms below this one and its ancestors.
    void CountWatched(int delta);
    void NoteChanged() {
        if (watchers_ != 0 && changedSlot_ == kNotListed) ListChanged();
    }
    void ListChanged();
    void CopyLocalFrom(const Transform& other);

    GameObject* go_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    void Refresh() const;  // recomputes the cached world values when dirty

    mutable Mat4 world_{1.0f};
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable Vec3 worldScale_{1, 1, 1};
    // Dirty: the world values above are stale. A dirty transform's descendants are all dirty (a
    // transform is refreshed only after its parent), which lets MarkDirty stop early.
    mutable bool dirty_ = true;
    // version() was read since the last MarkDirty, while dirty (set on the dirty ancestors too).
    mutable bool versionRead_ = false;
    unsigned long long version_ = 0;
    std::uint32_t watchers_ = 0;
    // Watched transforms in this subtree, this one included (a subtree moved by SetParent takes its
    // count along; one destroyed while watched may leave its old ancestors counting too many, which
    // only costs walks).
    std::uint32_t watchedBelow_ = 0;
    std::uint32_t watchTag_ = 0;
    std::uint32_t changedSlot_ = kNotListed;  // index in the scene's list of changed transforms
};

}  // namespace eng
