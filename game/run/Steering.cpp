// The steering input of the run controller: vertical swipes of the primary pointer.
#include <cmath>

#include "engine/platform/Input.h"
#include "game/hand/Player.h"
#include "game/run/GameManager.h"

namespace game {

// Reads only the pointer state of this frame; allocates nothing. Positions are pixels, upwards.
void GameManager::Update() {
    if (eng::Input::TouchCount() > 1 || !inControl) return;
    if (eng::Input::PointerPressed()) {
        startSwipeY = eng::Input::PointerPosition().y;
        inSwipe = true;
    }
    if (!eng::Input::PointerHeld()) return;
    endSwipeY = eng::Input::PointerPosition().y;
    if (!inSwipe) return;
    const float d = endSwipeY - startSwipeY;
    if (std::fabs(d) >= kSwipeThreshold) {
        inSwipe = false;
        if (Player* p = Player::instance) p->MoveHand(d > 0.0f ? 1 : -1, false);
    }
}

}  // namespace game
