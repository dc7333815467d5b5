/*
 * Stores a valid level number, picks the matching colour theme and then has the UI controller
 * rebuild the level, in that order so the rebuild comes after both changes.
 */
#include "game/ui/LevelTest.h"

#include "game/progression/Color_Controller.h"
#include "game/save/SavedState.h"
#include "game/ui/UI_Controller.h"

namespace game {

void LevelTest::Apply(std::string_view text) {
    const int n = ParseLevelField(text);
    if (n < 1) return;
    SavedState::Store().SetInt(SavedState::kLevel, n);
    if (Color_Controller* cc = Color_Controller::instance) {
        // Themes are indexed from 0: levels 1 to 6 use entries 0 to 5.
        if (n <= 6)
            cc->Set_ActiveData(n - 1);
        else
            cc->Set_RandomIndex();
    }
    if (UI_Controller::instance) UI_Controller::instance->Replay();
}

void LevelTest::Start() {
    // The subscription ends with this component.
    if (eng::InputField* field = input.get())
        field->OnEndEdit.Subscribe(*this, [](const std::string& text) { Apply(text); });
}

}  // namespace game
