// The small self-tending props of the track: Movable and Visibility.
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"
#include "game/hand/Movable.h"
#include "game/hand/Visibility.h"

namespace game {

void Movable::Awake() { scene().System<eng::RenderSystem>().WatchVisibility(*this); }

void Movable::OnEnable() {
    target = &transform();
    eng::tween::LocalMoveY(*target, height, speed).SetEase(eng::Ease::InOutCubic).SetLoops(-1, eng::LoopType::Yoyo);
}

void Movable::OnBecameInvisible() {
    if (eng::Transform* t = target.get()) eng::tween::KillTweensOf(*t);
    gameObject().SetActive(false);
}

void Visibility::Awake() { scene().System<eng::RenderSystem>().WatchVisibility(*this); }

void Visibility::OnBecameInvisible() {
    if (eng::GameObject* parent = gameObject().parent()) parent->SetActive(false);
}

}  // namespace game
