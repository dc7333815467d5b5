#pragma once
// Liveness tracking for objects that others keep references to across frames.
//
// A tracked object has an Anchor: a small shared record that points back at the object and is
// cleared the moment the object dies (or is being destroyed by the scene). Handles and event
// subscriptions hold the anchor, never the object, so they read empty instead of dangling.
//
// The anchor is made the first time someone asks for it (anchor()): most scene objects, a shelf
// board or a shop item's collider, are never referred to, and carry none.
#include <cstdint>
#include <utility>

namespace eng {

class Tracked;

struct Anchor {
    Tracked* target = nullptr;
    std::uint32_t refs = 0;  // AnchorRefs that hold it
};

// A counted reference to an anchor, like a shared pointer without the atomic counts: the engine
// runs on one thread. The anchor is freed with its last reference.
class AnchorRef {
public:
    AnchorRef() = default;
    explicit AnchorRef(Anchor* a) : a_(a) {
        if (a_) ++a_->refs;
    }
    AnchorRef(const AnchorRef& other) : AnchorRef(other.a_) {}
    AnchorRef(AnchorRef&& other) noexcept : a_(std::exchange(other.a_, nullptr)) {}
    AnchorRef& operator=(const AnchorRef& other) {
        AnchorRef(other).swap(*this);
        return *this;
    }
    AnchorRef& operator=(AnchorRef&& other) noexcept {
        AnchorRef(std::move(other)).swap(*this);
        return *this;
    }
    ~AnchorRef() {
        if (a_ && --a_->refs == 0) delete a_;
    }

    Anchor* get() const { return a_; }
    Anchor* operator->() const { return a_; }
    explicit operator bool() const { return a_ != nullptr; }
    void reset() { AnchorRef().swap(*this); }
    void swap(AnchorRef& other) noexcept { std::swap(a_, other.a_); }
    friend bool operator==(const AnchorRef& a, const AnchorRef& b) { return a.a_ == b.a_; }

private:
    Anchor* a_ = nullptr;
};

class Tracked {
public:
    Tracked() = default;
    // A copy is a new object with its own anchor; nothing that pointed at the original follows it.
    Tracked(const Tracked&) {}
    Tracked& operator=(const Tracked&) { return *this; }

    // The object's anchor, made on first use. Once the object is released (being destroyed), the
    // anchor reads empty, and so does any handle made from it after that.
    const AnchorRef& anchor() const {
        if (!anchor_) anchor_ = AnchorRef(new Anchor{const_cast<Tracked*>(this)});
        return anchor_;
    }
    // The anchor if one was made, else nullptr: no handle or subscription refers to the object then.
    const Anchor* existingAnchor() const { return anchor_.get(); }

protected:
    // Not virtual: a tracked object is never deleted as a Tracked (components have their own
    // virtual destructor), so objects and transforms carry no table pointer for it.
    ~Tracked() {
        if (anchor_) anchor_->target = nullptr;
    }

    // Makes every handle to this object read empty now, before the object is actually freed.
    void ReleaseAnchor() {
        if (anchor_)
            anchor_->target = nullptr;
        else
            anchor_ = Released();
    }

private:
    // One shared empty anchor for every object released before anyone asked for its own.
    static const AnchorRef& Released() {
        static const AnchorRef released(new Anchor{});
        return released;
    }
    mutable AnchorRef anchor_;
};

}  // namespace eng
