#pragma once
// The game's screens: the menu, the in-run display and the result screens, built as interface
// panels on three canvases (portrait, laid out for 1080x1920 and scaled to the window) and handed
// to the screen controller as its authored fields.
//
//   main canvas (order 0)     the main button group (START, NEXT, REPLAY on one spot, each shown
//                             by the transition that needs it), the finish panel (praise word,
//                             money spent of the budget) and the fail panel
//   in-run canvas (order 1)   level caption, thin progress bar, money spent "/" budget, the lives
//                             pop-up, the second-chance offer (radial 4 s timer, CONTINUE, SKIP)
//                             and, over everything, the full-screen flash (which takes no touches)
//   pop-up canvas (order 2)   hidden until the quest-reward pop-up shows: a QUEST COMPLETE card at
//                             the top, the reward item in the clear middle (a 3D copy in front of
//                             the camera), CLOSE at the bottom; also the place of the skins and
//                             collections pop-ups to come
//
// Keys: Enter or Space press START, NEXT, REPLAY and CONTINUE (whichever can be reached), Escape
// presses SKIP; either closes the quest-reward pop-up once its CLOSE button has grown in. Text uses the renderer's default font atlas (DejaVu Sans Bold).
//
// The panels start in the menu's state: main buttons opaque and pressable with START, progress and
// money shown, finish, fail, lives, second-chance and reward panels hidden, flash off.
#include <string>
#include <vector>

namespace eng {
class Scene;
class Transform;
}
namespace game {
class UI_Controller;
}

namespace content {

struct GameUiOptions {
    // Life images of the lives pop-up: at least the most lives any level gives.
    int lifeImages = 3;
    // The main camera's transform: the quest reward's item is drawn by a camera made under it
    // ("rewardCamera", with the child "pivot3D"), over the pop-up. None: the pop-up shows no item.
    eng::Transform* rewardPivotParent = nullptr;
    // One cell per skin in the skins pop-up and per quest in the collections pop-up, in this order.
    std::vector<std::string> skinIds;
    std::vector<std::string> questIds;
    // Slots of the quest pop-up and the quest bar: at least the most items any quest wants.
    int questSlots = 3;
};

// Builds the canvases as children of the controller's object and fills its authored fields.
// `ui` must not have woken yet (its object inactive: create the object inactive, add the
// controller, call this, then activate it), since its creation step binds the buttons it is given.
void BuildGameUi(eng::Scene& scene, game::UI_Controller& ui, const GameUiOptions& options = {});

}  // namespace content
