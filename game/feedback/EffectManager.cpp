#include "game/feedback/EffectManager.h"

#include "engine/scene/Scene.h"

namespace game {

void EffectManager::Awake() { instance = this; }

void EffectManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void EffectManager::DoDropMoney(const std::string& _str, const eng::Vec3& _pos, const eng::Rgba& _color) {
    lastDropMoneyText = _str;
    lastDropMoneyPos = _pos;
    lastDropMoneyColor = _color;
    ++dropMoneyCount;
}

void EffectManager::DoBoom(const eng::Vec3& v) {
    ++boomCount;
    if (const eng::GameObject* fx = goFxBoom.get()) scene().Instantiate(*fx, v, fx->transform().rotation());
}

void EffectManager::DoFadeMatObstacle() {
    if (matObstacle) matObstacle->SetColor("_Color", eng::Rgba::White());
}

}  // namespace game
