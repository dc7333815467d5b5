// The small self-tending props of the track: Movable and Visibility.
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"
#include "game/hand/Movable.h"
#include "game/hand/Player.h"
#include "game/hand/Visibility.h"

namespace game {

namespace {

// The props watch only while they are enabled: an inactive watcher would start again from "not seen"
// when it comes back, which is what a new watch does, and a disabled one costs a test every frame.
void Watch(eng::Component& c) { c.scene().System<eng::RenderSystem>().WatchVisibility(c); }
void Unwatch(eng::Component& c) {
    if (auto* rs = c.scene().FindSystem<eng::RenderSystem>()) rs->UnwatchVisibility(c);
}

// Whether the hand has passed the piece of track: its near end (along the track, +z) lies behind
// the hand rig. A piece that leaves the view while still ahead of the hand has not been passed: the
// camera turned away from it (it turns aside while the hand stands still after a fail), and the run
// needs it when it goes on (a stand ahead holds the trigger that builds the next section).
bool PassedByHand(const eng::Component& c) {
    const Player* player = Player::instance;
    if (!player) return true;
    const eng::Renderer* r = c.GetComponent<eng::Renderer>();
    const eng::Bounds b = r ? r->worldBounds() : eng::Bounds{};
    const float nearEnd = b.empty() ? c.transform().position().z : b.min.z;
    return nearEnd < player->transform().position().z;
}

}  // namespace

void Movable::OnEnable() {
    Watch(*this);
    target = &transform();
    eng::tween::LocalMoveY(*target, height, speed).SetEase(eng::Ease::InOutCubic).SetLoops(-1, eng::LoopType::Yoyo);
}

void Movable::OnDisable() { Unwatch(*this); }

void Movable::OnBecameInvisible() {
    if (eng::Transform* t = target.get()) eng::tween::KillTweensOf(*t);
    gameObject().SetActive(false);
}

void Visibility::OnEnable() { Watch(*this); }

void Visibility::OnDisable() { Unwatch(*this); }

void Visibility::OnBecameInvisible() {
    if (!PassedByHand(*this)) return;
    if (eng::GameObject* parent = gameObject().parent()) parent->SetActive(false);
}

}  // namespace game
