#pragma once
// GameObject: a node of the scene graph. It has a name, a tag, a layer, an active flag, a parent,
// ordered children (owned), a Transform and owned components.
//
// Objects are made by Scene::CreateObject / CreateTemplate / Instantiate and freed only by
// Scene::Destroy (deferred to the end of the frame) or Scene::DestroyImmediate.
// Lookups by type, name or tag walk the tree: use them at set-up and keep a Handle.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Tracked.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectName.h"
#include "engine/scene/Transform.h"

namespace eng {

class Scene;

class GameObject final : public Tracked {
public:
    GameObject(Scene& scene, std::string_view name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    Scene& scene() const { return *scene_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_.str(); }
    void SetName(std::string_view name) { name_ = name; }
    const std::string& tag() const { return tag_.str(); }
    void SetTag(std::string_view tag) { tag_ = tag; }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) {
        if (layer_ == layer) return;
        layer_ = layer;
        transform_.NoteChanged();  // systems that watch the transform hear of it (see Transform)
    }
    // Sets the layer of this object and every descendant.
    void SetLayerRecursively(int layer);

    bool activeSelf() const { return activeSelf_; }
    // Active itself and every ancestor active, and part of the live scene (templates never are).
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    // Part of a template tree (inactive, never updated), not of the live scene.
    bool isTemplate() const { return isTemplate_; }
    // True from the moment Destroy is asked for this object or an ancestor.
    bool destroyPending() const { return destroyPending_; }

    GameObject* parent() const { return parent_; }
    std::size_t childCount() const { return children_.size(); }
    GameObject& child(std::size_t i) const { return *children_[i]; }
    // Direct child by name, or nullptr.
    GameObject* FindChild(std::string_view name) const;
    // First descendant (depth first, this object excluded) with the name, or nullptr.
    GameObject* FindDescendant(std::string_view name) const;
    bool IsDescendantOf(const GameObject& ancestor) const;
    std::size_t siblingIndex() const;
    void SetSiblingIndex(std::size_t index);

    // Makes a new child object.
    GameObject& CreateChild(std::string name);

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from eng::Component");
        static_assert(std::is_copy_constructible_v<T>, "components are copied by Instantiate");
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        c->clone_ = [](const Component& src) -> std::unique_ptr<Component> {
            return std::make_unique<T>(static_cast<const T&>(src));
        };
        c->wantsUpdate_ = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        c->wantsStart_ = !std::is_same_v<decltype(&T::Start), void (Component::*)()>;
        c->wantsStay_ = !std::is_same_v<decltype(&T::OnTriggerStay), void (Component::*)(Collider&)> ||
                        !std::is_same_v<decltype(&T::OnCollisionStay), void (Component::*)(const Collision&)>;
        Attach(std::move(c));
        return ref;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        GetComponents(out);
        return out;
    }
    // This object first, then its descendants depth first; inactive objects are skipped unless asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && !isTemplate_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (const auto& ch : children_) {
            if (!includeInactive && !ch->activeSelf_) continue;
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* g = this; g; g = g->parent_) {
            if (!includeInactive && !g->activeInHierarchy_ && !g->isTemplate_) continue;
            if (auto* t = g->GetComponent<T>()) return t;
        }
        return nullptr;
    }

    std::size_t componentCount() const { return components_.size(); }
    Component& component(std::size_t i) const { return *components_[i]; }

private:
    friend class Scene;
    friend class Transform;
    friend class Component;

    void Attach(std::unique_ptr<Component> c);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeSelf_) return;
        GetComponents(out);
        for (const auto& ch : children_) ch->CollectInChildren(out, includeInactive);
    }
    // Recomputes activeInHierarchy for this subtree and runs the component hooks that follow.
    void RefreshActive();
    bool ParentActive() const;

    static const ObjectName& Untagged();

    Scene* scene_;
    ObjectName name_;
    ObjectName tag_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool isTemplate_ = false;
    bool destroyPending_ = false;
    bool destroyed_ = false;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_;
};

template <class T> T* Component::GetComponent() const { return go_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool inc) const { return go_->GetComponentInChildren<T>(inc); }
template <class T> T* Component::GetComponentInParent(bool inc) const { return go_->GetComponentInParent<T>(inc); }

}  // namespace eng
