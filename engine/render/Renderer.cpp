/*
 * Keeps one shared list of sorting layer names, where a layer's id is its index, and the materials
 * each renderer draws with. A flag tells whether the first material is the renderer's private
 * copy: replacing materials clears it, material() sets it. Enabling registers the renderer with
 * its scene's RenderSystem, disabling removes it.
 */
#include "engine/render/Renderer.h"

#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace eng {

std::vector<std::string>& SortingLayers::Names() {
    static std::vector<std::string> names{"Default"};
    return names;
}

int SortingLayers::Add(std::string_view name) {
    auto& n = Names();
    for (std::size_t i = 0; i < n.size(); ++i)
        if (n[i] == name) return static_cast<int>(i);
    n.emplace_back(name);
    return static_cast<int>(n.size() - 1);
}

int SortingLayers::Find(std::string_view name) {
    const auto& n = Names();
    for (std::size_t i = 0; i < n.size(); ++i)
        if (n[i] == name) return static_cast<int>(i);
    return 0;
}

// An id outside the list reads as "Default". The reference lasts only until the next Add or Reset.
const std::string& SortingLayers::Name(int id) {
    const auto& n = Names();
    return id >= 0 && static_cast<std::size_t>(id) < n.size() ? n[static_cast<std::size_t>(id)] : n[0];
}

void SortingLayers::Reset() { Names().assign({"Default"}); }

// The own-material flag, visibility, slot and remembered pose start at their defaults: they
// describe the original's state, not the copy's.
Renderer::Renderer(const Renderer& o)
    : Component(o), tint_(o.tint_), materials_(o.materials_), sortingLayer_(o.sortingLayer_),
      sortingOrder_(o.sortingOrder_) {}

const Mat4& Renderer::drawnMatrix() const { return blended_ ? blendedPose_ : transform().localToWorldMatrix(); }

const MaterialPtr& Renderer::sharedMaterial() const {
    static const MaterialPtr none;
    return materials_.empty() ? none : materials_.front();
}

void Renderer::SetSharedMaterial(MaterialPtr m) {
    if (materials_.empty())
        materials_.push_back(std::move(m));
    else
        materials_.front() = std::move(m);
    ownMaterial_ = false;
}

void Renderer::SetSharedMaterials(std::vector<MaterialPtr> ms) {
    materials_ = std::move(ms);
    ownMaterial_ = false;
}

// Only the first entry is cloned, the others stay shared. An empty list or a null first entry gets
// a new Material.
const MaterialPtr& Renderer::material() {
    if (materials_.empty()) materials_.push_back(std::make_shared<Material>());
    if (!ownMaterial_) {
        materials_.front() = materials_.front() ? materials_.front()->Clone() : std::make_shared<Material>();
        ownMaterial_ = true;
    }
    return materials_.front();
}

void Renderer::OnEnable() { scene().System<RenderSystem>().Register(*this); }

void Renderer::OnDisable() {
    visible_ = false;
    if (auto* rs = scene().FindSystem<RenderSystem>()) rs->Unregister(*this);
}

}  // namespace eng
