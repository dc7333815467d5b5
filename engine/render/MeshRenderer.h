#pragma once
// MeshRenderer: draws one mesh with its material(s) at its object's transform. Renderers sharing a
// mesh and a material are drawn together in one instanced draw.
//
// Levels of detail (optional): simpler meshes for when the object is small on screen. Each level
// holds from a fraction of the view's height (of the object's bounding sphere) upwards; the first
// level, in order, whose fraction the object reaches is drawn, the last one below all of them. The
// bounds (culling, visibility) are always those of mesh(), the most detailed level.
#include <cstdint>
#include <vector>

#include "engine/render/Renderer.h"

namespace eng {

struct MeshLod {
    MeshPtr mesh;
    float minScreenHeight = 0.0f;  // fraction of the view's height
};

class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;
    MeshRenderer(MeshPtr mesh, MaterialPtr material);
    MeshRenderer(const MeshRenderer&) = default;

    const MeshPtr& mesh() const { return mesh_; }
    // Sets the mesh and drops any levels of detail.
    void SetMesh(MeshPtr m) {
        mesh_ = std::move(m);
        lods_.clear();
        cache_.valid = false;
    }
    // Levels of detail, most detailed first; the first level's mesh becomes mesh().
    void SetLods(std::vector<MeshLod> levels);
    const std::vector<MeshLod>& lods() const { return lods_; }

    // A colour multiplied into the material for this renderer only, without a material copy
    // (white: none). Keeps batching; use material() when the material itself must change.
    Rgba tint() const { return tint_; }
    void SetTint(const Rgba& c) { tint_ = c; }

    // The mesh's bounds in world space; kept until the transform (or an ancestor) moves or the
    // mesh changes, so resting objects pay for it once.
    Bounds worldBounds() const override;
    void CollectDraws(const CameraView& view, DrawList& list) override;
    // A box mesh (Mesh::isBox) with a material that occludes, and no levels of detail.
    bool OccluderBox(Mat4& model, Bounds& local) const override;

private:
    // The last world bounds and what they were computed from. A copy starts empty: its transform
    // is another one, whose change count says nothing about this one's.
    struct BoundsCache {
        BoundsCache() = default;
        BoundsCache(const BoundsCache&) {}
        BoundsCache& operator=(const BoundsCache&) { return *this = BoundsCache(); }
        BoundsCache& operator=(BoundsCache&&) = default;
        Bounds bounds;
        const Mesh* mesh = nullptr;
        std::uint64_t meshVersion = 0;
        unsigned long long transformVersion = 0;
        bool valid = false;
    };

    MeshPtr mesh_;
    std::vector<MeshLod> lods_;
    mutable BoundsCache cache_;
};

}  // namespace eng
