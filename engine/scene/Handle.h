#pragma once
// Handle<T>: the only way to keep a scene object (GameObject, Transform or Component) across frames.
//
// A handle reads empty (get() == nullptr, false in a test) once its object has been destroyed, so
// fields, tween targets, delayed calls and event subscriptions never dangle. Handles are cheap to
// copy. A raw pointer obtained from get() must not outlive the call that obtained it.
//
// Instantiate remaps handles: a handle copied as part of a component that Instantiate copies, and
// pointing into the copied subtree, is redirected to the copy of its target (see Scene.h).
#include <cassert>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Tracked.h"

namespace eng {

class HandleBase {
public:
    HandleBase() = default;
    explicit HandleBase(AnchorRef a) : anchor_(std::move(a)) {}
    HandleBase(const HandleBase& other);
    HandleBase(HandleBase&& other) noexcept;
    HandleBase& operator=(const HandleBase& other);
    HandleBase& operator=(HandleBase&& other) noexcept;
    ~HandleBase();

    bool alive() const { return anchor_ && anchor_->target != nullptr; }
    explicit operator bool() const { return alive(); }
    void Reset() { anchor_.reset(); }
    const Anchor* anchor() const { return anchor_.get(); }

protected:
    Tracked* raw() const { return anchor_ ? anchor_->target : nullptr; }

private:
    friend class CloneContext;
    AnchorRef anchor_;
};

template <class T>
class Handle : public HandleBase {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
    Handle(T* object)          // NOLINT(google-explicit-constructor)
        : HandleBase(object ? object->anchor() : AnchorRef()) {}
    Handle(T& object) : HandleBase(object.anchor()) {}  // NOLINT(google-explicit-constructor)
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Handle(const Handle<U>& other) : HandleBase(other) {}  // NOLINT(google-explicit-constructor)

    T* get() const { return static_cast<T*>(raw()); }
    T* operator->() const {
        T* p = get();
        assert(p && "dereferencing an empty handle");
        return p;
    }
    T& operator*() const { return *operator->(); }

    friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }
    friend bool operator==(const Handle& a, const T* b) { return a.get() == b; }
};

// Records the handles copied while Instantiate copies a subtree, so they can be remapped after.
class CloneContext {
public:
    CloneContext();
    ~CloneContext();
    CloneContext(const CloneContext&) = delete;
    CloneContext& operator=(const CloneContext&) = delete;

    static CloneContext* Active() { return active_; }
    void Record(HandleBase* h) { copied_.push_back(h); }
    // A recorded handle that dies before the remap (a temporary) is forgotten.
    void Forget(HandleBase* h) {
        for (auto i = copied_.size(); i-- > 0;)
            if (copied_[i] == h) {
                copied_[i] = copied_.back();
                copied_.pop_back();
                return;
            }
    }
    // Points every recorded handle whose target has an entry in `map` (old anchor -> new anchor) at
    // the new object.
    template <class Map>
    void Remap(const Map& map) {
        for (HandleBase* h : copied_) {
            if (!h->anchor_) continue;
            auto it = map.find(h->anchor_.get());
            if (it != map.end()) h->anchor_ = it->second;
        }
    }

private:
    static inline CloneContext* active_ = nullptr;
    CloneContext* previous_ = nullptr;
    std::vector<HandleBase*> copied_;
};

inline HandleBase::HandleBase(const HandleBase& other) : anchor_(other.anchor_) {
    if (CloneContext* c = CloneContext::Active()) c->Record(this);
}
inline HandleBase::HandleBase(HandleBase&& other) noexcept : anchor_(std::move(other.anchor_)) {
    if (CloneContext* c = CloneContext::Active()) c->Record(this);
}
inline HandleBase& HandleBase::operator=(const HandleBase& other) {
    anchor_ = other.anchor_;
    if (CloneContext* c = CloneContext::Active()) c->Record(this);
    return *this;
}
inline HandleBase& HandleBase::operator=(HandleBase&& other) noexcept {
    anchor_ = std::move(other.anchor_);
    if (CloneContext* c = CloneContext::Active()) c->Record(this);
    return *this;
}
inline HandleBase::~HandleBase() {
    if (CloneContext* c = CloneContext::Active()) c->Forget(this);
}

inline CloneContext::CloneContext() : previous_(active_) { active_ = this; }
inline CloneContext::~CloneContext() { active_ = previous_; }

}  // namespace eng
