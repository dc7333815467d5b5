#pragma once
// The progression scene for the quest tests, with a record of the quests' update events and shelf
// rows of copies of one item.
#include <string>
#include <vector>

#include "ProgressionFixture.h"

namespace gametest {

class QuestFixture : public ProgressionFixture {
protected:
    struct Update {
        std::string id;
        int count;
        bool complete;
        bool operator==(const Update&) const = default;
    };
    std::vector<Update> updates;

    void Listen(game::Quest& q) {
        q.OnUpdate.Subscribe([this](const game::CollectItem& item, bool complete) {
            updates.push_back({item.ID, item.Count, complete});
        });
    }
    // Copies of `item` on a fresh single-kind shelf row.
    std::vector<GameObject*> Fill(GameObject& item) {
        GameObject& shelf = scene->CreateObject("shelf");
        db->itemsNormal = {&item};
        game::ItemContainer& c = MakeContainer(shelf, 0.0f, 1.0f);
        c.Generate(game::SortingType::single, game::StandType::linear, 0, 100, {});
        return Children(c.content->gameObject());
    }
};

}  // namespace gametest
