/*
 * Tracks a collection quest whose lock flag and item counts are read from the preference store on
 * each query, not held in the object. The requirements stay in collectItems; AddData stores a new
 * total and then tells the OnUpdate subscribers whether it meets them.
 */
#include "game/progression/Quest.h"

#include <algorithm>

#include "game/save/SavedState.h"
#include "game/track/DropItem.h"

namespace game {

void Quest::InitItems(const std::vector<eng::Handle<eng::GameObject>>& items) {
    for (CollectItem& req : collectItems)
        for (const auto& h : items) {
            const eng::GameObject* t = h.get();
            if (!t || t->name() != req.ID) continue;
            if (const DropItem* d = t->GetComponent<DropItem>()) req.Icon = d->icon;
        }
}

bool Quest::IsLocked() const { return SavedState::Store().GetInt(SavedState::QuestStateKey(ID), 0) == 0; }

void Quest::Unlock() { SavedState::Store().SetInt(SavedState::QuestStateKey(ID), 1); }

bool Quest::IsItemComplete(const CollectItem& _item) const {
    for (const CollectItem& req : collectItems)
        if (req.ID == _item.ID) return _item.Count >= req.Count;
    return true;
}

const CollectItem& Quest::GetDataRequire(const std::string& _ID) const {
    for (const CollectItem& req : collectItems)
        if (req.ID == _ID) return req;
    // The fallback relies on the quest having at least one requirement.
    return collectItems.front();
}

CollectItem Quest::GetData(const std::string& _ID) const {
    for (const CollectItem& req : collectItems)
        if (req.ID == _ID) return {_ID, SavedState::Count(SavedState::QuestProgressKey(ID, _ID)), nullptr};
    return {};
}

std::vector<CollectItem> Quest::GetDataAll() const {
    std::vector<CollectItem> out;
    out.reserve(collectItems.size());
    for (const CollectItem& req : collectItems)
        out.push_back({req.ID, SavedState::Count(SavedState::QuestProgressKey(ID, req.ID)), nullptr});
    return out;
}

void Quest::AddData(const CollectItem& _collectItem) {
    eng::PreferenceStore& store = SavedState::Store();
    const std::string key = SavedState::QuestProgressKey(ID, _collectItem.ID);
    // Caps the total without overflowing: the room left is worked out before adding. With
    // kMaxCount - 1 stored and 3 added, min picks kMaxCount - 3 and the total is kMaxCount.
    const int total = std::min(SavedState::Count(key), SavedState::kMaxCount - _collectItem.Count) + _collectItem.Count;
    // Stored before the event is raised, so a subscriber that calls GetData sees the new total.
    store.SetInt(key, total);
    if (OnUpdate.Empty()) return;
    CollectItem counted = _collectItem;
    counted.Count = total;
    OnUpdate.Raise(counted, IsItemComplete(counted));
}

}  // namespace game
