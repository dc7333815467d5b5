#include "content/EffectsSetup.h"

#include <string>

#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Scene.h"
#include "game/feedback/EffectManager.h"

namespace content {

void AuthorEffects(game::EffectManager& fx, const TrackAssets& assets, eng::Camera* camera) {
    eng::Scene& scene = fx.scene();
    fx.matObstacle = assets.materials.matObstacle;
    fx.cameraMain = camera;

    eng::GameObject& pool = fx.gameObject().CreateChild("DropTexts");
    for (int i = 0; i < EffectsLook::kPriceTexts; ++i) {
        eng::GameObject& go = pool.CreateChild("DropText" + std::to_string(i));
        auto& text = go.AddComponent<eng::TextMesh>("0$");
        text.SetCharacterSize(EffectsLook::kPriceTextSize);
        text.SetAnchor(eng::TextAnchor::MiddleCenter);
        text.material();  // its own, so that its colour and fade are its alone
        go.SetActive(false);
        fx.dropTextArray.emplace_back(&go);
    }

    // The burst: sparks in the obstacles' red and white, then the copy removes itself.
    static const eng::Rgba kSparks[] = {eng::Rgba::Hex(0xff3b30), eng::Rgba::Hex(0xffd23f), eng::Rgba::White()};
    eng::GameObject& boom = scene.CreateTemplate("FxBoom");
    eng::ParticleSettings burst = eng::ParticleSettings::Burst(kSparks[0]);
    burst.startColors.assign(std::begin(kSparks), std::end(kSparks));
    burst.bursts = {{0.0f, 48}};
    burst.stopAction = eng::ParticleStopAction::Destroy;
    boom.AddComponent<eng::ParticleSystem>(burst);
    fx.goFxBoom = &boom;

    // Confetti: thrown up in front of the camera, so it fills the view as the hand breaks the tape.
    eng::GameObject& confettiAt = camera ? camera->gameObject().CreateChild("Confetti") : fx.gameObject().CreateChild("Confetti");
    // Far enough ahead that the narrow view shows a shower over the finish, not a wall of paper.
    if (camera) confettiAt.transform().SetLocalPosition({0.0f, -0.9f, 4.5f});
    eng::ParticleSettings paper = eng::ParticleSettings::Confetti();
    paper.startSize = {0.04f, 0.07f};
    auto& confetti = confettiAt.AddComponent<eng::ParticleSystem>(paper);
    confetti.settings().playOnAwake = false;
    fx.psConfetti = &confetti;
}

}  // namespace content
