/*
 * Finds the parts of a stand by child name and passes work on to the item containers under
 * "items". The container list is gathered anew on each call, so containers added or removed later
 * are taken into account. Curve queries turn a world z into a fraction between the root and
 * "pointEnd" and ask the path for that point.
 */
#include "game/track/Stand.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "game/contract/SceneNames.h"
#include "game/track/ItemContainer.h"

namespace game {

void Stand::Awake() {
    eng::Transform& t = transform();
    content = t.Find(names::stand::kContent);
    items = t.Find(names::stand::kItems);
    pointEnd = t.Find(names::stand::kPointEnd);
    if (standType == StandType::curve) {
        eng::Transform* c = t.Find(names::stand::kCurve);
        bCurve = c ? c->gameObject().GetComponent<eng::BezierPath>() : nullptr;
    }
}

std::vector<ItemContainer*> Stand::Containers() const {
    std::vector<ItemContainer*> out;
    // Without an "items" child the list is empty, which turns the fills, drops and sums into
    // no-ops. Children lacking an ItemContainer are passed over.
    eng::Transform* parent = items.get();
    if (!parent) return out;
    for (std::size_t i = 0; i < parent->childCount(); ++i)
        if (auto* c = parent->GetChild(i).gameObject().GetComponent<ItemContainer>()) out.push_back(c);
    return out;
}

void Stand::GenerateItems(int minPrice, int maxPrice) {
    // Covers a call made before Awake has looked the child up.
    if (!items) items = transform().Find(names::stand::kItems);
    // Containers are collected first: a fill adds item copies under each container, not under "items".
    for (ItemContainer* c : Containers()) {
        c->Generate(SortingType::single, standType, minPrice, maxPrice, excludeItems);
        if (standType == StandType::curve) c->SnapDownItems();
    }
    // Set even when there are no containers; DropAllItems does nothing until then.
    itemsGenerated = true;
}

void Stand::GenerateQuestItems() {
    if (standType == StandType::pyramid) return;
    const std::vector<ItemContainer*> cs = Containers();
    // A lone container gets one quest item, settled on its surface when the stand is curved. With
    // two or more, the first and last get one each, unsettled.
    if (cs.size() == 1) {
        cs.front()->GenerateQuestItem(standType == StandType::curve);
    } else if (cs.size() >= 2) {
        cs.front()->GenerateQuestItem(false);
        cs.back()->GenerateQuestItem(false);
    }
}

void Stand::UpdatePrices() {
    for (ItemContainer* c : Containers()) c->UpdatePrice();
}

void Stand::DropAllItems() {
    if (!itemsGenerated) return;
    for (ItemContainer* c : Containers()) c->DropAll();
}

eng::Vec3 Stand::GetSpawnPoint() const { return pointEnd ? pointEnd->position() : transform().position(); }

eng::Vec3 Stand::GetCurvePoint(float percent) const {
    return bCurve ? bCurve->PointAt(percent) : transform().position();
}

eng::Vec3 Stand::GetCurvePoint(const eng::Vec3& targetPos) const {
    const float z0 = transform().position().z;
    const float z1 = GetSpawnPoint().z;
    // With the root at z 10 and the end at z 14, a target at z 11 gives 0.25. The two z values
    // must differ.
    const float t = (targetPos.z - z0) / (z1 - z0);
    return GetCurvePoint(t);
}

int Stand::GetSumPrice() const {
    int sum = 0;
    for (ItemContainer* c : Containers()) sum += c->GetSumPrice();
    return sum;
}

bool Stand::Is_ID_Allowed(const std::string& _id) const {
    // Plain membership, so an empty list matches nothing here, whereas LevelManager::GetStandCurve
    // takes an empty list as no restriction.
    return std::find(allowedID.begin(), allowedID.end(), _id) != allowedID.end();
}

}  // namespace game
