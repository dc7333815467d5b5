#pragma once
// ItemsDB: the item catalogue, an authored asset of item templates (each root carries a DropItem).
// A template's object name is its identifier; a copy's name is that name followed by "(Clone)".
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace game {

struct ItemsDB {
    std::vector<eng::Handle<eng::GameObject>> items;        // every template; lookups by name
    std::vector<eng::Handle<eng::GameObject>> itemsNormal;  // the ordinary assortment, by price window
    std::vector<eng::Handle<eng::GameObject>> itemsQuest;   // quest items and quest rewards
};

}  // namespace game
