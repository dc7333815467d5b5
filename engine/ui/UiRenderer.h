#pragma once
// UiRenderer: draws the scene's interface over the 3D picture, once per drawn frame (Scene::Draw).
//
// A Render-stage system that runs after the RenderSystem (order 100 > 0): it takes the UiSystem's
// draw list and hands it to the render system's backend as one more view, an orthographic one of
// the screen in pixels (y up), with the depth cleared so the interface is never hidden by the
// scene. Each batch becomes one draw of a streaming mesh with the "Transparent" shader (texture x
// vertex colour, alpha-blended, no depth writes), in the list's order; a batch the same as in the
// last frame keeps its mesh, so nothing is uploaded for it. With the null backend (headless) it
// draws nothing and builds nothing.
//
// The UiSystem makes this system when it is made, so every scene with a canvas draws its interface.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderBackend.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiMesh.h"

namespace eng {

class UiRenderer final : public SceneSystem {
public:
    explicit UiRenderer(Scene& scene);
    ~UiRenderer() override;

    FrameStage stage() const override { return FrameStage::Render; }
    int order() const override { return 100; }
    void Step() override {}  // nothing for the simulation: it only draws
    void Draw(float blend) override;
    // Prepares the textures of the interface as it is shown now (Texture::Prepare).
    void PrepareDraw() override;

    // Draws issued for the interface in the last frame drawn (0 headless).
    int lastDrawCalls() const { return lastDrawCalls_; }

private:
    const Material& MaterialFor(const TexturePtr& texture);
    // Whether `mesh` already holds batch `b` of this frame's list, vertex for vertex.
    bool Holds(const Mesh& mesh, const UiBatch& b) const;
    MeshData Build(const UiBatch& b) const;

    Scene& scene_;
    UiDrawList list_;
    std::vector<std::unique_ptr<Mesh>> meshes_;  // one per batch, reused frame after frame
    std::unordered_map<const Texture*, MaterialPtr> materials_, usedMaterials_;
    std::vector<InstanceData> instances_;
    std::vector<DrawBatch> batches_;
    int lastDrawCalls_ = 0;
};

}  // namespace eng
