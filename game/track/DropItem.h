#pragma once
// DropItem: a shop item on a shelf, on the root of a copy of an item template.
//
// What every item template carries: on its root a kinematic rigid body (the item rests on the shelf
// without physics); a trigger collider tagged "Item" on the root or a child (the hand finds items by
// that tag); the first collider found on the root or, failing that, on its children is the one that
// turns solid when the item is knocked off. A template with exactly two children has its quest
// marker as the second child.
//
// States: on the shelf (dropped and used false) -> knocked off (dropped) -> landed (used). Drop on a
// knocked-off item and a second landing change nothing. Landing is the first contact with a solid
// body tagged "Finish" (the floor); it spends the price only while the run is in play.
//
// A knocked-off item watches whether any camera sees it: once it has landed and is out of every
// camera's view it is frozen where it lies (the track only moves on, so nobody sees it again, and a
// resting item costs the physics nothing). The watch lasts only while it can still matter, from the
// drop until the item is frozen (for whatever reason: a knocked-off item is knocked off once, so
// nothing makes a frozen one move again), and not while the item's object is inactive (its shelf
// left behind); a knocked-off item that is not frozen and becomes active again watches again.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"

namespace game {

class DropItem : public eng::Component {
public:
    // Authored.
    int price = 0;
    eng::Rgba color;                        // colour of the money text where it lands
    eng::SpritePtr icon;                   // picture in the quest displays
    bool collectable = false;               // counts for quests and collections
    float dropForceMin = 0.0f;              // push strength range
    float dropForceMax = 0.0f;
    float weight = 1.0f;                    // 0..1; returned by GetWeight only
    eng::Rgba colorGizmo{0.0f, 0.0f, 1.0f, 1.0f};
    eng::Vec3 sizeGizmo{1.0f, 1.0f, 1.0f};  // the item's box; z is its depth along the shelf

    bool used = false;     // landed
    bool dropped = false;  // knocked off

    // Knocks the item off once: its collider turns solid, its body dynamic, and two continuous
    // pushes act on it: towards -x with r1 * forceMultiplier, towards +z with r2 (r1, r2 independent
    // uniform draws in [dropForceMin, dropForceMax], in that order).
    void Drop(float forceMultiplier);
    // The body stops moving under physics (kinematic again), for good.
    void Freeze();

    bool IsCollectable() const { return collectable; }
    eng::Vec3 GetGizmoSize() const { return sizeGizmo; }
    int GetPrice() const { return price; }
    const eng::SpritePtr& GetIcon() const { return icon; }
    float GetWeight() const { return weight; }

    // Landing: each solid contact that begins is checked; only the first with a body tagged "Finish"
    // counts, and it spends the price only while the run is in play.
    void OnCollisionEnter(const eng::Collision& collision) override;
    // The landing check for a contact with a collider of that tag.
    void OnContactBegin(const std::string& otherTag);

    void OnEnable() override;
    void OnDisable() override;
    void OnBecameInvisible() override;
    void OnBecameVisible() override;

private:
    bool unseen_ = false;  // knocked off and out of every camera's view
    bool frozen_ = false;  // Freeze ran since the drop
};

}  // namespace game
