/*
 * Passes the physics callbacks of its object on to the matching events, and switches the collider
 * that Awake looked up.
 */
#include "game/hand/Collider_Assistant.h"

#include "engine/scene/GameObject.h"  // Component::GetComponent is defined there

namespace game {

void Collider_Assistant::Awake() { this_collider = GetComponent<eng::Collider>(); }

// While the handle yields null, as it does before Awake has filled it, this call and
// Trigger_Switch do nothing. Turning the collider off also silences the relay, since no contacts
// are then reported to it.
void Collider_Assistant::Enable_Collider(bool b) {
    if (eng::Collider* c = this_collider.get()) c->SetEnabled(b);
}

void Collider_Assistant::Trigger_Switch(bool b) {
    if (eng::Collider* c = this_collider.get()) c->SetTrigger(b);
}

// Raising an event without subscribers does nothing.
void Collider_Assistant::OnTriggerEnter(eng::Collider& other) { OnTrigEnter.Raise(other); }
void Collider_Assistant::OnTriggerStay(eng::Collider& other) { OnTrigStay.Raise(other); }
void Collider_Assistant::OnTriggerExit(eng::Collider& other) { OnTrigExit.Raise(other); }
void Collider_Assistant::OnCollisionEnter(const eng::Collision& collision) { OnCollEnter.Raise(collision); }
void Collider_Assistant::OnCollisionStay(const eng::Collision& collision) { OnCollStay.Raise(collision); }
void Collider_Assistant::OnCollisionExit(const eng::Collision& collision) { OnCollExit.Raise(collision); }

}  // namespace game
