#pragma once
// Renderer: the base of every component that draws (mesh renderers, text meshes, sprites, particles,
// trails). It holds the materials, the sorting layer and order, and the per-renderer tint, and it
// registers itself with the scene's RenderSystem while it is active and enabled.
//
// Materials: sharedMaterial() is the material as authored; changing it changes every renderer that
// shares it. material() gives this renderer its own copy the first time it is called (and keeps
// it), so changes stay local; from then on sharedMaterial() returns that copy too. A renderer copied
// by Instantiate shares its original's current material until it asks for its own.
//
// Several materials draw the mesh once each, in order (an outline over a body, for example).
//
// Sorting: transparent things are drawn after opaque ones, by sorting layer (SortingLayers order),
// then sorting order, then from far to near. Opaque things ignore both.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace eng {

class Camera;
class DrawList;
struct CameraView;

// Named sorting layers, drawn in the order they were added. "Default" (id 0) always exists.
class SortingLayers {
public:
    // Id of a layer by name, adding it at the end when it is new.
    static int Add(std::string_view name);
    // Id of a layer by name; 0 ("Default") for a name never added.
    static int Find(std::string_view name);
    static const std::string& Name(int id);
    static void Reset();  // back to just "Default"

private:
    static std::vector<std::string>& Names();
};

class Renderer : public Component {
public:
    Renderer() = default;
    Renderer(const Renderer& other);
    ~Renderer() override = default;

    const MaterialPtr& sharedMaterial() const;
    void SetSharedMaterial(MaterialPtr m);
    // This renderer's own material (a copy made on first use); see the top of this file.
    const MaterialPtr& material();
    void SetMaterial(MaterialPtr m) { SetSharedMaterial(std::move(m)); }
    const std::vector<MaterialPtr>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<MaterialPtr> ms);
    bool hasOwnMaterial() const { return ownMaterial_; }

    int sortingLayerID() const { return sortingLayer_; }
    const std::string& sortingLayerName() const { return SortingLayers::Name(sortingLayer_); }
    void SetSortingLayerName(std::string_view name) { sortingLayer_ = SortingLayers::Add(name); }
    void SetSortingLayerID(int id) { sortingLayer_ = id; }
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int o) { sortingOrder_ = o; }

    // In the view of at least one camera in the last rendered frame (hidden behind a wall or not).
    bool isVisible() const { return visible_; }

    // World-space bounds of what this renderer draws now; empty when it draws nothing.
    virtual Bounds worldBounds() const = 0;

    // The local-to-world matrix to draw with: the transform's, or, while the render system draws
    // between two simulation steps, the blend of the pose at the step before the last and the
    // transform's (see RenderSystem::Draw). Only for drawing: bounds and game logic use the transform.
    const Mat4& drawnMatrix() const;

    // --- called by the render system ---
    // At the end of every simulation step, while a drawing backend is attached (trails lay their
    // points here, so they are the same however often frames are drawn).
    virtual void AfterStep() {}
    // Once per drawn frame before any camera draws (text rebuilds).
    virtual void PrepareFrame() {}
    // Adds what this renderer draws to `list` for one camera (already found to see it).
    virtual void CollectDraws(const CameraView& view, DrawList& list) = 0;
    // The solid box this renderer draws, whole and opaque, if it draws one now: `local` under
    // `model` (as drawn). Things wholly behind it from a camera are not drawn (see Occluders).
    virtual bool OccluderBox(Mat4& model, Bounds& local) const {
        (void)model;
        (void)local;
        return false;
    }
    void SetVisible(bool v) { visible_ = v; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Per-renderer colour multiplied into its materials without copying them (batches stay shared).
    Rgba tint_ = Rgba::White();

private:
    friend class RenderSystem;
    std::vector<MaterialPtr> materials_;
    bool ownMaterial_ = false;
    int sortingLayer_ = 0;
    int sortingOrder_ = 0;
    bool visible_ = false;
    bool blended_ = false;                 // blendedPose_ is what drawnMatrix() gives now
    std::uint32_t slot_ = UINT32_MAX;  // index in the render system's list
    // The pose kept by RenderSystem::RememberPoses, with the stamp of that call and the transform's
    // version then (unchanged since: nothing to blend).
    std::uint64_t rememberedAt_ = 0;
    unsigned long long rememberedVersion_ = 0;
    Mat4 rememberedPose_{1.0f};
    Mat4 blendedPose_{1.0f};
};

}  // namespace eng
