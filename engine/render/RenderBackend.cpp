#include "engine/render/RenderBackend.h"

#include <cmath>
#include <cstring>

#include "engine/render/Mesh.h"

namespace eng {

InstanceData InstanceData::Make(const Mat4& model, const Rgba& tint) {
    InstanceData d;
    std::memcpy(d.model, &model[0][0], sizeof(d.model));
    const glm::mat3 m3(model);
    // A zero scale (a hidden or collapsing object) has no inverse; its triangles are degenerate anyway.
    const glm::mat3 n = std::fabs(glm::determinant(m3)) > 1e-12f ? glm::transpose(glm::inverse(m3)) : glm::mat3(1.0f);
    std::memcpy(d.normal, &n[0][0], sizeof(d.normal));
    d.tint[0] = tint.r;
    d.tint[1] = tint.g;
    d.tint[2] = tint.b;
    d.tint[3] = tint.a;
    return d;
}

void RenderBackend::BeginFrame(int /*width*/, int /*height*/) { current_ = FrameStats{}; }

void RenderBackend::DrawView(const ViewSetup& /*view*/, const std::vector<InstanceData>& /*instances*/,
                             const std::vector<DrawBatch>& batches) {
    ++current_.views;
    for (const DrawBatch& b : batches) {
        if (!b.mesh || !b.material || b.instanceCount == 0 || b.mesh->data().indices.empty()) continue;
        ++current_.drawCalls;
        current_.instances += static_cast<int>(b.instanceCount);
        current_.triangles += static_cast<long long>(b.mesh->data().triangleCount()) * b.instanceCount;
    }
}

void RenderBackend::EndFrame() { last_ = current_; }

}  // namespace eng
