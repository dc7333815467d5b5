#pragma once
// Geometry of the 2D interface: what a graphic builds (UiMesh, in its own rectangle's units) and what
// a frame of the whole interface hands to the renderer (UiDrawList, in screen pixels).
//
// Screen pixels: x from the left edge, y measured UPWARDS from the bottom edge (as eng::Input), so
// the renderer draws the list with an orthographic projection of (0, 0)..(width, height).
// Triangles may wind either way; the renderer draws them without face culling, in list order,
// with ordinary alpha blending (colours are not premultiplied).
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace eng {

// An axis-aligned rectangle.
struct Rect {
    Vec2 min{0.0f, 0.0f};
    Vec2 max{0.0f, 0.0f};

    static Rect FromMinSize(Vec2 min, Vec2 size) { return {min, min + size}; }
    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    // Edges included, so a point on the border of two touching rectangles hits both.
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct UiVertex {
    Vec2 position{0.0f, 0.0f};
    Vec2 uv{0.0f, 0.0f};
    Color32 color{};
};

// What one graphic draws, in its rectangle's units (the same space as RectTransform::rect()).
// texture == nullptr means untextured (the renderer samples its white texture). Text needs no mode
// of its own: the font atlas is white with the glyphs' coverage in alpha, so one shader (texture
// colour times vertex colour) draws images and text alike.
struct UiMesh {
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle, into vertices
    TexturePtr texture;

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    bool empty() const { return indices.empty(); }
    // Two triangles covering [min, max] with the uv rectangle [uvMin, uvMax].
    void AddQuad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color32 color);
    // A quad from four corners (bottom-left, bottom-right, top-right, top-left) and their uvs.
    void AddQuad(const Vec2 (&corners)[4], const Vec2 (&uvs)[4], Color32 color);
    // A fan around vertex `first` (already added) over the vertices that follow it.
    void AddFan(std::uint32_t first, std::uint32_t count);
    // Sum of the triangles' areas (for tests and hit shapes).
    float Area() const;
};

// A run of triangles drawn with one texture. Its indices point only into its own run of vertices
// [firstVertex, firstVertex + vertexCount).
struct UiBatch {
    TexturePtr texture;  // null: white
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    std::uint32_t firstVertex = 0;
    std::uint32_t vertexCount = 0;
};

// The whole interface of one frame, canvases in drawing order, back to front. The batches share the
// textures of the images and fonts, so a list stays drawable even if the interface changes after
// it was built.
class UiDrawList {
public:
    void Clear();
    // Appends `mesh` transformed by `toScreen` with its colours' alpha multiplied by `alpha`. Joins
    // the last batch when the texture matches.
    void Append(const UiMesh& mesh, const glm::mat3& toScreen, float alpha);

    const std::vector<UiVertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    const std::vector<UiBatch>& batches() const { return batches_; }
    bool empty() const { return indices_.empty(); }

private:
    std::vector<UiVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<UiBatch> batches_;
};

// Applies a 2D affine matrix (column-major glm::mat3, last row 0 0 1) to a point.
inline Vec2 TransformPoint2D(const glm::mat3& m, Vec2 p) {
    const glm::vec3 r = m * glm::vec3(p, 1.0f);
    return {r.x, r.y};
}

}  // namespace eng
