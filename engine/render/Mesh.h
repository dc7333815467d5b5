#pragma once
// Mesh: triangles on the CPU (positions, normals, texture coordinates, per-vertex colours), with
// their bounds. The GPU copy is made and refreshed by the GL backend when it first draws the mesh and
// whenever version() changed since; a headless run never makes one.
//
// Conventions: +z is forward, +y up, +x right (the view mirrors z, so the camera sees +x on the right
// when it looks along +z). Triangles wind so that cross(b - a, c - a) points out of the surface.
// Meshes are shared: keep them in shared_ptr and let many renderers use one.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

// Colour as four bytes (vertex colours).
struct Color32 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    static Color32 From(const Rgba& c);
    Rgba ToRgba() const;
    friend bool operator==(const Color32&, const Color32&) = default;
};

struct Vertex {
    Vec3 position{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    Vec2 uv{0.0f};
    Color32 color{};
};

// An axis-aligned box. An empty box has min > max.
struct Bounds {
    Vec3 min{1e30f};
    Vec3 max{-1e30f};

    bool empty() const { return min.x > max.x; }
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 extents() const { return (max - min) * 0.5f; }
    Vec3 size() const { return max - min; }
    // Radius of the sphere around center() that holds the box.
    float radius() const;
    void Encapsulate(const Vec3& p);
    void Encapsulate(const Bounds& b);
    // The box around this box transformed by `m`.
    Bounds Transformed(const Mat4& m) const;
};

// Vertices and triangle indices, the raw material of meshes and of the shape generators.
struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle

    std::size_t triangleCount() const { return indices.size() / 3; }
    // Appends `part` moved by `transform` (normals follow the inverse transpose).
    void Append(const MeshData& part, const Mat4& transform = Mat4(1.0f));
    // Appends `part` moved by `transform` with every vertex coloured `color`.
    void Append(const MeshData& part, const Mat4& transform, const Rgba& color);
    void SetColor(const Rgba& color);
    Bounds ComputeBounds() const;
    // Recomputes per-vertex normals from the triangles (area-weighted).
    void RecalculateNormals();
};

class Mesh {
public:
    Mesh();
    explicit Mesh(MeshData data, std::string name = "");
    // A copy is a new mesh with its own GPU copy.
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh&) = delete;
    ~Mesh();

    const MeshData& data() const { return data_; }
    // Replaces the contents (bumps version(), recomputes bounds).
    void SetData(MeshData data);
    // Edits in place: call MarkChanged() afterwards.
    MeshData& EditData() { return data_; }
    void MarkChanged();

    const Bounds& bounds() const { return bounds_; }
    // Every triangle has the very same normal at its three corners (boxes, planes; not spheres or
    // anything smoothed): what depends on the normal alone is one value over each face.
    bool facesFlat() const;
    // The mesh is the surface of its bounds box, whole: its triangles close up (every edge is met
    // once each way), each lies on a face of the box and faces out. Drawn opaque, it hides what lies
    // behind it as the box would (see Occluders).
    bool isBox() const;
    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }

    // Rebuilt every frame (text, trails): the backend keeps a streaming buffer for it.
    bool dynamic() const { return dynamic_; }
    void SetDynamic(bool d) { dynamic_ = d; }

    // Identity for the GPU cache (never reused in a run) and a counter of content changes.
    std::uint64_t id() const { return id_; }
    std::uint64_t version() const { return version_; }

private:
    MeshData data_;
    Bounds bounds_;
    std::string name_;
    std::uint64_t id_;
    std::uint64_t version_ = 1;
    bool dynamic_ = false;
    mutable std::uint64_t facesFlatVersion_ = 0;  // the version facesFlat_ was found for
    mutable bool facesFlat_ = false;
    mutable std::uint64_t isBoxVersion_ = 0;  // the version isBox_ was found for
    mutable bool isBox_ = false;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace eng
