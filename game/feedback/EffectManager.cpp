#include "game/feedback/EffectManager.h"

#include "engine/scene/Scene.h"
#include "engine/tween/DelayedCall.h"
#include "engine/tween/Shake.h"
#include "engine/tween/Tween.h"

namespace game {

void EffectManager::Awake() { instance = this; }

void EffectManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void EffectManager::DoDropMoney(const std::string& _str, const eng::Vec3& _pos, const eng::Rgba& _color) {
    eng::TextMesh* text = nullptr;
    for (const eng::Handle<eng::GameObject>& h : dropTextArray)
        if (eng::GameObject* g = h.get(); g && !g->activeSelf()) {
            text = g->GetComponent<eng::TextMesh>();
            if (text) break;
        }
    if (!text) return;  // every price is in the air: this one is not shown

    eng::GameObject& go = text->gameObject();
    eng::Transform& tr = go.transform();
    const eng::MaterialPtr& material = text->material();
    // A text taken back from the pool carries nothing over from its last flight.
    eng::tween::KillTweensOf(tr);
    eng::tween::KillTweensOf(*material);
    go.SetActive(true);
    text->SetText(_str);
    material->SetColor("_Color", _color);
    tr.SetPosition(_pos + eng::Vec3(-0.5f, 0.0f, 0.0f));
    // Turned as the camera looks, so the camera reads it head-on (a text is read looking along its
    // +z). Aiming at the point opposite the camera's position only works near the world's origin;
    // down the track it would show the price mirrored.
    if (const eng::Camera* cam = cameraMain.get())
        tr.LookAt(tr.position() + (tr.position() - cam->transform().position()));

    eng::tween::MoveY(tr, rng_.Range(0.5f, 1.5f), 0.3f)
        .SetEase(eng::Ease::OutCubic)
        .OnComplete([material] {
            eng::tween::Fade(
                *material, [](eng::Material& m) { return m.GetColor("_Color"); },
                [](eng::Material& m, const eng::Rgba& c) { m.SetColor("_Color", c); }, 0.0f, 0.3f)
                .SetEase(eng::Ease::OutCubic);
        });
    eng::Handle<eng::GameObject> back = &go;
    eng::tween::DelayedCall(*this, 0.6f, [back] {
        if (eng::GameObject* g = back.get()) g->SetActive(false);
    });
}

void EffectManager::DoBoom(const eng::Vec3& v) {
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
