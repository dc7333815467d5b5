#pragma once
// Liveness tracking for objects that others keep references to across frames.
//
// A tracked object has an Anchor: a small shared record that points back at the object and is
// cleared the moment the object dies (or is being destroyed by the scene). Handles and event
// subscriptions hold the anchor, never the object, so they read empty instead of dangling.
//
// The anchor is made the first time someone asks for it (anchor()): most scene objects, a shelf
// board or a shop item's collider, are never referred to, and carry none.
#include <memory>

namespace eng {

class Tracked;

struct Anchor {
    Tracked* target = nullptr;
};

class Tracked {
public:
    Tracked() = default;
    // A copy is a new object with its own anchor; nothing that pointed at the original follows it.
    Tracked(const Tracked&) {}
    Tracked& operator=(const Tracked&) { return *this; }
    virtual ~Tracked() {
        if (anchor_) anchor_->target = nullptr;
    }

    // The object's anchor, made on first use. Once the object is released (being destroyed), the
    // anchor reads empty, and so does any handle made from it after that.
    const std::shared_ptr<Anchor>& anchor() const {
        if (!anchor_) anchor_ = std::make_shared<Anchor>(Anchor{const_cast<Tracked*>(this)});
        return anchor_;
    }
    // The anchor if one was made, else nullptr: no handle or subscription refers to the object then.
    const Anchor* existingAnchor() const { return anchor_.get(); }

protected:
    // Makes every handle to this object read empty now, before the object is actually freed.
    void ReleaseAnchor() {
        if (anchor_)
            anchor_->target = nullptr;
        else
            anchor_ = Released();
    }

private:
    // One shared empty anchor for every object released before anyone asked for its own.
    static const std::shared_ptr<Anchor>& Released() {
        static const std::shared_ptr<Anchor> released = std::make_shared<Anchor>();
        return released;
    }
    mutable std::shared_ptr<Anchor> anchor_;
};

}  // namespace eng
