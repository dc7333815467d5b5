/*
 * Packs per-instance data for the shaders and keeps the frame counters, which start at zero in
 * BeginFrame, grow with each DrawView and are published by EndFrame.
 */
#include "engine/render/RenderBackend.h"


#include "engine/render/Mesh.h"

namespace eng {

InstanceData InstanceData::Make(const Mat4& model, const Rgba& tint, const Vec4& uvRect) {
    InstanceData d;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) d.model[r * 4 + c] = model[c][r];
    d.tint[0] = tint.r;
    d.tint[1] = tint.g;
    d.tint[2] = tint.b;
    d.tint[3] = tint.a;
    d.uvRect[0] = uvRect.x;
    d.uvRect[1] = uvRect.y;
    d.uvRect[2] = uvRect.z;
    d.uvRect[3] = uvRect.w;
    return d;
}

void RenderBackend::BeginFrame(int /*width*/, int /*height*/) { current_ = FrameStats{}; }

void RenderBackend::DrawView(const ViewSetup& /*view*/, const std::vector<InstanceData>& /*instances*/,
                             const std::vector<DrawBatch>& batches) {
    ++current_.views;
    for (const DrawBatch& b : batches) {
        // Batches that could put nothing on screen are left out of the counts.
        if (!b.mesh || !b.material || b.instanceCount == 0 || b.mesh->data().indices.empty()) continue;
        ++current_.drawCalls;
        current_.instances += static_cast<int>(b.instanceCount);
        // Widened before multiplying, so large instance counts do not overflow an int.
        current_.triangles += static_cast<long long>(b.mesh->data().triangleCount()) * b.instanceCount;
    }
}

void RenderBackend::EndFrame() { last_ = current_; }

}  // namespace eng
