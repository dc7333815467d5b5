/*
 * Carries an item from shelf to floor. Drop releases the body and starts the visibility watch,
 * contacts lead to OnContactBegin, and the first floor contact charges the price. Landing and
 * leaving view can come in either order, so both OnContactBegin and OnBecameInvisible check the
 * other's flag before calling Freeze.
 */
#include "game/track/DropItem.h"

#include <string>

#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "game/contract/SceneNames.h"
#include "game/feedback/EffectManager.h"
#include "game/run/GameManager.h"

namespace game {

void DropItem::Drop(float forceMultiplier) {
    if (dropped) return;
    dropped = true;
    frozen_ = false;
    if (auto* collider = GetComponentInChildren<eng::Collider>()) collider->SetTrigger(false);
    auto* body = GetComponent<eng::RigidBody>();
    // The body must be dynamic before the pushes below, since forces do not move a kinematic one.
    if (body) body->SetKinematic(false);
    if (isActiveAndEnabled()) scene().System<eng::RenderSystem>().WatchVisibility(*this);  // else OnEnable does
    eng::Random& rnd = eng::Random::Global();
    // Both draws happen even without a body, so the shared random sequence advances equally. With
    // a range of 2 to 4 and a multiplier of 4, the x push lies between 8 and 16 and the z push
    // between 2 and 4.
    const float r1 = rnd.Range(dropForceMin, dropForceMax);
    const float r2 = rnd.Range(dropForceMin, dropForceMax);
    if (!body) return;
    body->AddForce(eng::Vec3(-1.0f, 0.0f, 0.0f) * (r1 * forceMultiplier));
    body->AddForce(eng::Vec3(0.0f, 0.0f, 1.0f) * r2);
}

void DropItem::Freeze() {
    if (auto* body = GetComponent<eng::RigidBody>()) body->SetKinematic(true);
    if (!dropped || frozen_) return;
    frozen_ = true;
    // Whatever the cameras see from now on changes nothing: landing and leaving the view only freeze.
    if (auto* rs = scene().FindSystem<eng::RenderSystem>()) rs->UnwatchVisibility(*this);
}

// Watched exactly while knocked off, not frozen, and active.
void DropItem::OnEnable() {
    if (dropped && !frozen_) scene().System<eng::RenderSystem>().WatchVisibility(*this);
}

// Unlike OnEnable, this tolerates a scene that has no render system.
void DropItem::OnDisable() {
    // An inactive watcher would start again from "not seen" anyway: nothing is lost by asking again.
    if (!dropped || frozen_) return;
    if (auto* rs = scene().FindSystem<eng::RenderSystem>()) rs->UnwatchVisibility(*this);
}

void DropItem::OnCollisionEnter(const eng::Collision& collision) {
    const eng::Collider* other = collision.collider.get();
    OnContactBegin(other ? other->gameObject().tag() : std::string());
}

void DropItem::OnContactBegin(const std::string& otherTag) {
    if (used || otherTag != names::tag::kFinish) return;
    // Set before the run is checked, so an item that lands while the run is not ready is not
    // charged later.
    used = true;
    if (unseen_) Freeze();
    GameManager* gm = GameManager::instance;
    if (!gm || !gm->IsReady()) return;
    gm->SpentMoney(price);
    if (EffectManager* fx = EffectManager::instance)
        fx->DoDropMoney(std::to_string(price) + "$", transform().position(), color);
}

void DropItem::OnBecameInvisible() {
    unseen_ = true;
    if (used) Freeze();
}

void DropItem::OnBecameVisible() { unseen_ = false; }

}  // namespace game
