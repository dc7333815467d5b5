/*
 * Holds which quest is being collected for and answers questions about its progress and about the
 * locks of all quests. Awake restores questActive from the stored index, SetActiveQuest changes
 * both together, and CompleteActiveQuest steps along the list. Counts and lock flags are kept
 * through the Quest objects, so AddProgress is forwarded and queries read them afresh.
 */
#include "game/progression/QuestManager.h"

#include <algorithm>

#include "game/save/SavedState.h"

namespace game {

void QuestManager::Awake() {
    instance = this;
    const int index = SavedState::Index(SavedState::kQuestCurrentIndex, static_cast<int>(quests.size()));
    questActive = (index >= 0 && static_cast<std::size_t>(index) < quests.size())
                      ? quests[static_cast<std::size_t>(index)]
                      : nullptr;
    if (itemsDataBase)
        for (const auto& q : quests) q->InitItems(itemsDataBase->items);
}

void QuestManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void QuestManager::SetActiveQuest(int _index) {
    // _index must be a position within quests; CompleteActiveQuest tests that before it calls.
    SavedState::Store().SetInt(SavedState::kQuestCurrentIndex, _index);
    questActive = quests[static_cast<std::size_t>(_index)];
}

void QuestManager::CompleteActiveQuest() {
    if (!questActive) return;
    // Must come before SetActiveQuest, which replaces questActive.
    questActive->Unlock();
    const auto it = std::find(quests.begin(), quests.end(), questActive);
    const auto i = static_cast<std::size_t>(it - quests.begin());
    // With three quests, completing i = 0 moves on to 1, while i = 2 fails 3 < 3 and the last
    // quest stays active. An active quest that is not in the list gives i = size and stays too.
    if (i + 1 < quests.size()) SetActiveQuest(static_cast<int>(i + 1));
}

bool QuestManager::CheckQuestState() const {
    if (!questActive) return false;
    for (const CollectItem& entry : questActive->GetDataAll())
        if (!questActive->IsItemComplete(entry)) return false;
    return true;
}

bool QuestManager::IsItemUnderQuest(const std::string& _itemName) const {
    for (const auto& q : quests)
        if (q->IsLocked() && q->rewardItemID == _itemName) return true;
    return false;
}

bool QuestManager::IsItemUnderCollect(const std::string& _itemName) const {
    if (!questActive) return false;
    // The entries are built from the quest's own requirements, so GetDataRequire finds a real
    // match here, not its fallback.
    for (const CollectItem& entry : questActive->GetDataAll())
        if (entry.ID == _itemName && entry.Count < questActive->GetDataRequire(_itemName).Count) return true;
    return false;
}

int QuestManager::GetLockedQuestCount() const {
    return static_cast<int>(std::count_if(quests.begin(), quests.end(), [](const auto& q) { return q->IsLocked(); }));
}

int QuestManager::GetUnlockedQuestCount() const {
    return static_cast<int>(quests.size()) - GetLockedQuestCount();
}

std::shared_ptr<Quest> QuestManager::GetQuest(const std::string& id) const {
    for (const auto& q : quests)
        if (q->ID == id) return q;
    return nullptr;
}

std::vector<eng::Handle<eng::GameObject>> QuestManager::GetRequireItems() const {
    std::vector<eng::Handle<eng::GameObject>> out;
    if (!questActive || !itemsDataBase) return out;
    // Results follow the order of the requirements; catalogue order only ranks templates that
    // share a name.
    for (const CollectItem& entry : questActive->GetDataAll()) {
        if (questActive->IsItemComplete(entry)) continue;
        for (const auto& h : itemsDataBase->itemsQuest)
            if (h && h->name() == entry.ID) out.push_back(h);
    }
    return out;
}

void QuestManager::AddProgress(const std::string& _name, int _count) {
    if (questActive) questActive->AddData({_name, _count, nullptr});
}

}  // namespace game
