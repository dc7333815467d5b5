/*
 * Hands a change of stand kind to the hand rig when a collider with the player tag enters.
 */
#include "game/hand/CurveSwitcher.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "game/contract/SceneNames.h"
#include "game/hand/Player.h"

namespace game {

void CurveSwitcher::OnTriggerEnter(eng::Collider& other) {
    if (!other.gameObject().CompareTag(names::tag::kPlayer)) return;
    Player* p = Player::instance;
    if (!p) return;
    p->SetHandCurve(static_cast<int>(targetStandType), nextStandHand_Y);
    // SetHandCurve leaves followCurve as it is; without this call Update could go on overwriting
    // the height tween while a curved stand is active.
    p->UnFollowCurve();
}

}  // namespace game
