#pragma once
// Liveness tracking for objects that others keep references to across frames.
//
// Every tracked object owns an Anchor: a small shared record that points back at the object and is
// cleared the moment the object dies (or is being destroyed by the scene). Handles and event
// subscriptions hold the anchor, never the object, so they read empty instead of dangling.
#include <memory>

namespace eng {

class Tracked;

struct Anchor {
    Tracked* target = nullptr;
};

class Tracked {
public:
    Tracked() : anchor_(std::make_shared<Anchor>(Anchor{this})) {}
    // A copy is a new object with its own anchor; nothing that pointed at the original follows it.
    Tracked(const Tracked&) : Tracked() {}
    Tracked& operator=(const Tracked&) { return *this; }
    virtual ~Tracked() { anchor_->target = nullptr; }

    const std::shared_ptr<Anchor>& anchor() const { return anchor_; }

protected:
    // Makes every handle to this object read empty now, before the object is actually freed.
    void ReleaseAnchor() { anchor_->target = nullptr; }

private:
    std::shared_ptr<Anchor> anchor_;
};

}  // namespace eng
