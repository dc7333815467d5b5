#pragma once
// LevelTest: the debug level field. When editing of its input field ends with a level number of at
// least 1, the game jumps to that level: the number is stored as the level to set up, the room takes
// that level's colour theme (a random one after the sixth), and the level is rebuilt under the menu
// (UI_Controller::Replay). Anything else (0, a negative number, text that is not a number) changes
// nothing.
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/InputField.h"
#include "game/ui/LevelField.h"

namespace game {

class LevelTest : public eng::Component {
public:
    // The scene's field (scripts find it by the name "level"), while it exists.
    static inline LevelTest* instance = nullptr;
    eng::Handle<eng::InputField> input;  // authored

    // What the end of editing does with the text.
    static void Apply(std::string_view text);

    void Awake() override { instance = this; }
    void Start() override;
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};

}  // namespace game
