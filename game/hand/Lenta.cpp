/*
 * Frees two rigid bodies, starts the confetti and ends the curve ride when the hand target enters;
 * each step is skipped on its own if its object is missing.
 */
#include "game/hand/Lenta.h"

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"
#include "game/contract/SceneNames.h"
#include "game/feedback/EffectManager.h"
#include "game/hand/Player.h"

namespace game {

void Lenta::OnTriggerEnter(eng::Collider& other) {
    // Matched by object name, where CurveSwitcher compares the tag.
    if (other.gameObject().name() != names::rig::kHandTarget) return;
    if (eng::RigidBody* b = rBody1.get()) b->SetKinematic(false);
    if (eng::RigidBody* b = rBody2.get()) b->SetKinematic(false);
    if (EffectManager* fx = EffectManager::instance) fx->DoConfettiFX();
    if (Player* p = Player::instance) p->UnFollowCurve();
}

}  // namespace game
