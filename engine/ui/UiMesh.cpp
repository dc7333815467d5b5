/*
 * Builds triangle geometry for single graphics and gathers it into one list for the frame. Append
 * moves a mesh's vertices to screen space, applies the alpha and extends the last batch or starts
 * a new one, so the order of the calls is the drawing order.
 */
#include "engine/ui/UiMesh.h"

#include <cmath>

namespace eng {

void UiMesh::AddQuad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color32 color) {
    const Vec2 corners[4] = {{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, max.y}};
    const Vec2 uvs[4] = {{uvMin.x, uvMin.y}, {uvMax.x, uvMin.y}, {uvMax.x, uvMax.y}, {uvMin.x, uvMax.y}};
    AddQuad(corners, uvs, color);
}

void UiMesh::AddQuad(const Vec2 (&corners)[4], const Vec2 (&uvs)[4], Color32 color) {
    // Corners run round the rectangle, as the other overload needs: it splits the quad along the
    // diagonal from corner 0 to corner 2.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (int i = 0; i < 4; ++i) vertices.push_back({corners[i], uvs[i], color});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void UiMesh::AddFan(std::uint32_t first, std::uint32_t count) {
    // `count` includes `first`: a count of 4 from vertex 0 gives (0, 1, 2) and (0, 2, 3), and
    // fewer than 3 gives nothing.
    for (std::uint32_t i = 1; i + 1 < count; ++i) indices.insert(indices.end(), {first, first + i, first + i + 1});
}

float UiMesh::Area() const {
    double sum = 0.0;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vec2 a = vertices[indices[i]].position;
        const Vec2 b = vertices[indices[i + 1]].position;
        const Vec2 c = vertices[indices[i + 2]].position;
        // The absolute value makes winding irrelevant; overlapping triangles count once each.
        sum += std::fabs(static_cast<double>((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y))) * 0.5;
    }
    return static_cast<float>(sum);
}

void UiDrawList::Clear() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
}

void UiDrawList::Append(const UiMesh& mesh, const glm::mat3& toScreen, float alpha) {
    if (mesh.empty() || alpha <= 0.0f) return;
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    for (const UiVertex& v : mesh.vertices) {
        UiVertex out = v;
        out.position = TransformPoint2D(toScreen, v.position);
        // Rounded to nearest: 255 at alpha 0.5 becomes 128.
        if (alpha < 1.0f) out.color.a = static_cast<std::uint8_t>(std::lround(static_cast<float>(v.color.a) * alpha));
        vertices_.push_back(out);
    }
    // Only the last batch is compared, which preserves the order: textures A, B, A make three
    // batches.
    if (batches_.empty() || batches_.back().texture != mesh.texture) {
        UiBatch b;
        b.texture = mesh.texture;
        b.firstIndex = static_cast<std::uint32_t>(indices_.size());
        b.firstVertex = base;
        batches_.push_back(b);
    }
    // Mesh indices start at 0, so they are shifted to where its vertices landed in the list.
    for (std::uint32_t i : mesh.indices) indices_.push_back(base + i);
    batches_.back().indexCount += static_cast<std::uint32_t>(mesh.indices.size());
    batches_.back().vertexCount += static_cast<std::uint32_t>(mesh.vertices.size());
}

}  // namespace eng
