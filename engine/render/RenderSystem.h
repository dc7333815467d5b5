#pragma once
// RenderSystem: the scene's renderer, stepped in the Render stage of every frame.
//
// Every simulation step (Step) it tells the components that asked (WatchVisibility) when their
// object's renderers have left the view of every camera (OnBecameInvisible) or come into one
// (OnBecameVisible); with a drawing backend, renderers that follow the simulation (trails) sample.
//
// Every drawn frame (Draw, drawing backends only) it lets every renderer prepare (text rebuilds),
// then for each enabled camera in depth order culls the renderers by their bounding spheres against
// the camera's frustum and layer mask, leaves out those wholly hidden behind a solid box it sees
// (Occluders; Camera::useOcclusionCulling), collects their draws, sorts them (opaque by shader, material
// and mesh so equal ones batch; transparent by sorting layer, order and distance, far first) and
// hands the batches to the backend: one instanced draw per run of equal (mesh, material). Cameras
// that draw over the interface are left to the OverInterfacePass, after the interface.
//
// The visibility hooks come from the frustum tests of the watched objects alone, drawn or not, so
// game logic that depends on visibility runs the same with and without a window, and however many
// steps a drawn frame covers. Renderer::isVisible() is kept for every renderer only when drawing.
//
// Drawing between steps: a windowed loop that runs several steps per drawn frame (or none) calls
// RememberPoses() before the last step of a frame and Draw(blend) after it; renderers and cameras
// are then drawn `blend` of the way from the remembered poses to the current ones, so motion is
// smooth whatever the number of steps per frame. Objects that appeared since, and poses that jumped
// further than any motion of the game (a teleport), are drawn where they are.
//
// Visibility rules: an object is seen when one of the renderers on it (or, if it has none, in its
// children) is active and enabled, has non-empty bounds and lies at least partly in the frustum of an
// enabled camera whose culling mask holds the renderer's layer. OnBecameInvisible fires on the frame
// the object goes from seen to not seen (never for an object that was never seen), on watchers that
// are active and enabled; an inactive watcher starts again from "not seen" when it comes back.
//
// Every watch costs a test per frame, inactive ones included: a component that no longer needs the
// hooks (it can not change any more, or it is disabled) should unwatch itself.
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Occluders.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Scene.h"

namespace eng {

struct CameraView {
    const Camera* camera = nullptr;
    Vec3 position{0.0f};
    Vec3 forward{0.0f, 0.0f, 1.0f};
    Vec3 up{0.0f, 1.0f, 0.0f};
    Vec3 right{1.0f, 0.0f, 0.0f};
    Mat4 view{1.0f};
    Frustum frustum;
    bool orthographic = false;
    float lodFactor = 1.0f;  // 1 / the view's height at distance 1 (perspective) or in all (orthographic)

    // The fraction of the view's height a sphere covers (for levels of detail).
    float ScreenHeight(const Vec3& centre, float radius) const;
};

// The draws of one camera, before sorting and batching. Each entry is one instance of a mesh with a
// material; entries with the same mesh and materials equal apart from "_Color" end up in one batch
// (the colour goes into the instance's tint). Opaque batches are drawn nearest first (by their
// nearest instance), transparent ones after all opaque ones in their sorted order.
class DrawList {
public:
    // One instance of `mesh` drawn with `material`. Sorting layer and order matter for transparent
    // materials only. `uvRect` scales (xy) and moves (zw) the mesh's texture coordinates.
    void Add(const Mesh& mesh, const Material& material, const Mat4& model, const Rgba& tint = Rgba::White(),
             int sortingLayer = 0, int sortingOrder = 0, const Vec4& uvRect = {1.0f, 1.0f, 0.0f, 0.0f});
    // The renderer's materials, one draw each, with its sorting settings.
    void Add(const Renderer& renderer, const Mesh& mesh, const Mat4& model, const Rgba& tint = Rgba::White(),
             const Vec4& uvRect = {1.0f, 1.0f, 0.0f, 0.0f});

    void Clear();
    std::size_t size() const { return items_.size(); }
    // The entries from `first` on are not drawn, yet they sort as if they were: the order of what is
    // drawn, and so which of two surfaces at one depth shows, is the same with or without them.
    void Hide(std::size_t first);
    // Sorts and batches into `instances` and `batches` (both replaced).
    void Build(std::vector<InstanceData>& instances, std::vector<DrawBatch>& batches);

    void SetCamera(const Vec3& position, const Vec3& forward) {
        cameraPos_ = position;
        cameraForward_ = forward;
    }

private:
    struct Item {
        const Mesh* mesh;
        const Material* material;
        std::uint64_t key;  // the material's batch key
        int queue;
        int layer;
        int order;
        float distance;
        std::uint32_t instance;
        bool hidden;
    };
    std::vector<Item> items_;
    std::vector<InstanceData> pending_;
    std::vector<std::uint32_t> orderIndex_;
    std::vector<float> nearest_;  // per batch: its nearest instance
    std::vector<std::uint32_t> batchOrder_;
    std::vector<DrawBatch> reordered_;
    Vec3 cameraPos_{0.0f};
    Vec3 cameraForward_{0.0f, 0.0f, 1.0f};
};

class RenderSystem final : public SceneSystem {
public:
    explicit RenderSystem(Scene& scene);
    ~RenderSystem() override;

