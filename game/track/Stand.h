#pragma once
// Stand: one shelf unit of the track, on the root of a copy of a stand template.
//
// What a stand template carries (the builder, the hand and the choosers rely on it): this component
// on the root (the root's world position is the stand's start); the children "items" (every direct
// child an ItemContainer, in order), "pointEnd" (further along +z: where the next piece begins) and
// "content"; on curved stands the child "curve" with a BezierPath from the start to the end whose y
// is the shelf height; a direct child with a trigger tagged "Zone"; the child "TriggerEnd" holding
// the "Respawn" volume that asks for the next section.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/path/BezierPath.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"

namespace game {

class ItemContainer;

// The stand kind, stored as a 32-bit integer.
enum class StandType : std::int32_t { linear = 0, curve = 1, pyramid = 2 };

class Stand : public eng::Component {
public:
    // Authored.
    std::string ID;                        // matched against other stands' allowedID
    std::vector<std::string> allowedID;    // curved-stand IDs that may follow this stand; empty: any
    std::vector<std::string> excludeItems; // catalogue item names never placed on this stand
    StandType standType = StandType::linear;
    int difficulty = 1;                    // 1..100
    float weight = 1.0f;                   // 0..1, relative chance among the eligible templates

    // Looked up at creation.
    eng::Handle<eng::Transform> pointEnd;
    eng::Handle<eng::Transform> content;
    eng::Handle<eng::Transform> items;
    eng::Handle<eng::BezierPath> bCurve;   // curved stands only
    bool itemsGenerated = false;

    void Awake() override;

    // Fills every container from the catalogue with the single kind; settles items on curved stands.
    void GenerateItems(int minPrice, int maxPrice);
    // One wanted quest item in place of some items (first and last container when there are several).
    void GenerateQuestItems();
    // Price tags from the items authored in the containers (pyramid stands).
    void UpdatePrices();
    // Knocks every item off with four times the push; only once the stand has been generated.
    void DropAllItems();
    void RemoveObstacle() {}

    // World position of "pointEnd".
    eng::Vec3 GetSpawnPoint() const;
    // World point at fraction `percent` of the curve (curved stands only).
    eng::Vec3 GetCurvePoint(float percent) const;
    // The curve point for a world position: only its z counts, as a fraction between the root's z and
    // "pointEnd"'s z, not clamped (the path's own rule gives its ends outside).
    eng::Vec3 GetCurvePoint(const eng::Vec3& targetPos) const;
    int GetSumPrice() const;

    int GetDifficulty() const { return difficulty; }
    float GetWeight() const { return weight; }
    StandType Get_Type() const { return standType; }
    const std::string& GetID() const { return ID; }
    const std::vector<std::string>& GetAllowedID() const { return allowedID; }
    bool Is_ID_Allowed(const std::string& _id) const;

private:
    std::vector<ItemContainer*> Containers() const;
};

}  // namespace game
