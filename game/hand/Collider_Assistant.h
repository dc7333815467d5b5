#pragma once
// Collider_Assistant: the relay on an object with a collider (the hand, the hand's camera, a
// watching camera's sight). It turns the collider's contact callbacks into events others subscribe
// to, and switches the collider on and off or between trigger and solid.
//
// Events are raised from the physics step's contact dispatch, after the step, in subscription
// order. A listener may disable this collider, destroy objects (this one included) or subscribe
// and unsubscribe while an event is raised; what it destroys is not reported again.
#include "engine/core/Event.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace game {

// Another collider entered, stays in or left the relay's trigger volume.
using TriggerDelegate = eng::Event<eng::Collider&>;
// A solid contact of the relay's collider began, continues or ended.
using CollisionDelegate = eng::Event<const eng::Collision&>;

class Collider_Assistant : public eng::Component {
public:
    // The collider on the same object, taken when the object is created.
    eng::Handle<eng::Collider> this_collider;
    TriggerDelegate OnTrigEnter;
    TriggerDelegate OnTrigStay;  // every physics step while it stays (and one of the two is awake)
    TriggerDelegate OnTrigExit;
    CollisionDelegate OnCollEnter;
    CollisionDelegate OnCollStay;
    CollisionDelegate OnCollExit;

    void Awake() override;

    // Enables or disables the collider: a disabled collider makes and reports no contacts, and
    // switching it off ends its current contacts without exit events.
    void Enable_Collider(bool b);
    // Makes the collider a trigger volume (true) or a solid collider (false), from the next step.
    void Trigger_Switch(bool b);

    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerStay(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;
    void OnCollisionEnter(const eng::Collision& collision) override;
    void OnCollisionStay(const eng::Collision& collision) override;
    void OnCollisionExit(const eng::Collision& collision) override;
};

}  // namespace game
