#pragma once
// Quest: an authored collection quest. Its progress lives in the preference store, per item, so it
// survives restarts and failed levels; the quest is locked until it is fulfilled.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace game {

// One requirement (Count needed) or one progress entry (Count collected). Icon: the item's picture,
// filled in requirements at start-up; none in progress entries.
struct CollectItem {
    std::string ID;
    int Count = 0;
    eng::SpritePtr Icon;
};

// Raised after every counted item: the item with its new total in Count, and whether that total has
// reached the requirement.
using QuestDelUpdate = eng::Event<const CollectItem&, bool>;

class Quest {
public:
    std::string ID;
    std::string rewardItemID;
    std::vector<CollectItem> collectItems;
    eng::SpritePtr spIcon;
    eng::SpritePtr spSilhouette;
    QuestDelUpdate OnUpdate;

    // Fills the requirements' icons from the templates of the same name (the last match wins).
    void InitItems(const std::vector<eng::Handle<eng::GameObject>>& items);
    bool IsLocked() const;
    void Unlock();
    // True when _item.Count reaches the requirement for _item.ID, and for an item not asked for.
    bool IsItemComplete(const CollectItem& _item) const;
    // The requirement for _ID, or the first requirement when none matches.
    const CollectItem& GetDataRequire(const std::string& _ID) const;
    CollectItem GetData(const std::string& _ID) const;
    std::vector<CollectItem> GetDataAll() const;
    void AddData(const CollectItem& _collectItem);
};

}  // namespace game
