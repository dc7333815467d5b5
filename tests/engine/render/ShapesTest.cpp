/*
 * Builds the stock shapes and checks their geometry from the raw vertices and indices. One shared
 * helper walks the triangles, comparing winding with normals and summing area vectors, and serves
 * both the table of shapes and the mirrored box. The other tests look at facing directions, at the
 * colours and placement of merged parts, and at bounds under a transform.
 */
#include "engine/render/Shapes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using eng::MeshData;
using eng::Vec3;

// Every triangle winds the way its vertex normals point (outward), and for a closed surface the
// area vectors cancel out.
void ExpectOutwardAndClosed(const MeshData& d, bool closed, const std::string& what, bool starShaped = true) {
    // A failed ASSERT leaves only this helper, and the caller goes on. The two here keep the loop
    // from running on a count that is no multiple of three, where i + 2 would pass the end.
    ASSERT_FALSE(d.indices.empty()) << what;
    ASSERT_EQ(d.indices.size() % 3, 0u) << what;
    Vec3 areaSum(0.0f);
    float areaTotal = 0.0f;
    int wrong = 0;
    for (std::size_t i = 0; i < d.indices.size(); i += 3) {
        const auto& a = d.vertices[d.indices[i]];
        const auto& b = d.vertices[d.indices[i + 1]];
        const auto& c = d.vertices[d.indices[i + 2]];
        // The direction follows the winding and the length is twice the area: corners (0,0,0),
        // (1,0,0), (0,1,0) give (0,0,1). The factor of two cancels in the closing test.
        const Vec3 g = glm::cross(b.position - a.position, c.position - a.position);
        // Triangles with almost no area are skipped, as their direction is only rounding noise.
        if (glm::length(g) > 1e-7f && glm::dot(g, a.normal + b.normal + c.normal) < 0.0f) ++wrong;
        // Outward: the normal points away from the centre for shapes seen whole from their centre.
        const Vec3 centroid = (a.position + b.position + c.position) / 3.0f;
        // A triangle that fails both tests adds two to the count, so wrong is not a number of
        // triangles. The torus opts out because its inner side faces the centre.
        if (starShaped && glm::length(g) > 1e-7f && glm::dot(g, centroid) < -1e-6f) ++wrong;
        areaSum += g;
        areaTotal += glm::length(g);
    }
    EXPECT_EQ(wrong, 0) << what;
    if (closed) {
        // The limit grows with the shape: a unit box has areaTotal 12, so its sum may be off by
        // 0.012.
        EXPECT_LT(glm::length(areaSum), 1e-3f * areaTotal) << what;
    }
}

TEST(Shapes, AllShapesFaceOutwardAndCloseUp) {
    struct Case {
        std::string name;
        MeshData data;
        bool closed;
        Vec3 size;
    };
    // The torus measures 2 * (0.5 + 0.1) = 1.2 across and 2 * 0.1 = 0.2 high; the capsule's 1.5 is
    // its full height, caps included.
    const Case cases[] = {
        {"box", eng::shapes::Box({1, 2, 3}), true, {1, 2, 3}},
        {"rounded box", eng::shapes::RoundedBox({1, 2, 3}, 0.2f, 3), true, {1, 2, 3}},
        {"cylinder", eng::shapes::Cylinder(0.5f, 2.0f, 16), true, {1, 2, 1}},
        {"cone", eng::shapes::Cone(0.5f, 1.0f, 16), true, {1, 1, 1}},
        {"frustum", eng::shapes::Frustum(0.5f, 0.25f, 1.0f, 16), true, {1, 1, 1}},
        {"sphere", eng::shapes::Sphere(0.5f, 10, 16), true, {1, 1, 1}},
        {"capsule", eng::shapes::Capsule(0.25f, 1.5f, 12, 4), true, {0.5f, 1.5f, 0.5f}},
        {"torus", eng::shapes::Torus(0.5f, 0.1f, 16, 8), true, {1.2f, 0.2f, 1.2f}},
        {"plane", eng::shapes::Plane(2, 4, 3), false, {2, 0, 4}},
    };
    for (const Case& c : cases) {
        ExpectOutwardAndClosed(c.data, c.closed, c.name, c.name != "torus");
        const eng::Bounds b = c.data.ComputeBounds();
        EXPECT_NEAR(b.size().x, c.size.x, 1e-3f) << c.name;
        EXPECT_NEAR(b.size().y, c.size.y, 1e-3f) << c.name;
        EXPECT_NEAR(b.size().z, c.size.z, 1e-3f) << c.name;
        EXPECT_LT(glm::length(b.center()), 1e-3f) << c.name;
    }
}

