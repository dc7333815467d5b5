/*
 * Answers three questions about one mesh at its object's transform: where it is in the world,
 * whether it can serve as an occluder box, and which level of detail to put in the draw list.
 * Without a mesh it has empty bounds, occludes nothing and draws nothing.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/render/RenderSystem.h"
#include "engine/scene/Transform.h"

namespace eng {

MeshRenderer::MeshRenderer(MeshPtr mesh, MaterialPtr material) : mesh_(std::move(mesh)) {
    SetSharedMaterial(std::move(material));
}

Bounds MeshRenderer::worldBounds() const {
    if (!mesh_) return {};
    const unsigned long long moved = transform().version();
    // Both the mesh's identity and its version are compared, since two meshes can share a version
    // number.
    if (!cache_.valid || cache_.mesh != mesh_.get() || cache_.meshVersion != mesh_->version() ||
        cache_.transformVersion != moved) {
        cache_.bounds = mesh_->bounds().Transformed(transform().localToWorldMatrix());
        cache_.mesh = mesh_.get();
        cache_.meshVersion = mesh_->version();
        cache_.transformVersion = moved;
        cache_.valid = true;
    }
    return cache_.bounds;
}

bool MeshRenderer::OccluderBox(Mat4& model, Bounds& local) const {
    // A single level passes, as it is then the mesh that gets drawn.
    if (!mesh_ || lods_.size() > 1 || !mesh_->isBox()) return false;
    const auto& materials = sharedMaterials();
    if (std::none_of(materials.begin(), materials.end(), [](const MaterialPtr& m) { return m && m->occludes(); }))
        return false;
    model = drawnMatrix();
    local = mesh_->bounds();
    return true;
}

void MeshRenderer::SetLods(std::vector<MeshLod> levels) {
    lods_ = std::move(levels);
    mesh_ = lods_.empty() ? nullptr : lods_.front().mesh;
    cache_.valid = false;
}

void MeshRenderer::CollectDraws(const CameraView& view, DrawList& list) {
    if (!mesh_) return;
    const Mat4& model = drawnMatrix();
    const Mesh* mesh = mesh_.get();
    if (lods_.size() > 1) {
        const Bounds b = mesh_->bounds().Transformed(model);
        const float h = view.ScreenHeight(b.center(), b.radius());
        mesh = lods_.back().mesh.get();
        // The first match wins, so fractions should fall along the list: with 0.5, 0.2 and 0.1, a
        // height of 0.3 draws the second level and 0.05 keeps the last.
        for (const MeshLod& l : lods_)
            if (h >= l.minScreenHeight) {
                mesh = l.mesh.get();
                break;
            }
        if (!mesh) return;
    }
    list.Add(*this, *mesh, model, tint_);
}

}  // namespace eng
