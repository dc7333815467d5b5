#pragma once
// ItemContainer: one row of item slots on a stand. A fill lines the stretch of shelf from the
// container's position along +z (sizeGizmo long) with copies of its item templates, parented under
// `content`, and the container carries one price tag (transPrice with children "text" and "sprite").
//
// Fill rule: each copy of depth d (its DropItem sizeGizmo.z) is centred d/2 after the running point,
// which then moves on by d + offset; the fill goes on while used + d/2 < sizeGizmo, so at least one
// item is placed whenever sizeGizmo > 0 and the last may reach past the end by half its depth.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "game/track/Stand.h"

namespace game {

// How a fill picks the entry for each next place, stored as a 32-bit integer.
enum class SortingType : std::int32_t { single = 0, random = 1, sequental = 2, group = 3 };

class ItemContainer : public eng::Component {
public:
    // Authored.
    SortingType sortType = SortingType::single;
    int count = 3;  // group kind: copies of each entry before the next; at least 1
    std::vector<eng::Handle<eng::GameObject>> prefabs;
    eng::Handle<eng::Transform> transPrice;
    float offsetPrice = 0.0f;
    eng::Rgba colorGizmo{1.0f, 0.0f, 0.0f, 1.0f};
    float sizeGizmo = 1.0f;  // length along +z, world units
    float offset = 0.0f;     // gap between consecutive items
    eng::Handle<eng::Transform> content;

    eng::Vec3 rHit_Snap{0.0f};  // point of the last settling ray hit
    std::uint32_t lmSnap = 0;   // layers the settling rays test
    int cycleIndex = 0;
    int groupIndex = 0;

    // Refill from the catalogue: the shuffled candidates for the stand kind and price window become
    // `prefabs`; a single fill shows the first entry's price and the wanted items' quest markers.
    void Generate(SortingType _sortType, StandType _standType, int priceMin, int priceMax,
                  const std::vector<std::string>& excludeNames);
    // Refill from the current prefabs with the current sortType.
    void Generate();
    // Destroys every item copy now (not at the end of the frame).
    void Clear();
    // Shows the price tag with the first entry's price, coloured by its price band.
    void UpdatePrice();
    // Settles every item onto the surface below it (rays against the "Active" layer).
    void SnapDownItems();
    // Settles the container onto the surface below it (rays against the "Default" layer).
    void SnapDown();
    // Puts one item the active quest still needs in place of as many items as its depth takes.
    void GenerateQuestItem(bool _snap);
    int GetSumPrice() const;
    // Knocks every item off with four times the normal push.
    void DropAll();

    int GetIndexRandom(int indexLast) const;
    int GetIndexSequental(int indexLast) const;
    // -1 ends the fill.
    int GetIndexGroup();

private:
    // Casts down from `from` against lmSnap; on a hit stores it in rHit_Snap.
    bool CastDown(const eng::Vec3& from);
};

}  // namespace game
