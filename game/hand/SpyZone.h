#pragma once
// SpyZone: a watching camera on the track. Its sight (the first child, with a trigger collider and
// its Collider_Assistant) sweeps up and down between two heights; the hand meeting the sight loses
// the run at once, whatever its lives. Leaving the camera's own trigger volume sends the hand to a
// random shelf height (unless steering is locked).
//
// The sweep, from the first frame: the sight at local (0.07, near end, 0), near and far ends 0.4 and
// 1.4 in an order drawn once; one pass rests `time` at the near end, moves to 0.9 in 0.4 s, rests
// `time` + 0.4, moves to the far end in 0.4 s and rests `time`; then the pass plays backwards, then
// forwards again, for as long as the object lives.
//
// The sweep is a fixed function of the world's time (it stands still while the scene is paused
// behind a full-screen ad), so the sight's coming heights can be read ahead (`SightHeightIn`): the
// bot plans its way past a camera with it.
//
// The camera's object must carry no rigid body: the sight's contacts then reach only its relay.
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"

namespace eng {
class Collider;
}

namespace game {

class Collider_Assistant;

class SpyZone : public eng::Component {
public:
    eng::Handle<eng::Transform> target;                 // the sight
    eng::Handle<Collider_Assistant> collAssistTarget;   // its relay
    float time = 0.0f;                                  // dwell time, drawn once in [0.3, 0.5]

    void Start() override;

    // The sight's local height at time `t` of its sweep (t = 0 when the sweep starts); the near
    // end before the first frame.
    float SightHeightAt(float t) const;
    // The sight's local height `seconds` after the coming frame's tween step, read between frames
    // (0: the height the sight will show in the coming frame's physics step).
    float SightHeightIn(float seconds) const;
    void OnTriggerExit(eng::Collider& other) override;

    // The sight touched something: a collider tagged "Player" fails the run.
    void CollAssistTarget_OnTrigEnter(eng::Collider& coll);

private:
    float nearEnd_ = 0.4f;
    float farEnd_ = 1.4f;
    long long startStep_ = -1;  // the world step (Scene::worldStepCount) that first advanced the sweep
};

}  // namespace game
