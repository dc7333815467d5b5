#pragma once
// The menu's own panels and the pop-ups opened from it, built for content/GameUiBuilder.cpp:
//   - the side buttons (settings and socials on the left, each with its drawer opening to the right;
//     skins and collections on the right, each with its notification dot);
//   - the quest pop-up at the top right (slid out to the right during a run);
//   - the debug level field at the bottom left;
//   - on the pop-up canvas, the skins and collections pop-ups with their grids of cells and the
//     close button they share.
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"

namespace game {
class UI_Controller;
class Monetization_System;
}

namespace content {

struct MenuPanelsOptions {
    std::vector<std::string> skinIds;   // one skins cell each, in this order
    std::vector<std::string> questIds;  // one collections cell each
    int questSlots = 3;                 // slots of the quest pop-up and the quest bar
};

// Into the main button group (`buttons`), so they fade with it.
void BuildSideButtons(eng::GameObject& buttons, game::UI_Controller& ui);
void BuildQuestPopup(eng::GameObject& mainRoot, game::UI_Controller& ui, const MenuPanelsOptions& options);
void BuildLevelField(eng::GameObject& mainRoot);
void BuildZonePopUps(eng::GameObject& popUpsRoot, game::UI_Controller& ui, const MenuPanelsOptions& options);

}  // namespace content
