#pragma once
// GlBackend: draws through OpenGL (libepoxy), using only what OpenGL ES 3.0 offers, so the same code
// runs in a desktop 3.3 core context, an ES 3 context and WebGL2 (the browser build).
//
// Contract:
// - Create() needs a current context (the window's) and fails with a message on anything older than
//   GL 3.3 / ES 3.0. Every call after it must happen with that context current; destroy the backend
//   (the render system, the scene) before the context.
// - GPU copies of meshes and textures are made on first draw and refreshed when their version()
//   changes; those of destroyed meshes and textures are freed at the next BeginFrame.
// - Draws into the window's framebuffer, or into an offscreen framebuffer of a chosen size
//   (screenshots, benchmarks) that ReadPixels can then read back.
// - Render scale: below 1, the scene's views (those between BeginFrame and EndFrame that are not
//   overlays) are drawn into a framebuffer of that fraction of the width and height, which is
//   stretched over the target (linear filtering) before the first overlay view or at EndFrame; the
//   overlay views (the interface) are drawn over it at full resolution.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace eng {

class GlBackend final : public RenderBackend {
public:
    static std::unique_ptr<GlBackend> Create(std::string* error = nullptr);
    ~GlBackend() override;
    GlBackend(const GlBackend&) = delete;
    GlBackend& operator=(const GlBackend&) = delete;

    const char* name() const override { return "gl"; }
    void BeginFrame(int width, int height) override;
    void DrawView(const ViewSetup& view, const std::vector<InstanceData>& instances,
                  const std::vector<DrawBatch>& batches) override;
    void EndFrame() override;

    // From the next BeginFrame on, draws into an offscreen framebuffer of width x height pixels;
    // (0, 0) goes back to the window. False when the framebuffer cannot be made.
    bool SetOffscreenTarget(int width, int height);
    bool hasOffscreenTarget() const;

    // The share of the width and height the scene is drawn at, from the next BeginFrame on
    // (clamped to [0.25, 1]; 1, the default, draws at full resolution).
    void SetRenderScale(float scale);
    float renderScale() const;

    // Warm-ups, for a render scale that changes while the game runs: a driver may compile a variant
    // of a program the first time it draws with a state (the shader's blending, culling and depth
    // writes, the sampling of its textures) into a target of other formats, which the scaled target
    // is. With warm-ups on, each state a scene view draws into one of the two targets (full
    // resolution, scaled) is drawn once into the other as well, and the stretch of the scaled target
    // is done once: one such draw at the start of each frame after the first, into pixels the frame
    // then clears. Off by default.
    void SetWarmUp(bool on);

    // Keeps linked shader programs in `folder` where the driver can hand them out (program
    // binaries), and takes them from there on later runs instead of compiling the shaders again.
    // A binary the driver refuses (another driver, another version) is compiled afresh and
    // replaced. Empty (the default): no cache. Call before the first draw.
    void SetProgramCache(std::string folder);

    // Waits until the GPU has finished every command given so far (benchmarks time whole frames).
    void Finish() const;

    // The pixels of what was drawn last (RGBA8, rows from the bottom up), of the target in use.
    std::vector<std::uint8_t> ReadPixels(int width, int height) const;

    bool isGles() const;
    // "Mesa llvmpipe ..." and the GL version string, for logs and benchmarks.
    std::string rendererName() const;
    std::string versionString() const;

private:
    GlBackend();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Writes RGBA8 pixels whose rows run from the bottom up (as ReadPixels gives them) to a PNG file.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& bottomUpRgba,
              std::string* error = nullptr);

}  // namespace eng
