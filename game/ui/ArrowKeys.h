#pragma once
// ArrowKeys: the Up and Down arrow keys of a desktop keyboard act as the touch arrows of the run
// (UI_Controller::UpTouch / DownTouch), so the hand can be steered without a mouse.
#include "engine/scene/Component.h"

namespace game {

class ArrowKeys : public eng::Component {
public:
    void Update() override;
};

}  // namespace game
