#pragma once
// MeshRenderer: draws one mesh with its material(s) at its object's transform. Renderers sharing a
// mesh and a material are drawn together in one instanced draw.
#include "engine/render/Renderer.h"

namespace eng {

class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;
    MeshRenderer(MeshPtr mesh, MaterialPtr material);
    MeshRenderer(const MeshRenderer&) = default;

    const MeshPtr& mesh() const { return mesh_; }
    void SetMesh(MeshPtr m) { mesh_ = std::move(m); }

    // A colour multiplied into the material for this renderer only, without a material copy
    // (white: none). Keeps batching; use material() when the material itself must change.
    Rgba tint() const { return tint_; }
    void SetTint(const Rgba& c) { tint_ = c; }

    Bounds worldBounds() const override;
    void CollectDraws(const CameraView& view, DrawList& list) override;

private:
    MeshPtr mesh_;
};

}  // namespace eng
