#pragma once
// Component: behaviour attached to a GameObject.
//
// Lifecycle, in the order a component sees it:
//   Awake      once, when the component is added to an object that is active in the scene, when
//              its object is instantiated active, or else when the object first becomes active.
//              Every sibling component added in the same Instantiate already exists.
//   OnEnable   after Awake, and whenever the component (or its object) becomes active again.
//   Start      once, at the start of the first frame in which the component is active and enabled,
//              before any Update of that frame.
//   Update     every frame while active and enabled; only components that override it are visited.
//   OnDisable  when the component or its object stops being active, and before OnDestroy.
//   OnDestroy  once, when the component or its object is destroyed (only if it had awoken).
// Physics calls the trigger and collision hooks after each step; the renderer calls
// OnBecameInvisible when the object's renderers leave every camera's view.
//
// Copying: Instantiate copies a component with its copy constructor. Copy authored fields only;
// runtime resources (physics bodies, GPU buffers, subscriptions) are made in Awake/OnEnable.
// Handles in the copy that point into the copied subtree are remapped to the copies.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Tracked.h"

namespace eng {

class GameObject;
class Transform;
class Scene;
class Collider;
struct Collision;

class Component : public Tracked {
public:
    Component() = default;
    Component(const Component& other) : Tracked(other), enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& gameObject() const { return *go_; }
    Transform& transform() const;
    Scene& scene() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    // True from the moment Destroy is asked for this component or its object.
    bool destroyPending() const { return destroyPending_; }

    // Shorthands for the lookups of gameObject().
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    bool CompareTag(std::string_view tag) const;

    // Lifecycle hooks; override them as public members (the scene detects overrides of Start and
    // Update, the physics world those of OnTriggerStay and OnCollisionStay).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDestroy() {}

    // Called by the physics world and the renderer (public so those modules can dispatch).
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    virtual void OnBecameInvisible() {}
    virtual void OnBecameVisible() {}

    // Whether Update still runs while the scene is paused (Scene::SetPaused): the full-screen
    // overlays that pause the world override it.
    virtual bool RunsWhilePaused() const { return false; }

    // Whether this component overrides OnTriggerStay or OnCollisionStay: contacts that stand from
    // one step to the next are reported only to objects with such a listener.
    bool wantsStay() const { return wantsStay_; }

private:
    friend class GameObject;
    friend class Scene;
    using CloneFn = std::unique_ptr<Component> (*)(const Component&);

    void SetActiveState(bool active);  // follows isActiveAndEnabled; runs Awake/OnEnable/OnDisable

    GameObject* go_ = nullptr;
    CloneFn clone_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool wantsUpdate_ = false;
    bool wantsStart_ = false;  // overrides Start
    bool wantsStay_ = false;  // overrides OnTriggerStay or OnCollisionStay
    bool active_ = false;  // OnEnable ran and OnDisable did not since
    bool destroyPending_ = false;
    bool destroyed_ = false;
    std::uint32_t updateSlot_ = UINT32_MAX;
};

}  // namespace eng
