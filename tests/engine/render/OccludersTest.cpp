// What a solid box hides from an eye, and which meshes are boxes at all.
#include "engine/render/Occluders.h"

#include <gtest/gtest.h>

#include "engine/render/Shapes.h"

namespace {

using eng::Bounds;
using eng::Mat4;
using eng::Occluders;
using eng::Vec3;

// Grown from an empty Bounds by two opposite corners, half the size either way from the centre.
Bounds Box(const Vec3& centre, const Vec3& size) {
    Bounds b;
    b.Encapsulate(centre - size * 0.5f);
    b.Encapsulate(centre + size * 0.5f);
    return b;
}

const Bounds kUnit = Box(Vec3(0.0f), Vec3(1.0f));

// The scale applies first, then the yaw, then the move, so size runs along the box's own axes and
// the turn cannot shear it.
Mat4 Place(const Vec3& position, const Vec3& size, float yawDegrees = 0.0f) {
    Mat4 m = glm::translate(Mat4(1.0f), position);
    m = glm::rotate(m, yawDegrees * eng::kDeg2Rad, Vec3(0, 1, 0));
    return glm::scale(m, size);
}

// The eye at the origin looking along +z; a wall 4 wide, 3 high and 0.1 thick at z = 5.
class OccludersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Begin, Add, Finish, in that order, before anything is asked of the occluders.
        occluders.Begin(Vec3(0.0f), Occluders::NearReach(0.3f, 60.0f, 0.5625f));
        occluders.Add(Place({0, 0, 5}, {4, 3, 0.1f}), kUnit, &wall);
        occluders.Finish();
        // A fatal failure here keeps the test body from running against a set without its wall.
        ASSERT_EQ(occluders.size(), 1u);
    }
    Occluders occluders;
    // Only its address is used, as the wall's identity; the value plays no part.
    int wall = 0;
};

