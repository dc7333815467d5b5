#pragma once
// RenderBackend: what executes the draw lists the render system builds. The GL backend draws; the
// null backend only counts, so headless runs build exactly the same lists (and run the same culling
// and visibility tests) without a GPU.
//
// One frame: BeginFrame(width, height), then DrawView once per camera (in camera depth order), then
// EndFrame. Within a view, batches are drawn in the order given; every batch is one instanced draw of
// one mesh with one material over instances [firstInstance, firstInstance + instanceCount).
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class Mesh;
class Material;

// Per-instance data, as the shaders read it (locations 4 to 8). Normals are turned by the cofactors
// of the matrix's 3x3 part in the shader (exact for any scale, mirrored ones included).
struct InstanceData {
    float model[12];   // the three top rows of the local-to-world matrix (the fourth is 0 0 0 1)
    float tint[4];     // the material's "_Color" times the renderer's tint (sprite or particle colour)
    float uvRect[4];   // the mesh's texture coordinates scaled by xy and moved by zw (glyphs, sprites)

    static InstanceData Make(const Mat4& model, const Rgba& tint, const Vec4& uvRect = {1.0f, 1.0f, 0.0f, 0.0f});
};

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;  // from the bottom-left corner
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct ViewSetup {
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Mat4 viewProjection{1.0f};
    Vec3 cameraPosition{0.0f};
    PixelRect viewport;
    bool clearColor = true;
    bool clearDepth = true;
    Rgba background = Rgba::Black();
    // The scene's directional light: direction TOWARDS the light (world), colour, and ambient.
    Vec3 lightDirection{0.0f, 1.0f, 0.0f};
    Rgba lightColor = Rgba::White();
    Rgba ambient{0.0f, 0.0f, 0.0f, 1.0f};
    // The interface, and the cameras drawn over it: drawn at the screen's full resolution, whatever
    // the render scale of the scene's views (see GlBackend::SetRenderScale).
    bool overlay = false;
};

// One instanced draw. The material's "_Color" is NOT applied by the backend: it is already in each
// instance's tint, so materials that differ only in "_Color" share a batch (see DrawList).
struct DrawBatch {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    std::uint32_t firstInstance = 0;
    std::uint32_t instanceCount = 0;
};

struct FrameStats {
    int views = 0;
    int drawCalls = 0;        // instanced draws issued (or that would be, for the null backend)
    int instances = 0;        // objects drawn
    long long triangles = 0;  // triangles drawn, all instances
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual const char* name() const = 0;
    // True for the backend that draws nothing.
    virtual bool isNull() const { return false; }
    virtual void BeginFrame(int width, int height);
    virtual void DrawView(const ViewSetup& view, const std::vector<InstanceData>& instances,
                          const std::vector<DrawBatch>& batches);
    virtual void EndFrame();

    // Counters of the last complete frame and of the frame in progress.
    const FrameStats& lastFrame() const { return last_; }
    const FrameStats& currentFrame() const { return current_; }

protected:
    FrameStats current_;
    FrameStats last_;
};

// Counts, draws nothing. For headless runs and tests.
class NullBackend final : public RenderBackend {
public:
    const char* name() const override { return "null"; }
    bool isNull() const override { return true; }
};

}  // namespace eng
