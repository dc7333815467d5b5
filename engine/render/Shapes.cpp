/*
 * Builds the vertices, normals, texture coordinates and indices of the procedural shapes. Round
 * bodies are profiles handed to Revolve, with Disc closing their ends; boxes, planes and quads are
 * FaceGrid patches, and Torus lays its own grid. The three helpers append to a MeshData, so one
 * shape can call several in turn: they offset their indices by the vertices already there, then
 * have OrientTriangles fix the winding of just the triangles they added. That step compares
 * against the vertex normals, so these must be set first. CompoundBuilder merges finished shapes
 * into one mesh.
 */
#include "engine/render/Shapes.h"

#include <algorithm>
#include <cmath>

namespace eng::shapes {

namespace {

// The normal may have any length but zero, since Revolve normalises it after turning it around the
// axis.
struct ProfilePoint {
    float r, y;    // distance from the y axis, height
    float nr, ny;  // normal in the (r, y) plane
};

// Revolves a profile (bottom to top) around the y axis. The seam is doubled for the texture.
void Revolve(MeshData& out, const std::vector<ProfilePoint>& profile, int segments) {
    segments = std::max(3, segments);
    const auto base = static_cast<std::uint32_t>(out.vertices.size());
    // Running length along the profile, so the texture is spread by distance and not by point
    // count: points at distances 0, 1 and 4 get v = 0, 0.25 and 1. A profile of no length divides
    // by 1 instead. At least one point is needed for v.back().
    std::vector<float> v(profile.size(), 0.0f);
    for (std::size_t i = 1; i < profile.size(); ++i)
        v[i] = v[i - 1] + std::hypot(profile[i].r - profile[i - 1].r, profile[i].y - profile[i - 1].y);
    const float total = v.back() > 0.0f ? v.back() : 1.0f;
    const auto cols = static_cast<std::uint32_t>(segments + 1);
    for (std::size_t i = 0; i < profile.size(); ++i) {
        const ProfilePoint& p = profile[i];
        for (int j = 0; j <= segments; ++j) {
            const float u = static_cast<float>(j) / static_cast<float>(segments);
            const float a = u * 2.0f * kPi;
            const float c = std::cos(a), s = std::sin(a);
            Vertex vx;
            vx.position = {p.r * c, p.y, p.r * s};
            vx.normal = glm::normalize(Vec3(p.nr * c, p.ny, p.nr * s));
            vx.uv = {u, v[i] / total};
            out.vertices.push_back(vx);
        }
    }
    const std::size_t firstIndex = out.indices.size();
    for (std::uint32_t i = 0; i + 1 < profile.size(); ++i) {
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j) {
            // a and b are neighbours on one ring, c and d the same two on the next; with 24
            // segments cols is 25, as the seam is doubled. Where a ring has radius 0, as at a
            // cone's apex, one triangle of each pair has no area.
            const std::uint32_t a = base + i * cols + j, b = a + 1, c = a + cols, d = c + 1;
            out.indices.insert(out.indices.end(), {a, c, b, b, c, d});
        }
    }
    OrientTriangles(out, firstIndex);
}

// A flat disc at height y facing up (+y) or down.
void Disc(MeshData& out, float radius, float y, bool up, int segments) {
    segments = std::max(3, segments);
    const auto base = static_cast<std::uint32_t>(out.vertices.size());
    const Vec3 n(0.0f, up ? 1.0f : -1.0f, 0.0f);
    Vertex centre;
    centre.position = {0.0f, y, 0.0f};
    centre.normal = n;
    centre.uv = {0.5f, 0.5f};
    out.vertices.push_back(centre);
    for (int j = 0; j <= segments; ++j) {
        const float a = static_cast<float>(j) / static_cast<float>(segments) * 2.0f * kPi;
        Vertex vx;
        vx.position = {radius * std::cos(a), y, radius * std::sin(a)};
        vx.normal = n;
        vx.uv = {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)};
        out.vertices.push_back(vx);
    }
    const std::size_t firstIndex = out.indices.size();
    // The last rim vertex repeats the first, so base + 2 + j needs no wrapping. This order faces
    // down; for an upward disc OrientTriangles flips each triangle.
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j)
        out.indices.insert(out.indices.end(), {base, base + 1 + j, base + 2 + j});
    OrientTriangles(out, firstIndex);
}

