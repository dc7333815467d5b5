#pragma once
// Procedural shapes: the art of the shop is made of these, alone or merged into compounds.
//
// Every shape is centred on the origin (a plane lies in y = 0, a quad in z = 0 facing -z, towards a
// camera looking along +z), has outward normals and outward winding (see Mesh.h), texture coordinates
// in 0..1 per face or around the shape, and white vertex colours. Heights run along y.
#include <vector>

#include "engine/render/Mesh.h"

namespace eng::shapes {

// Which ends of a cylinder-like shape are closed. Leave out the ends another part covers (a bottle's
// neck inside its shoulder): fewer triangles, same look.
enum class Caps { None = 0, Bottom = 1, Top = 2, Both = 3 };

MeshData Box(const Vec3& size);
// A box whose edges and corners are rounded with `radius` (clamped to half the smallest side), each
// rounding made of `segments` steps.
MeshData RoundedBox(const Vec3& size, float radius, int segments = 3);
MeshData Cylinder(float radius, float height, int segments = 24, Caps caps = Caps::Both);
// Apex at +height/2, base at -height/2.
MeshData Cone(float radius, float height, int segments = 24);
// A cylinder whose radius goes from `bottomRadius` to `topRadius` (a cup, a bottle's shoulder).
MeshData Frustum(float bottomRadius, float topRadius, float height, int segments = 24, Caps caps = Caps::Both);
MeshData Sphere(float radius, int rings = 12, int segments = 24);
// `height` is the whole length, caps included (at least 2 * radius).
MeshData Capsule(float radius, float height, int segments = 16, int capRings = 6);
// In the xz plane, facing +y; `subdivisions` quads along each side.
MeshData Plane(float width, float depth, int subdivisions = 1);
// In the xy plane, facing -z; u to the right, v upwards.
MeshData Quad(float width, float height);
// One shared mesh of the quad from (0, 0) to (1, 1) in the xy plane, facing -z, with u along x and v
// along y: scaled and moved per instance, it draws glyphs and sprites in batches.
const MeshPtr& UnitQuad();
MeshData Torus(float majorRadius, float minorRadius, int majorSegments = 24, int minorSegments = 12);

// Flips every triangle whose winding disagrees with its vertex normals, from index `firstIndex` on.
void OrientTriangles(MeshData& data, std::size_t firstIndex = 0);

// A compound: parts placed with their own transform and colour, merged into one mesh so a whole item
// is one draw (and many items one instanced draw).
class CompoundBuilder {
public:
    CompoundBuilder& Add(const MeshData& part, const Vec3& position, const Rgba& color);
    CompoundBuilder& Add(const MeshData& part, const Vec3& position, const Quat& rotation, const Vec3& scale,
                         const Rgba& color);
    CompoundBuilder& Add(const MeshData& part, const Mat4& transform, const Rgba& color);
    const MeshData& data() const { return data_; }
    MeshPtr Build(std::string name = "") const;

private:
    MeshData data_;
};

}  // namespace eng::shapes
