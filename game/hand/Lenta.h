#pragma once
// Lenta: the tape across the track at the finish. The hand (the object named "Player") passing
// through its trigger volume releases the tape's two halves to fall under physics, plays the
// confetti and takes the hand off any curved stand's height profile. Every entry repeats this
// (halves already falling stay as they are; the confetti plays again).
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace eng {
class Collider;
class RigidBody;
}  // namespace eng

namespace game {

class Lenta : public eng::Component {
public:
    // Authored: the two halves, kinematic until the hand passes.
    eng::Handle<eng::RigidBody> rBody1;
    eng::Handle<eng::RigidBody> rBody2;

    void OnTriggerEnter(eng::Collider& other) override;
};

}  // namespace game