// A grid on one face of a box: `us` and `vs` are coordinates along the face's two axes.
void FaceGrid(MeshData& out, const Vec3& normal, const Vec3& uAxis, const Vec3& vAxis, float offset,
              const std::vector<float>& us, const std::vector<float>& vs, const Vec2& halfUv) {
    const auto base = static_cast<std::uint32_t>(out.vertices.size());
    for (float vv : vs)
        for (float uu : us) {
            Vertex vx;
            vx.position = normal * offset + uAxis * uu + vAxis * vv;
            vx.normal = normal;
            // Maps -halfUv..halfUv to 0..1: with halfUv.x = 2, uu = -2 gives 0 and uu = 2 gives 1.
            // Both halves are divisors, so neither may be zero.
            vx.uv = {uu / (2.0f * halfUv.x) + 0.5f, vv / (2.0f * halfUv.y) + 0.5f};
            out.vertices.push_back(vx);
        }
    const auto cols = static_cast<std::uint32_t>(us.size());
    const std::size_t firstIndex = out.indices.size();
    for (std::uint32_t j = 0; j + 1 < vs.size(); ++j)
        for (std::uint32_t i = 0; i + 1 < cols; ++i) {
            const std::uint32_t a = base + j * cols + i, b = a + 1, c = a + cols, d = c + 1;
            out.indices.insert(out.indices.end(), {a, b, c, b, d, c});
        }
    OrientTriangles(out, firstIndex);
}

struct BoxFace {
    Vec3 n, u, v;
};
// In every row the cross product of u and v is n, so FaceGrid's index order already faces
// outwards. Keep that when editing a row; u and v also set which way the texture runs.
const BoxFace kFaces[6] = {
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
};

// Half extent along one of the unit axes above. The sign is dropped because some point the
// negative way: (0, 0, -1) with half (1, 2, 3) gives 3.
float Along(const Vec3& axis, const Vec3& half) { return std::fabs(glm::dot(axis, half)); }

}  // namespace

// A triangle agrees when the cross product of its edges points to the same side as the sum of its
// three normals; otherwise swapping two indices turns it round. A triangle without area gives 0
// and is left alone.
void OrientTriangles(MeshData& d, std::size_t firstIndex) {
    for (std::size_t i = firstIndex; i + 2 < d.indices.size(); i += 3) {
        const Vertex& a = d.vertices[d.indices[i]];
        const Vertex& b = d.vertices[d.indices[i + 1]];
        const Vertex& c = d.vertices[d.indices[i + 2]];
        const Vec3 g = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::dot(g, a.normal + b.normal + c.normal) < 0.0f) std::swap(d.indices[i + 1], d.indices[i + 2]);
    }
}

// Each face has its own four vertices, 24 in all, so that normals stay flat and edges hard.
MeshData Box(const Vec3& size) {
    MeshData d;
    const Vec3 h = size * 0.5f;
    for (const BoxFace& f : kFaces) {
        const float hu = Along(f.u, h), hv = Along(f.v, h);
        FaceGrid(d, f.n, f.u, f.v, Along(f.n, h), {-hu, hu}, {-hv, hv}, {hu, hv});
    }
    return d;
}

