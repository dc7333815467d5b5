/*
 * Drives a component's switch between active and inactive. SetEnabled() and changes of the
 * object's state meet in SetActiveState(), which tells the scene before running the hook.
 */
#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace eng {

Transform& Component::transform() const { return go_->transform(); }
Scene& Component::scene() const { return go_->scene(); }
bool Component::CompareTag(std::string_view tag) const { return go_->CompareTag(tag); }

bool Component::isActiveAndEnabled() const { return active_; }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before it is attached, a component only remembers the flag.
    if (go_) SetActiveState(go_->activeInHierarchy());
}

void Component::SetActiveState(bool objectActive) {
    if (destroyed_) return;
    if (objectActive && !awoken_) {
        // Set before the call, so a nested state change cannot run Awake twice.
        awoken_ = true;
        Awake();
        if (destroyed_) return;
        objectActive = go_->activeInHierarchy();  // Awake may have deactivated its object
    }
    const bool want = objectActive && enabled_;
    if (want && !active_) {
        // Set before OnEnable, so disabling from inside that hook still reaches OnDisable.
        active_ = true;
        go_->scene().OnComponentActivated(*this);
        OnEnable();
    } else if (!want && active_) {
        active_ = false;
        go_->scene().OnComponentDeactivated(*this);
        OnDisable();
    }
}

}  // namespace eng