TEST(Shapes, PlaneFacesUpAndQuadFacesTheCamera) {
    for (const auto& v : eng::shapes::Plane(1, 1).vertices) EXPECT_EQ(v.normal, Vec3(0, 1, 0));
    for (const auto& v : eng::shapes::Quad(1, 1).vertices) EXPECT_EQ(v.normal, Vec3(0, 0, -1));
}

TEST(Shapes, CompoundKeepsEachPartsColourAndPlacement) {
    eng::shapes::CompoundBuilder b;
    // Centred at 0.3 and 0.6 high, the cylinder spans 0 to 0.6; the sphere spans 0.6 to 0.8, which
    // gives the bounds checked below.
    b.Add(eng::shapes::Cylinder(0.2f, 0.6f, 8), {0, 0.3f, 0}, eng::Rgba::Hex(0x2266ff));
    b.Add(eng::shapes::Sphere(0.1f, 4, 8), {0, 0.7f, 0}, eng::Rgba::Hex(0xff0000));
    const eng::MeshPtr mesh = b.Build("bottle");
    const auto& d = mesh->data();
    const std::size_t cylVerts = eng::shapes::Cylinder(0.2f, 0.6f, 8).vertices.size();
    ASSERT_GT(d.vertices.size(), cylVerts);
    // Parts are appended in the order of Add, so the first vertex is the cylinder's and the last
    // the sphere's.
    EXPECT_EQ(d.vertices.front().color, (eng::Color32{0x22, 0x66, 0xff, 255}));
    EXPECT_EQ(d.vertices.back().color, (eng::Color32{0xff, 0, 0, 255}));
    EXPECT_NEAR(mesh->bounds().min.y, 0.0f, 1e-4f);
    EXPECT_NEAR(mesh->bounds().max.y, 0.8f, 1e-4f);
}

TEST(Shapes, MirroredPartsStayOutward) {
    MeshData d;
    // A scale of -1 on one axis reverses the winding, so Append has to turn the triangles back to
    // match their normals.
    d.Append(eng::shapes::Box({1, 1, 1}), glm::scale(eng::Mat4(1.0f), Vec3(-1, 1, 1)));
    ExpectOutwardAndClosed(d, true, "mirrored box");
}

TEST(Bounds, TransformedBoxHoldsTheRotatedCorners) {
    eng::Bounds b;
    b.Encapsulate(Vec3(-1, -1, -1));
    b.Encapsulate(Vec3(1, 1, 1));
    const eng::Mat4 m = glm::translate(eng::Mat4(1.0f), Vec3(5, 0, 0)) *
                        glm::mat4_cast(glm::angleAxis(eng::kPi / 4, Vec3(0, 1, 0)));
    const eng::Bounds t = b.Transformed(m);
    // Turned by 45 degrees, the corners at (1, 1) in x and z reach sqrt(2), about 1.414, so x runs
    // from 3.586 to 6.414 after the shift.
    EXPECT_NEAR(t.max.x, 5 + std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(t.min.x, 5 - std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(t.max.y, 1.0f, 1e-4f);
    EXPECT_TRUE(eng::Bounds{}.empty());
}

}  // namespace