MeshData RoundedBox(const Vec3& size, float radius, int segments) {
    const Vec3 h = size * 0.5f;
    radius = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
    if (radius <= 0.0f) return Box(size);
    segments = std::max(1, segments);
    // The rounded surface is every point at distance `radius` from this smaller box.
    const Vec3 inner = h - Vec3(radius);
    // Coordinates along an axis of half size `half`: the rounded run, the flat middle, the rounded run.
    const auto coords = [&](float half) {
        // With half = 1, radius = 0.25 and 3 segments, a is 0.75 and the list starts -1, -0.967,
        // -0.875, -0.75, then mirrors from 0.75 to 1.
        const float a = half - radius;
        std::vector<float> c;
        for (int k = 0; k <= segments; ++k)
            c.push_back(-a - radius * std::cos(static_cast<float>(k) / static_cast<float>(segments) * kPi * 0.5f));
        for (int k = segments; k >= 0; --k)
            c.push_back(a + radius * std::cos(static_cast<float>(k) / static_cast<float>(segments) * kPi * 0.5f));
        // When the radius takes up the whole half side, a is 0 and the two middle values meet;
        // keeping both would add a strip of no width.
        c.erase(std::unique(c.begin(), c.end(), [](float x, float y) { return std::fabs(x - y) < 1e-6f; }), c.end());
        return c;
    };
    MeshData d;
    for (const BoxFace& f : kFaces) {
        const float hu = Along(f.u, h), hv = Along(f.v, h);
        const std::size_t first = d.vertices.size();
        const std::size_t firstIndex = d.indices.size();
        FaceGrid(d, f.n, f.u, f.v, Along(f.n, h), coords(hu), coords(hv), {hu, hv});
        // Project each point of the flat box onto the rounded surface.
        for (std::size_t i = first; i < d.vertices.size(); ++i) {
            Vertex& vx = d.vertices[i];
            // Over the flat middle only the face's own axis is clamped, so the point stays put. On
            // a box edge two axes exceed by `radius`, giving a 45 degree normal from both
            // adjoining faces, so they meet without a gap.
            const Vec3 c = glm::clamp(vx.position, -inner, inner);
            const Vec3 dir = vx.position - c;
            const float len = glm::length(dir);
            vx.normal = len > 0.0f ? dir / len : f.n;
            vx.position = c + vx.normal * radius;
        }
        // FaceGrid checked the winding on the flat grid; positions and normals have changed since.
        OrientTriangles(d, firstIndex);
    }
    return d;
}

MeshData Frustum(float bottomRadius, float topRadius, float height, int segments, Caps caps) {
    MeshData d;
    const float y0 = -height * 0.5f, y1 = height * 0.5f;
    // The side's normal is its profile line turned by 90 degrees: radii 4 and 1 with height 4 give
    // slope 3, len 5 and normal (0.8, 0.6), tilted upwards. Both rings share it, so a cone's apex
    // has usable normals too.
    const float slope = bottomRadius - topRadius;
    const float len = std::hypot(slope, height);
    const float nr = len > 0.0f ? height / len : 1.0f, ny = len > 0.0f ? slope / len : 0.0f;
    Revolve(d, {{bottomRadius, y0, nr, ny}, {topRadius, y1, nr, ny}}, segments);
    const int c = static_cast<int>(caps);
    // Caps values work as bits, 1 for the bottom and 2 for the top. An end of radius 0 gets no
    // disc, which is how Cone stays open at its apex.
    if (bottomRadius > 0.0f && (c & 1)) Disc(d, bottomRadius, y0, false, segments);
    if (topRadius > 0.0f && (c & 2)) Disc(d, topRadius, y1, true, segments);
    return d;
}

MeshData Cylinder(float radius, float height, int segments, Caps caps) {
    return Frustum(radius, radius, height, segments, caps);
}

MeshData Cone(float radius, float height, int segments) { return Frustum(radius, 0.0f, height, segments); }

MeshData Sphere(float radius, int rings, int segments) {
    // A single ring would leave just the two poles, with no surface between them.
    rings = std::max(2, rings);
    std::vector<ProfilePoint> p;
    for (int i = 0; i <= rings; ++i) {
        const float phi = -kPi * 0.5f + kPi * static_cast<float>(i) / static_cast<float>(rings);
        p.push_back({radius * std::cos(phi), radius * std::sin(phi), std::cos(phi), std::sin(phi)});
    }
    MeshData d;
    Revolve(d, p, segments);
    return d;
}

MeshData Capsule(float radius, float height, int segments, int capRings) {
    capRings = std::max(1, capRings);
    // Distance from the middle to each cap's centre: height 2 and radius 0.5 give 0.5, so the ends
    // reach 1 and -1. A height below twice the radius gives 0, a plain sphere taller than asked.
    const float half = std::max(0.0f, height * 0.5f - radius);
    std::vector<ProfilePoint> p;
    for (int i = 0; i <= capRings; ++i) {
        const float phi = -kPi * 0.5f + kPi * 0.5f * static_cast<float>(i) / static_cast<float>(capRings);
        p.push_back({radius * std::cos(phi), -half + radius * std::sin(phi), std::cos(phi), std::sin(phi)});
    }
    // Starts again at phi = 0, so the equator appears in both caps; the band Revolve makes between
    // those two rings is the straight side.
    for (int i = 0; i <= capRings; ++i) {
        const float phi = kPi * 0.5f * static_cast<float>(i) / static_cast<float>(capRings);
        p.push_back({radius * std::cos(phi), half + radius * std::sin(phi), std::cos(phi), std::sin(phi)});
    }
    MeshData d;
    Revolve(d, p, segments);
    return d;
}

