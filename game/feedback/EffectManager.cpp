#include "game/feedback/EffectManager.h"

#include "engine/scene/Scene.h"
#include "engine/tween/Shake.h"
#include "engine/tween/Tween.h"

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
    if (!matObstacle) return;
    eng::tween::KillTweensOf(*matObstacle);
    matObstacle->SetColor("_Color", eng::Rgba::White());
    eng::tween::To(
        *matObstacle, [](eng::Material& m) { return m.GetColor("_Color"); },
        [](eng::Material& m, const eng::Rgba& c) { m.SetColor("_Color", c); }, eng::Rgba::Red(), 0.5f)
        .SetEase(eng::Ease::Linear)
        .SetLoops(-1, eng::LoopType::Yoyo);
}

void EffectManager::DoShake(float delay) {
    if (eng::Camera* cam = cameraMain.get())
        eng::tween::ShakePosition(cam->transform(), 0.2f, 0.1f, 50, 90.0f, false, true)
            .SetEase(eng::Ease::OutQuint)
            .SetDelay(delay);
}

void EffectManager::DoConfettiFX() {
    if (eng::ParticleSystem* ps = psConfetti.get()) ps->Play();
}

}  // namespace game
