#include "engine/render/MeshRenderer.h"

#include "engine/render/RenderSystem.h"
#include "engine/scene/Transform.h"

namespace eng {

MeshRenderer::MeshRenderer(MeshPtr mesh, MaterialPtr material) : mesh_(std::move(mesh)) {
    SetSharedMaterial(std::move(material));
}

Bounds MeshRenderer::worldBounds() const {
    if (!mesh_) return {};
    return mesh_->bounds().Transformed(transform().localToWorldMatrix());
}

void MeshRenderer::CollectDraws(const CameraView& /*view*/, DrawList& list) {
    if (mesh_) list.Add(*this, *mesh_, transform().localToWorldMatrix(), tint_);
}

}  // namespace eng
