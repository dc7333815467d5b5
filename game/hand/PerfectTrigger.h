#pragma once
// PerfectTrigger: the switch of a perfect stand. The first time the hand enters its trigger volume,
// every item of the stand is knocked off at once (each counts when it lands, like any item), the
// switch flips, the camera shakes, the stand's sound props pulse and its aura plays. It changes no
// counter of the run itself, and it never fires twice.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Ease.h"

namespace eng {
class Collider;
class ParticleSystem;
}  // namespace eng

namespace game {

class Stand;

class PerfectTrigger : public eng::Component {
public:
    // Authored.
    eng::Handle<Stand> stand;
    eng::Handle<eng::Transform> trSwitch;
    std::vector<eng::Handle<eng::Transform>> trAudios;  // at least three
    eng::AnimationCurve curveScale;                      // easing of their pulse
    eng::Handle<eng::ParticleSystem> psAura;
    eng::Handle<eng::ParticleSystem> psSwitchAura;

    bool triggered = false;

    void OnTriggerEnter(eng::Collider& other) override;
    // The reaction; runs once.
    void Process();
};

}  // namespace game
