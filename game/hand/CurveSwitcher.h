#pragma once
// CurveSwitcher: the transition piece the track builder places where the stand kind changes. It
// knows the kind of the stands that follow and the height the hand must move to on entering.
//
// When a collider tagged "Player" (the hand) enters its trigger volume, the hand switches to the
// shelf profile of `targetStandType`, moves to `nextStandHand_Y` within 0.5 s with steering locked
// for a moment, and stops riding any curved stand's height profile.
#include "engine/scene/Component.h"
#include "game/track/Stand.h"

namespace eng {
class Collider;
}

namespace game {

class CurveSwitcher : public eng::Component {
public:
    StandType targetStandType = StandType::linear;  // authored
    // World height for the hand; set by the builder when it places the switcher: the first curved
    // stand's curve start before curved stands, 0.8 before pyramids, 0.84 before straight stands.
    float nextStandHand_Y = 0.84f;

    void SetNextStandHandY(float y) { nextStandHand_Y = y; }

    void OnTriggerEnter(eng::Collider& other) override;
};

}  // namespace game