MeshData Plane(float width, float depth, int subdivisions) {
    subdivisions = std::max(1, subdivisions);
    std::vector<float> us, vs;
    for (int i = 0; i <= subdivisions; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(subdivisions) - 0.5f;
        us.push_back(t * width);
        vs.push_back(t * depth);
    }
    MeshData d;
    FaceGrid(d, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}, 0.0f, us, vs, {width * 0.5f, depth * 0.5f});
    return d;
}

MeshData Quad(float width, float height) {
    MeshData d;
    FaceGrid(d, {0, 0, -1}, {1, 0, 0}, {0, 1, 0}, 0.0f, {-width * 0.5f, width * 0.5f}, {-height * 0.5f, height * 0.5f},
             {width * 0.5f, height * 0.5f});
    return d;
}

const MeshPtr& UnitQuad() {
    static const MeshPtr quad = [] {
        MeshData d;
        FaceGrid(d, {0, 0, -1}, {1, 0, 0}, {0, 1, 0}, 0.0f, {0.0f, 1.0f}, {0.0f, 1.0f}, {0.5f, 0.5f});
        // FaceGrid assumes a grid centred on 0 and would give 0.5 to 1.5 here, so the corner
        // positions, already 0 to 1, serve as texture coordinates.
        for (Vertex& v : d.vertices) v.uv = {v.position.x, v.position.y};
        return std::make_shared<Mesh>(std::move(d), "unit quad");
    }();
    return quad;
}

MeshData Torus(float majorRadius, float minorRadius, int majorSegments, int minorSegments) {
    MeshData d;
    majorSegments = std::max(3, majorSegments);
    minorSegments = std::max(3, minorSegments);
    const auto cols = static_cast<std::uint32_t>(minorSegments + 1);
    for (int i = 0; i <= majorSegments; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(majorSegments);
        const float a = u * 2.0f * kPi;
        const Vec3 centre(majorRadius * std::cos(a), 0.0f, majorRadius * std::sin(a));
        for (int j = 0; j <= minorSegments; ++j) {
            const float v = static_cast<float>(j) / static_cast<float>(minorSegments);
            const float b = v * 2.0f * kPi;
            // Unit length by construction: the direction from the tube's centre line at angle b,
            // turned to angle a around the y axis.
            const Vec3 n(std::cos(b) * std::cos(a), std::sin(b), std::cos(b) * std::sin(a));
            Vertex vx;
            vx.position = centre + n * minorRadius;
            vx.normal = n;
            vx.uv = {u, v};
            d.vertices.push_back(vx);
        }
    }
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(majorSegments); ++i)
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(minorSegments); ++j) {
            const std::uint32_t a = i * cols + j, b = a + 1, c = a + cols, e = c + 1;
            d.indices.insert(d.indices.end(), {a, c, b, b, c, e});
        }
    OrientTriangles(d);
    return d;
}

CompoundBuilder& CompoundBuilder::Add(const MeshData& part, const Vec3& position, const Rgba& color) {
    return Add(part, glm::translate(Mat4(1.0f), position), color);
}

CompoundBuilder& CompoundBuilder::Add(const MeshData& part, const Vec3& position, const Quat& rotation,
                                      const Vec3& scale, const Rgba& color) {
    // Applied right to left: scale, rotate, then move. The position is therefore not scaled, and a
    // part placed at x = 3 with scale 2 is centred on 3, not 6.
    const Mat4 m = glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation) * glm::scale(Mat4(1.0f), scale);
    return Add(part, m, color);
}

CompoundBuilder& CompoundBuilder::Add(const MeshData& part, const Mat4& transform, const Rgba& color) {
    data_.Append(part, transform, color);
    return *this;
}

// Leaves the builder's data in place, so more parts can be added and Build called again.
MeshPtr CompoundBuilder::Build(std::string name) const { return std::make_shared<Mesh>(data_, std::move(name)); }

}  // namespace eng::shapes
