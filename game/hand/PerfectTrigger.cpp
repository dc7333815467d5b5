/*
 * Fires a stand's one-time reaction when a collider with the player tag enters: the entry callback
 * checks the flag, and Process sets it and starts the effects, skipping each whose object is
 * missing.
 */
#include "game/hand/PerfectTrigger.h"

#include <array>

#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "game/contract/SceneNames.h"
#include "game/feedback/EffectManager.h"
#include "game/track/Stand.h"

namespace game {

void PerfectTrigger::OnTriggerEnter(eng::Collider& other) {
    if (!triggered && other.gameObject().CompareTag(names::tag::kPlayer)) Process();
}

void PerfectTrigger::Process() {
    // Set before the steps below, so an entry reported while they run is already ignored.
    triggered = true;
    if (Stand* s = stand.get()) s->DropAllItems();
    if (eng::Transform* sw = trSwitch.get())
        eng::tween::LocalRotate(*sw, {45.0f, 0.0f, 0.0f}, 0.2f).SetEase(eng::Ease::Linear);
    if (EffectManager* fx = EffectManager::instance) fx->DoShake(0.05f);
    if (eng::ParticleSystem* ps = psAura.get()) ps->Play();
    if (eng::ParticleSystem* ps = psSwitchAura.get()) ps->Stop();
    const std::array<float, 3> scales{1.3f, 1.5f, 1.3f};
    // Scales pair with props by index: the second swells to 1.5, the first and third to 1.3. A
    // fourth prop is left alone, and a shorter list ends the loop early.
    for (std::size_t i = 0; i < scales.size() && i < trAudios.size(); ++i)
        if (eng::Transform* t = trAudios[i].get())
            eng::tween::Scale(*t, scales[i], 0.2f).SetEase(curveScale).SetDelay(0.05f);
}

}  // namespace game
