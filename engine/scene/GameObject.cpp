/*
 * Keeps an object's place in the tree and works out whether it is awake. activeInHierarchy_ is
 * derived: SetActive changes the object's own flag, then RefreshActive recomputes the subtree from
 * the top down and passes changes on to the components. A parent owns its children and the scene
 * owns roots and templates, so sibling order is the position in the owning list.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cassert>

#include "engine/scene/Scene.h"

namespace eng {

GameObject::GameObject(Scene& scene, std::string_view name)
    : scene_(&scene), name_(name), tag_(Untagged()), transform_(*this) {
    ++scene_->liveObjects_;
}

const ObjectName& GameObject::Untagged() {
    static const ObjectName untagged("Untagged");  // every object starts with it: no look-up each time
    return untagged;
}

GameObject::~GameObject() {
    // A transform waiting in the scene's list of changed transforms leaves it.
    if (transform_.changedSlot_ != Transform::kNotListed) scene_->changed_[transform_.changedSlot_] = nullptr;
    --scene_->liveObjects_;
}

void GameObject::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (auto& c : children_) c->SetLayerRecursively(layer);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive();
}

bool GameObject::ParentActive() const { return parent_ ? parent_->activeInHierarchy_ : true; }

// Parents are settled before children because ParentActive reads the parent's stored flag. When a
// parent is switched on and a child's own flag is off, the child computes false, matches its
// stored false and runs no hooks.
void GameObject::RefreshActive() {
    const bool now = activeSelf_ && !isTemplate_ && !destroyed_ && ParentActive();
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        // Index loops: a hook may add components or children while we walk.
        for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->SetActiveState(now);
    }
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive();
}

GameObject* GameObject::FindChild(std::string_view name) const {
    for (const auto& c : children_)
        if (c->name_ == name && !c->destroyed_) return c.get();
    return nullptr;
}

GameObject* GameObject::FindDescendant(std::string_view name) const {
    for (const auto& c : children_) {
        if (c->destroyed_) continue;
        if (c->name_ == name) return c.get();
        if (GameObject* g = c->FindDescendant(name)) return g;
    }
    return nullptr;
}

bool GameObject::IsDescendantOf(const GameObject& ancestor) const {
    for (const GameObject* g = parent_; g; g = g->parent_)
        if (g == &ancestor) return true;
    return false;
}

std::size_t GameObject::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : (isTemplate_ ? scene_->templates_ : scene_->roots_);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return i;
    return 0;
}

// The index counts positions after the object is taken out. In [A, B, C], moving A to 5 clamps to
// 2, leaves [B, C] and inserts at the end: [B, C, A]. An attached object is in its list, so size()
// - 1 cannot wrap.
void GameObject::SetSiblingIndex(std::size_t index) {
    auto& list = parent_ ? parent_->children_ : (isTemplate_ ? scene_->templates_ : scene_->roots_);
    const std::size_t from = siblingIndex();
    index = std::min(index, list.size() - 1);
    auto owned = std::move(list[from]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(owned));
}

GameObject& GameObject::CreateChild(std::string name) { return scene_->CreateObject(std::move(name), this); }

void GameObject::Attach(std::unique_ptr<Component> c) {
    assert(!destroyed_ && "adding a component to a destroyed object");
    c->go_ = this;
    // Stays valid if a hook adds components and the vector regrows, since the vector holds
    // pointers.
    Component& ref = *c;
    components_.push_back(std::move(c));
    ref.SetActiveState(activeInHierarchy_);
}

}  // namespace eng