TEST_F(OccludersTest, ABoxWhollyInTheShadowIsHiddenAndOneThatShowsAnywhereIsNot) {
    struct Case {
        const char* what;
        Bounds box;
        bool hidden;
    };
    // The wall's front face, at z = 4.95, sets the shadow's edge: 2 / 4.95 of the depth sideways,
    // 1.5 / 4.95 upwards. At z = 6.75 that is about 2.73 and 2.05, so the box at x = 2.6, reaching
    // 2.85, shows a corner though its inner side at 2.35 is covered.
    const Case cases[] = {
        {"right behind", Box({0, 0, 7}, {0.5f, 0.5f, 0.5f}), true},
        {"far behind, larger than the wall", Box({0, 0, 40}, {8, 8, 8}), true},
        {"touching the back", Box({0, 0, 5.3f}, {0.5f, 0.5f, 0.5f}), true},
        {"in front", Box({0, 0, 3}, {0.5f, 0.5f, 0.5f}), false},
        {"a corner past the edge", Box({2.6f, 0, 7}, {0.5f, 0.5f, 0.5f}), false},
        {"above the shadow's edge", Box({0, 2.2f, 7}, {0.5f, 0.5f, 0.5f}), false},
        {"beside", Box({5, 0, 7}, {0.5f, 0.5f, 0.5f}), false},
        {"behind the eye", Box({0, 0, -7}, {0.5f, 0.5f, 0.5f}), false},
        {"nothing", Bounds{}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(occluders.Hides(c.box, nullptr), c.hidden) << c.what;
    // Never by itself.
    EXPECT_FALSE(occluders.Hides(Box({0, 0, 7}, {0.5f, 0.5f, 0.5f}), &wall));
}

TEST(Occluders, OnlyBoxesWhoseFacesAreDrawnWhereTheEyeLooksCount) {
    const Vec3 eye(0.0f);
    const float reach = Occluders::NearReach(0.3f, 60.0f, 0.5625f);
    const Bounds behind = Box({0, 0, 9}, {0.5f, 0.5f, 0.5f});
    struct Case {
        const char* what;
        Mat4 model;
        bool counts;
    };
    Mat4 sheared = Place({0, 0, 5}, {4, 3, 0.1f});
    // The y axis becomes (1.2, 3, 0), no longer at right angles to x, so the unit box turns into a
    // slanted solid.
    sheared[1] += sheared[0] * 0.3f;
    // The box at z = 0.4 starts at z = 0.15: the eye is outside it, but its front is closer than
    // the 0.3 given to NearReach. The negative width mirrors the box, which reverses the winding
    // of its triangles.
    const Case cases[] = {
        {"a wall ahead", Place({0, 0, 5}, {4, 3, 0.1f}), true},
        {"turned 30 degrees", Place({0, 0, 5}, {4, 3, 0.1f}, 30.0f), true},
        {"a shelf board 1 cm thick", Place({0, 0, 5}, {4, 3, 0.01f}), true},
        {"a foil 1 mm thick", Place({0, 0, 5}, {4, 3, 0.001f}), false},
        {"around the eye", Place({0, 0, 0}, {30, 30, 30}), false},
        {"its front within the near plane's reach", Place({0, 0, 0.4f}, {4, 3, 0.5f}), false},
        {"sheared", sheared, false},
        {"mirrored", Place({0, 0, 5}, {-4, 3, 0.1f}), false},
    };
    for (const Case& c : cases) {
        // A fresh set for each case, so the size is 1 or 0 by that case alone.
        Occluders o;
        o.Begin(eye, reach);
        o.Add(c.model, kUnit, nullptr);
        o.Finish();
        EXPECT_EQ(o.size(), c.counts ? 1u : 0u) << c.what;
        // The box was added with a null owner, so null here would name that owner; the address of
        // o matches none.
        if (c.counts) EXPECT_TRUE(o.Hides(behind, &o)) << c.what;
    }
    // A long wall beside the eye, reaching back past it, counts: it is nowhere near the near plane.
    Occluders o;
    o.Begin(eye, reach);
    // Its near side is at x = -1.9 and it runs from z = -30 to 30. The sight line to (-5.5, 0,
    // 10.5) crosses it at z of about 3.6, while the box at x = -1 stands in front of it.
    o.Add(Place({-2, 0, 0}, {0.2f, 3, 60}), kUnit, nullptr);
    o.Finish();
    ASSERT_EQ(o.size(), 1u);
    EXPECT_TRUE(o.Hides(Box({-6, 0, 10}, {1, 1, 1}), &o));
    EXPECT_FALSE(o.Hides(Box({-1, 0, 10}, {1, 1, 1}), &o));
}

TEST(Occluders, TheLargestOnScreenAreKept) {
    Occluders o;
    o.Begin(Vec3(0.0f), 0.4f);
    // More far walls than are kept, then the near one.
    for (std::size_t i = 0; i < Occluders::kMaxOccluders + 4; ++i)
        o.Add(Place({static_cast<float>(i) * 3.0f - 40.0f, 0, 90}, {2, 2, 0.2f}), kUnit, nullptr);
    // Added last, so keeping the first comers would lose it. The far walls stand at z = 90 and
    // cannot hide a box at z = 7, so the final check passes only if this one was kept.
    o.Add(Place({0, 0, 5}, {4, 3, 0.1f}), kUnit, nullptr);
    o.Finish();
    EXPECT_EQ(o.size(), Occluders::kMaxOccluders);
    EXPECT_TRUE(o.Hides(Box({0, 0, 7}, {0.5f, 0.5f, 0.5f}), &o));
}

TEST(Occluders, AMeshIsABoxWhenItIsTheWholeClosedSurfaceOfItsBounds) {
    // Only indices go; the vertices still include all the corners, so the gap shows in the
    // triangles alone.
    const auto withoutTriangle = [](eng::MeshData d) {
        d.indices.resize(d.indices.size() - 3);
        return d;
    };
    // Swapping two indices in each of the first two triangles reverses their winding and leaves
    // their positions as they were.
    const auto flipped = [](eng::MeshData d) {
        std::swap(d.indices[1], d.indices[2]);
        std::swap(d.indices[4], d.indices[5]);
        return d;
    };
    struct Case {
        const char* what;
        eng::MeshData data;
        bool box;
    };
    // The two boxes side by side fill their joint bounds, 2 by 1 by 1, yet their touching faces at
    // x = 0.5 lie inside it, so they are not just its surface.
    const Case cases[] = {
        {"box", eng::shapes::Box({1, 2, 3}), true},
        {"box merged alone, moved", eng::shapes::CompoundBuilder().Add(eng::shapes::Box({1, 1, 1}), {0, 2, 0}, eng::Rgba::White()).data(),
         true},
        {"box with a triangle missing", withoutTriangle(eng::shapes::Box({1, 1, 1})), false},
        {"box with a face turned in", flipped(eng::shapes::Box({1, 1, 1})), false},
        {"two boxes side by side", eng::shapes::CompoundBuilder()
                                       .Add(eng::shapes::Box({1, 1, 1}), {0, 0, 0}, eng::Rgba::White())
                                       .Add(eng::shapes::Box({1, 1, 1}), {1, 0, 0}, eng::Rgba::White())
                                       .data(),
         false},
        {"rounded box", eng::shapes::RoundedBox({1, 1, 1}, 0.1f), false},
        {"plane", eng::shapes::Plane(1, 1), false},
        {"sphere", eng::shapes::Sphere(0.5f), false},
        {"nothing", eng::MeshData{}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(eng::Mesh(c.data).isBox(), c.box) << c.what;
}

}  // namespace
