#pragma once
// QuestManager: the collection quests in their order of play and the active one. Quests are authored
// assets shared with the screens (which subscribe to the active quest's OnUpdate).
//
// With no quest authored every quest count is 0, so nothing on the road of a level asks for items.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "game/progression/Quest.h"
#include "game/track/ItemsDB.h"

namespace game {

class QuestManager : public eng::Component {
public:
    static inline QuestManager* instance = nullptr;

    std::vector<std::shared_ptr<Quest>> quests;   // authored, in order of play
    std::shared_ptr<const ItemsDB> itemsDataBase; // authored, the run controller's catalogue
    std::shared_ptr<Quest> questActive;

    // Reads the active index (default 0) and fills every quest's icons from the catalogue.
    void Awake() override;
    void OnDestroy() override;

    void SetActiveQuest(int _index);
    // Unlocks the active quest and moves to the next one; the last quest stays active.
    void CompleteActiveQuest();
    // Every item of the active quest collected (true for a quest without requirements).
    bool CheckQuestState() const;
    // The item is the reward of a locked quest.
    bool IsItemUnderQuest(const std::string& _itemName) const;
    // The active quest still needs the item (its own lock state is not tested).
    bool IsItemUnderCollect(const std::string& _itemName) const;
    int GetLockedQuestCount() const;
    int GetUnlockedQuestCount() const;
    std::shared_ptr<Quest> GetQuest(const std::string& id) const;
    std::shared_ptr<Quest> GetActiveQuest() const { return questActive; }
    std::vector<std::shared_ptr<Quest>> GetAllQuests() const { return quests; }
    // Templates of itemsQuest for every item the active quest still needs, in catalogue order.
    std::vector<eng::Handle<eng::GameObject>> GetRequireItems() const;
    void AddProgress(const std::string& _name, int _count);
};

}  // namespace game
