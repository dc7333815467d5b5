#pragma once
// The effects controller's authored parts: the shared obstacle material, the pool of floating price
// texts, the burst template shown at an obstacle touch and the confetti thrown at the finish tape.
#include "content/TrackSetup.h"

namespace eng {
class Camera;
}

namespace game {
class EffectManager;
}

namespace content {

struct EffectsLook {
    static constexpr int kPriceTexts = 16;       // prices that can float at once
    static constexpr float kPriceTextSize = 0.16f;  // world units per line
};

// Fills the authored fields of `fx` (its object is inactive). `camera`, the scene camera, may be
// null: nothing is shaken or faced and the confetti goes off at the controller's own place.
void AuthorEffects(game::EffectManager& fx, const TrackAssets& assets, eng::Camera* camera);

}  // namespace content
