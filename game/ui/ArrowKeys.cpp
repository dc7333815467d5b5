/*
 * Forwards Up and Down key presses to the UI controller's touch handlers, doing nothing while no
 * controller exists.
 */
#include "game/ui/ArrowKeys.h"

#include "engine/platform/Input.h"
#include "game/ui/UI_Controller.h"

namespace game {

void ArrowKeys::Update() {
    UI_Controller* ui = UI_Controller::instance;
    if (!ui) return;
    if (eng::Input::KeyPressed(eng::Key::Up)) ui->UpTouch();
    if (eng::Input::KeyPressed(eng::Key::Down)) ui->DownTouch();
}

}  // namespace game
