/*
 * Builds and measures triangle geometry: colours packed to bytes, boxes grown from points, parts
 * joined into one vertex and index list, normals derived from triangles. Mesh adds bounds, an
 * identity and a version to such data. MarkChanged() refreshes the bounds and moves the version
 * on, and facesFlat() and isBox() keep their answers by version, so an in-place edit without that
 * call leaves bounds and answers stale.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/render/GpuResources.h"

namespace eng {

namespace {
// Rounds to the nearest byte instead of truncating: 0.5 becomes 127.5 and then 128.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f)); }
}  // namespace

Color32 Color32::From(const Rgba& c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

Rgba Color32::ToRgba() const {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            static_cast<float>(a) / 255.0f};
}

float Bounds::radius() const { return empty() ? 0.0f : glm::length(extents()); }

void Bounds::Encapsulate(const Vec3& p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
}

void Bounds::Encapsulate(const Bounds& b) {
    // An empty box still holds corners at 1e30 and -1e30; taking those in would stretch this box
    // over everything.
    if (b.empty()) return;
    Encapsulate(b.min);
    Encapsulate(b.max);
}

Bounds Bounds::Transformed(const Mat4& m) const {
    if (empty()) return *this;
    // Arvo's method: the transformed box from the centre and the absolute matrix times the extents.
    const Vec3 c = Vec3(m * Vec4(center(), 1.0f));
    const Vec3 e = extents();
    Vec3 ne(0.0f);
    // glm indexes by column first. Extents (1, 2, 3) under a quarter turn about y become (3, 2,
    // 1); the absolute values keep a negative entry from shrinking the result.
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) ne[row] += std::fabs(m[col][row]) * e[col];
    Bounds out;
    out.min = c - ne;
    out.max = c + ne;
    return out;
}

void MeshData::Append(const MeshData& part, const Mat4& transform) {
    // Taken before anything is added, as the part's indices count from its own first vertex: with
    // 24 vertices already here, its index 3 becomes 27.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    // A mirroring transform turns the winding inside out; swap two corners to keep faces outward.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    vertices.reserve(vertices.size() + part.vertices.size());
    for (const Vertex& v : part.vertices) {
        Vertex w = v;
        w.position = Vec3(transform * Vec4(v.position, 1.0f));
        const Vec3 n = normalMatrix * v.normal;
        const float len = glm::length(n);
        // A normal that comes out with zero or NaN length, as a flattening transform can cause,
        // stays as it was in the part.
        w.normal = len > 0.0f ? n / len : v.normal;
        vertices.push_back(w);
    }
    indices.reserve(indices.size() + part.indices.size());
    for (std::size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        indices.push_back(base + part.indices[i]);
        indices.push_back(base + part.indices[mirrored ? i + 2 : i + 1]);
        indices.push_back(base + part.indices[mirrored ? i + 1 : i + 2]);
    }
}

void MeshData::Append(const MeshData& part, const Mat4& transform, const Rgba& color) {
    // Marks where the new vertices begin, so those present before keep their colours.
    const std::size_t first = vertices.size();
    Append(part, transform);
    const Color32 c = Color32::From(color);
    for (std::size_t i = first; i < vertices.size(); ++i) vertices[i].color = c;
}

void MeshData::SetColor(const Rgba& color) {
    const Color32 c = Color32::From(color);
    for (Vertex& v : vertices) v.color = c;
}

Bounds MeshData::ComputeBounds() const {
    Bounds b;
    for (const Vertex& v : vertices) b.Encapsulate(v.position);
    return b;
}

void MeshData::RecalculateNormals() {
    for (Vertex& v : vertices) v.normal = Vec3(0.0f);
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        Vertex& a = vertices[indices[i]];
        Vertex& b = vertices[indices[i + 1]];
        Vertex& c = vertices[indices[i + 2]];
        // Left unnormalised: its length is twice the triangle's area, so larger triangles pull
        // harder on a shared vertex.
        const Vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        a.normal += n;
        b.normal += n;
        c.normal += n;
    }
    for (Vertex& v : vertices) {
        const float len = glm::length(v.normal);
        // Vertices in no triangle, or whose triangles cancel out, point straight up rather than
        // dividing by zero.
        v.normal = len > 0.0f ? v.normal / len : Vec3(0, 1, 0);
    }
}

Mesh::Mesh() : id_(gpu::NextId()) {}

Mesh::Mesh(MeshData data, std::string name) : data_(std::move(data)), name_(std::move(name)), id_(gpu::NextId()) {
    bounds_ = data_.ComputeBounds();
}

// The version and both cached answers start afresh instead of being copied, along with the new id.
Mesh::Mesh(const Mesh& other)
    : data_(other.data_), bounds_(other.bounds_), name_(other.name_), id_(gpu::NextId()), dynamic_(other.dynamic_) {}

Mesh::~Mesh() { gpu::Released(gpu::Kind::Mesh, id_); }

void Mesh::SetData(MeshData data) {
    data_ = std::move(data);
    MarkChanged();
}

bool Mesh::facesFlat() const {
    if (facesFlatVersion_ == version_) return facesFlat_;
    const auto& v = data_.vertices;
    const auto& idx = data_.indices;
    bool flat = !idx.empty();
    for (std::size_t i = 0; flat && i + 2 < idx.size(); i += 3) {
        if (idx[i] >= v.size() || idx[i + 1] >= v.size() || idx[i + 2] >= v.size()) return false;
        const Vec3& n = v[idx[i]].normal;
        // Compared exactly, without a tolerance: corners that differ by rounding alone count as
        // not flat.
        flat = v[idx[i + 1]].normal == n && v[idx[i + 2]].normal == n;
    }
    facesFlat_ = flat;
    facesFlatVersion_ = version_;
    return flat;
}

bool Mesh::isBox() const {
    if (isBoxVersion_ == version_) return isBox_;
    isBoxVersion_ = version_;
    // Stored up front, so each early return below leaves false as the cached answer for this
    // version.
    isBox_ = false;
    const auto& v = data_.vertices;
    const auto& idx = data_.indices;
    const Bounds& b = bounds_;
    if (idx.empty() || b.empty() || !(b.min.x < b.max.x && b.min.y < b.max.y && b.min.z < b.max.z)) return false;
    // Each triangle on one face of the box, turned outwards.
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        if (idx[i] >= v.size() || idx[i + 1] >= v.size() || idx[i + 2] >= v.size()) return false;
        const Vec3& p0 = v[idx[i]].position;
        const Vec3& p1 = v[idx[i + 1]].position;
        const Vec3& p2 = v[idx[i + 2]].position;
        const Vec3 n = glm::cross(p1 - p0, p2 - p0);
        bool onFace = false;
        for (int a = 0; a < 3 && !onFace; ++a)
            for (const float side : {-1.0f, 1.0f}) {
                const float plane = side < 0.0f ? b.min[a] : b.max[a];
                // Exact comparison works since the bounds are the minimum and maximum of these
                // same positions. On the max x face the normal's x must be above zero; a triangle
                // without area gives zero and fails.
                if (p0[a] == plane && p1[a] == plane && p2[a] == plane && n[a] * side > 0.0f) onFace = true;
            }
        if (!onFace) return false;
    }
    // Closed: every edge, between the same two positions, is met as often in one direction as in
    // the other (the faces' vertices are their own, so edges are matched by position).
    std::vector<Vec3> positions;
    positions.reserve(idx.size());
    for (std::uint32_t i : idx) positions.push_back(v[i].position);
    const auto less = [](const Vec3& a, const Vec3& c) { return std::tie(a.x, a.y, a.z) < std::tie(c.x, c.y, c.z); };
    std::sort(positions.begin(), positions.end(), less);
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    // The rank of a vertex's position among the distinct sorted ones: a cube with 24 vertices,
    // four per face, maps to 0 to 7.
    const auto id = [&](std::uint32_t vertex) {
        return static_cast<std::uint32_t>(
            std::lower_bound(positions.begin(), positions.end(), v[vertex].position, less) - positions.begin());
    };
    std::vector<std::pair<std::uint64_t, int>> edges;
    edges.reserve(idx.size());
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3)
        for (int e = 0; e < 3; ++e) {
            const std::uint32_t from = id(idx[i + static_cast<std::size_t>(e)]);
            const std::uint32_t to = id(idx[i + static_cast<std::size_t>((e + 1) % 3)]);
            const std::uint64_t lo = std::min(from, to), hi = std::max(from, to);
            // Both directions of an edge share one key, the lower number in the upper 32 bits: 2
            // to 5 adds 1, 5 to 2 adds -1, and they cancel. Around a missing face the edges are
            // left unbalanced.
            edges.emplace_back(lo << 32 | hi, from < to ? 1 : -1);
        }
    std::sort(edges.begin(), edges.end());
    for (std::size_t i = 0; i < edges.size();) {
        int balance = 0;
        std::size_t j = i;
        for (; j < edges.size() && edges[j].first == edges[i].first; ++j) balance += edges[j].second;
        if (balance != 0) return false;
        i = j;
    }
    isBox_ = true;
    return true;
}

void Mesh::MarkChanged() {
    bounds_ = data_.ComputeBounds();
    ++version_;
}

}  // namespace eng