    FrameStage stage() const override { return FrameStage::Render; }
    void Step() override;
    void Draw(float blend) override;
    // Prepares the textures of every enabled renderer's materials (Texture::Prepare).
    void PrepareDraw() override;
    // Keeps the poses of every renderer and camera as the "previous step" of the next Draw's blend.
    void RememberPoses();
    // Draws the cameras that draw over the interface (Camera::drawsOverInterface), in depth order,
    // after the interface is drawn: the OverInterfacePass calls it. Nothing headless.
    void DrawOverInterface(float blend);

    // Null by default; the windowed game and screenshots put the GL backend in.
    void SetBackend(std::unique_ptr<RenderBackend> backend);
    RenderBackend& backend() { return *backend_; }
    const FrameStats& lastFrame() const { return backend_->lastFrame(); }

    // Paints `texture` (a deferred one: Texture::Deferred) ahead of its first use, in the drawn frames
    // after this one: one such texture a drawn frame, in the order asked, after the frame's draws.
    // For what is known to come (the next level's theme), so the frame that first shows it does not
    // also paint it. Nothing headless: a null backend draws nothing and paints nothing ahead either.
    void PaintAhead(const TexturePtr& texture);

    void SetAmbient(const Rgba& c) { ambient_ = c; }
    Rgba ambient() const { return ambient_; }

    // Asks for OnBecameInvisible / OnBecameVisible on `component` (see the top of this file). Asking
    // twice is harmless; a destroyed component is forgotten by itself.
    void WatchVisibility(Component& component);
    // Forgets the watch at once (also from inside a hook): no hook reaches `component` from it any more.
    void UnwatchVisibility(Component& component);
    // Components watched now (for tests and benchmarks).
    std::size_t watchCount() const { return watches_.size(); }

    // Enabled cameras, in the order they were enabled.
    const std::vector<Camera*>& cameras() const { return cameras_; }
    std::size_t rendererCount() const { return renderers_.size(); }

    // Called by the components themselves as they are enabled and disabled.
    void Register(Renderer& r);
    void Unregister(Renderer& r);
    void Register(Camera& c);
    void Unregister(Camera& c);
    void Register(Light& l);
    void Unregister(Light& l);

private:
    struct Watch {
        Handle<Component> component;
        bool seen = false;
        // The renderers that decide whether the object is seen, found again whenever the set of
        // enabled renderers has changed since (rendererVersion_) or one of them is gone.
        std::vector<Handle<Renderer>> renderers;
        std::uint64_t version = UINT64_MAX;
    };
    struct Change {
        Handle<Component> component;
        bool visible;
    };
    struct CameraPose {
        const Camera* camera = nullptr;
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    CameraView MakeView(const Camera& camera, float blend) const;
    void SetLight(ViewSetup& view) const;
    void DrawCameras(float blend);
    void DrawCamera(const Camera& camera, float blend, bool overlay);
    std::vector<Camera*> CamerasInDepthOrder(bool overInterface) const;
    void BlendPoses(float blend);
    void EndBlend();
    void NotifyVisibility();
    bool Seen(Watch& watch);

    Scene& scene_;
    std::unique_ptr<RenderBackend> backend_;
    std::vector<Renderer*> renderers_;
    // Textures to paint ahead, oldest first, each with the drawn frame that asked.
    std::deque<std::pair<std::weak_ptr<Texture>, long long>> paintAhead_;
    long long framesDrawn_ = 0;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<Watch> watches_;
    Rgba ambient_{0.18f, 0.18f, 0.22f, 1.0f};
    // Reused every frame.
    DrawList list_;
    std::vector<InstanceData> instances_;
    std::vector<DrawBatch> batches_;
    std::vector<CameraView> views_;
    // views_ holds this frame's views (headless: the camera and its frustum only, made for the
    // frame's first test).
    bool viewsMade_ = false;
    Occluders occluders_;                             // of the camera being drawn
    std::vector<std::pair<Renderer*, Bounds>> seen_;  // what it sees, with the bounds tested
    std::vector<Change> changes_;
    std::vector<Renderer*> scratch_;
    std::uint64_t rendererVersion_ = 0;  // counts renderers enabled and disabled
    std::uint64_t poseStamp_ = 0;        // counts RememberPoses calls
    std::vector<CameraPose> cameraPoses_;  // the cameras' poses at the last RememberPoses
    std::vector<Renderer*> blended_;       // renderers drawn with a blended pose this frame
};

// Draws the cameras that draw over the interface once the interface is drawn (a Render-stage system
// after the UiRenderer's order 100). The render system makes it when the first such camera is enabled.
class OverInterfacePass final : public SceneSystem {
public:
    explicit OverInterfacePass(Scene& scene) : scene_(scene) {}
    FrameStage stage() const override { return FrameStage::Render; }
    int order() const override { return 200; }
    void Step() override {}
    void Draw(float blend) override;

private:
    Scene& scene_;
};

}  // namespace eng
