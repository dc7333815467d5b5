// Ray casts and what shapes the world sees: masks, triggers, placement, scale, compounds.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using eng::LayerMask;
using eng::Layers;
using eng::QueryTriggers;
using eng::RaycastHit;

// Casts rays into small scenes and compares the collider, point, normal and distance that come
// back with values worked out by hand. The RaycastTest cases start from a column of four thin
// slabs, built afresh for each test, and shapes that must not meet it stand to the side. The
// exact-shape test uses the bare fixture instead, so its world starts empty, and the last test
// needs no world at all. Nothing here steps the scene, so answers must come from transforms, flags
// and layers as they stand at the moment of the cast.
constexpr Vec3 kDown(0, -1, 0);

class RaycastTest : public PhysicsTest {
protected:
    // The slabs get their layers by number; the names matter to the tests that build masks with
    // GetMask.
    void SetUp() override {
        world.layers().SetName(8, "Active");
        world.layers().SetName(9, "Props");
        // A column of slabs 1 unit apart, top to bottom: Default, Props, Active, and a floor on Default.
        Slab("default-slab", 3.0f, Layers::kDefault);
        Slab("props-slab", 2.0f, 9);
        Slab("active-slab", 1.0f, 8);
        Slab("floor", 0.0f, Layers::kDefault);
    }
    // A slab is 0.2 thick, so its top lies 0.1 above y: the one at 1 is met from above at 1.1, and
    // the gap to the next runs from 1.1 to 1.9.
    GameObject& Slab(const std::string& name, float y, int layer) {
        GameObject& g = StaticBox(name, Vec3(0, y, 0), Vec3(2, 0.2f, 2));
        g.SetLayer(layer);
        return g;
    }
    // A miss gets a name of its own, so one string comparison covers both outcomes. The hit is
    // read only once Raycast has returned true.
    std::string HitName(const Vec3& origin, LayerMask mask, QueryTriggers q = QueryTriggers::Collide) {
        RaycastHit hit;
        if (!world.Raycast(origin, kDown, 100.0f, mask, hit, q)) return "none";
        return hit.collider->gameObject().name();
    }
};

TEST_F(RaycastTest, HitsOnlyTheLayersInItsMask) {
    const Layers& l = world.layers();
    struct Case {
        LayerMask mask;
        const char* expect;
    };
    // The nearest slab that the mask lets through wins: with Active and Props the ray passes the
    // slab at 3 and stops at the one at 2, before reaching 1. An unknown name adds no bit, so its
    // row expects the same miss as the empty mask.
    const Case cases[] = {
        {l.GetMask({"Active"}), "active-slab"},
        {l.GetMask({"Props"}), "props-slab"},
        {l.GetMask({"Active", "Props"}), "props-slab"},
        {l.GetMask({"Default"}), "default-slab"},
        {Layers::kAllLayers, "default-slab"},
        {l.GetMask({"NoSuchLayer"}), "none"},
        {0u, "none"},
    };
    for (const Case& c : cases) EXPECT_EQ(HitName(Vec3(0, 10, 0), c.mask), c.expect) << c.mask;
}

TEST_F(RaycastTest, ReportsPointNormalDistanceAndRespectsMaximumDistance) {
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast(Vec3(0.5f, 5, -0.25f), kDown, 100.0f, world.layers().GetMask({"Active"}), hit));
    EXPECT_NEAR(hit.point.x, 0.5f, 1e-4f);
    EXPECT_NEAR(hit.point.y, 1.1f, 1e-3f);  // the slab's top
    EXPECT_NEAR(hit.point.z, -0.25f, 1e-4f);
    // From y 5 down to the top at 1.1.
    EXPECT_NEAR(hit.distance, 3.9f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);

    // With 3.8 units to go the ray ends at y 1.2, a tenth above the slab. The mask keeps the
    // higher slabs from being hit instead.
    EXPECT_FALSE(world.Raycast(Vec3(0.5f, 5, 0), kDown, 3.8f, world.layers().GetMask({"Active"}), hit));
    EXPECT_FALSE(world.Raycast(Vec3(0.5f, 5, 0), Vec3(0), 100.0f, Layers::kAllLayers, hit)) << "no direction";
    EXPECT_FALSE(world.Raycast(Vec3(5, 5, 0), kDown, 100.0f, Layers::kAllLayers, hit)) << "beside the column";
}

TEST_F(RaycastTest, TriggersAreHitUnlessTheQueryIgnoresThem) {
    // The zone spans y 4.5 to 5.5, above the whole column, so it is met first unless the query
    // skips it; the next surface down is default-slab's top at 3.1.
    GameObject& zone = StaticBox("zone", Vec3(0, 5, 0), Vec3(1), true);
    EXPECT_EQ(HitName(Vec3(0, 10, 0), Layers::kAllLayers), "zone");
    EXPECT_EQ(HitName(Vec3(0, 10, 0), Layers::kAllLayers, QueryTriggers::Ignore), "default-slab");
    zone.GetComponent<BoxCollider>()->SetTrigger(false);  // queries see pending changes at once
    EXPECT_EQ(HitName(Vec3(0, 10, 0), Layers::kAllLayers, QueryTriggers::Ignore), "zone");
}

TEST_F(RaycastTest, SeesCollidersWhereTheirTransformsAreNow) {
    GameObject& top = *scene.Find("default-slab");
    RaycastHit hit;
    top.transform().SetPosition(Vec3(0, 6, 0));  // no step in between
    ASSERT_TRUE(world.Raycast(Vec3(0, 10, 0), kDown, 100.0f, Layers::kAllLayers, hit));
    EXPECT_NEAR(hit.point.y, 6.1f, 1e-3f);

    // Disabling the collider, deactivating the object and changing its layer are tried one at a
    // time. Each of the first two is undone before the next, or it could account for the later
    // miss.
    top.GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(HitName(Vec3(0, 10, 0), Layers::kAllLayers), "props-slab");
    top.GetComponent<BoxCollider>()->SetEnabled(true);
    top.SetActive(false);
    EXPECT_EQ(HitName(Vec3(0, 10, 0), Layers::kAllLayers), "props-slab");
    top.SetActive(true);
    top.SetLayer(2);  // "Ignore Raycast": out of the default query mask
    EXPECT_EQ(HitName(Vec3(0, 10, 0), Layers::kDefaultRaycastLayers), "props-slab");
}

// The origin is the centre of default-slab, which spans y 2.9 to 3.1, so the first surface the ray
// enters from outside is props-slab's top at 2.1.
TEST_F(RaycastTest, ARayStartingInsideAColliderPassesThroughIt) {
    // An item resting with its origin inside its own collider casts down to the shelf below it.
    EXPECT_EQ(HitName(Vec3(0, 3.0f, 0), Layers::kAllLayers), "props-slab");
}

TEST_F(RaycastTest, ShapeFollowsWorldScaleRotationAndCentre) {
    GameObject& parent = scene.CreateObject("scaled");
    parent.transform().SetPosition(Vec3(10, 0, 0));
    parent.transform().SetLocalScale(Vec3(2));
    parent.transform().SetLocalEulerAngles(Vec3(0, 0, 90));  // local y now runs along world -x
    GameObject& child = parent.CreateChild("box");
    auto& box = child.AddComponent<BoxCollider>(Vec3(1, 0.5f, 1));
    box.SetCenter(Vec3(0, 1, 0));  // one local unit up: world -x by 2

    RaycastHit hit;
    // World extents: x 8 +- 0.5 (the local y half size 0.25, scaled), y 0 +- 1.
    ASSERT_TRUE(world.Raycast(Vec3(8, 10, 0), kDown, 100.0f, Layers::kAllLayers, hit));
    EXPECT_EQ(hit.collider.get(), &box);
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
    // A tenth past the box's edge at x 8.5.
    EXPECT_FALSE(world.Raycast(Vec3(8.6f, 10, 0), kDown, 100.0f, Layers::kAllLayers, hit));
    // At y 0.5 the ray runs between the floor's top at 0.1 and active-slab's underside at 0.9, so
    // the column it starts in does not block it. It meets the box's near face at 8 - 0.5 = 7.5.
    ASSERT_TRUE(world.Raycast(Vec3(0, 0.5f, 0), Vec3(1, 0, 0), 100.0f, Layers::kAllLayers, hit));
    EXPECT_NEAR(hit.point.x, 7.5f, 1e-3f);

    parent.transform().SetLocalScale(Vec3(1));  // x 9 +- 0.25, y 0 +- 0.5
    // The near face is now at 9 - 0.25 = 8.75. The ray drops to y 0.2 because the smaller box
    // reaches only up to 0.5, where the previous ray would graze its edge.
    ASSERT_TRUE(world.Raycast(Vec3(0, 0.2f, 0), Vec3(1, 0, 0), 100.0f, Layers::kAllLayers, hit));
    EXPECT_NEAR(hit.point.x, 8.75f, 1e-3f);

    // A sphere's radius follows the largest axis of a non-uniform scale.
    GameObject& ball = scene.CreateObject("ball");
    ball.transform().SetPosition(Vec3(20, 0, 0));
    ball.transform().SetLocalScale(Vec3(1, 3, 1));
    ball.AddComponent<SphereCollider>(0.5f);
    ASSERT_TRUE(world.Raycast(Vec3(20, 10, 0), kDown, 100.0f, Layers::kAllLayers, hit));
    // Radius 0.5 times the y scale of 3; the x or z scale would put the top at 0.5.
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f);
}

TEST_F(PhysicsTest, RayHitsAreExactOnEveryShape) {
    // Each shape alone at the origin; rays from outside. Bullet's own convex cast would be off by
    // millimetres, which shows when items are settled onto shelves.
    struct Case {
        const char* name;
        int shape;  // 0 box 1 x 0.5 x 1 turned 45 degrees about y, 1 sphere r 0.5, 2 capsule r 0.25 h 1.5 along y
        // Directions are unit vectors, and point and normal are the expected results.
        Vec3 origin, direction, point, normal;
    };
    // Half the diagonal of the box's 1 x 1 footprint: turned 45 degrees, its upright edge stands
    // about 0.707 from the centre.
    const float diag = 0.5f * std::sqrt(2.0f);
    // The slanted rows are 3-4-5 triangles. On the sphere, height 0.3 and radius 0.5 give x -0.4
    // and normal (-0.8, 0.6). The capsule's cap is centred at 0.75 - 0.25 = 0.5, so y 0.65 is 0.15
    // above it, and radius 0.25 gives x -0.2 with the same normal. The box edge belongs to two
    // faces; the row expects the normal of the one facing -x and -z.
    const Case cases[] = {
        {"box top", 0, Vec3(0.1f, 5, 0), Vec3(0, -1, 0), Vec3(0.1f, 0.25f, 0), Vec3(0, 1, 0)},
        {"box edge", 0, Vec3(-5, 0, 0), Vec3(1, 0, 0), Vec3(-diag, 0, 0), Vec3(-diag, 0, -diag)},
        {"sphere side", 1, Vec3(0, 0, -5), Vec3(0, 0, 1), Vec3(0, 0, -0.5f), Vec3(0, 0, -1)},
        {"sphere slant", 1, Vec3(-5, 0.3f, 0), Vec3(1, 0, 0), Vec3(-0.4f, 0.3f, 0), Vec3(-0.8f, 0.6f, 0)},
        {"capsule side", 2, Vec3(5, 0.2f, 0), Vec3(-1, 0, 0), Vec3(0.25f, 0.2f, 0), Vec3(1, 0, 0)},
        {"capsule top", 2, Vec3(0, 5, 0), Vec3(0, -1, 0), Vec3(0, 0.75f, 0), Vec3(0, 1, 0)},
        {"capsule bottom", 2, Vec3(0, -5, 0), Vec3(0, 1, 0), Vec3(0, -0.75f, 0), Vec3(0, -1, 0)},
        {"capsule cap slant", 2, Vec3(-5, 0.65f, 0), Vec3(1, 0, 0), Vec3(-0.2f, 0.65f, 0), Vec3(-0.8f, 0.6f, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& g = scene.CreateObject(c.name);
        if (c.shape == 0) {
            g.transform().SetLocalEulerAngles(Vec3(0, 45, 0));
            g.AddComponent<BoxCollider>(Vec3(1, 0.5f, 1));
        } else if (c.shape == 1) {
            g.AddComponent<SphereCollider>(0.5f);
        } else {
            g.AddComponent<eng::CapsuleCollider>(0.25f, 1.5f, 1);
        }
        eng::RaycastHit hit;
        ASSERT_TRUE(world.Raycast(c.origin, c.direction, 20.0f, eng::Layers::kAllLayers, hit));
        EXPECT_NEAR(glm::length(hit.point - c.point), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::length(hit.normal - c.normal), 0.0f, 1e-4f);
        EXPECT_NEAR(hit.distance, glm::length(c.point - c.origin), 1e-4f);
        // The next shape goes to the same spot, so this one has to be gone before the next cast.
        scene.DestroyImmediate(g);
    }
}

TEST_F(RaycastTest, APartOfACompoundBodyIsReportedAsItsOwnCollider) {
    GameObject& body = scene.CreateObject("bottle");
    // At x -5 the body is clear of the slabs, which end at -1. The base spans y 0.3 to 0.7, and
    // the neck is centred at 0.9 with its top at 1.0.
    body.transform().SetPosition(Vec3(-5, 0.5f, 0));
    body.AddComponent<RigidBody>().SetUseGravity(false);
    auto& base = body.CreateChild("base").AddComponent<BoxCollider>(Vec3(0.4f));
    GameObject& neck = body.CreateChild("neck");
    neck.transform().SetLocalPosition(Vec3(0, 0.4f, 0));
    neck.SetLayer(9);
    auto& neckShape = neck.AddComponent<SphereCollider>(0.1f);

    RaycastHit hit;
    ASSERT_TRUE(world.Raycast(Vec3(-5, 10, 0), kDown, 100.0f, Layers::kAllLayers, hit));
    EXPECT_EQ(hit.collider.get(), &neckShape);
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
    // This mask leaves out the neck's layer 9, so the ray goes on to the base's top at 0.5 + 0.2 =
    // 0.7.
    ASSERT_TRUE(world.Raycast(Vec3(-5, 10, 0), kDown, 100.0f, Layers::Bit(Layers::kDefault), hit));
    EXPECT_EQ(hit.collider.get(), &base) << "each part keeps its own layer for queries";
    EXPECT_NEAR(hit.point.y, 0.7f, 1e-3f);

    neck.transform().SetLocalPosition(Vec3(0, 0.6f, 0));  // a part moved within its body
    ASSERT_TRUE(world.Raycast(Vec3(-5, 10, 0), kDown, 100.0f, Layers::kAllLayers, hit));
    EXPECT_EQ(hit.collider.get(), &neckShape);
    // Body at 0.5, neck offset 0.6, radius 0.1.
    EXPECT_NEAR(hit.point.y, 1.2f, 1e-3f);
}

TEST(LayersTest, DefaultsNamesMasksAndMatrix) {
    eng::Layers l;
    EXPECT_EQ(l.NameToLayer("Default"), 0);
    EXPECT_EQ(l.NameToLayer("TransparentFX"), 1);
    EXPECT_EQ(l.NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(l.NameToLayer("UI"), 5);
    EXPECT_EQ(l.NameToLayer("Active"), -1);
    EXPECT_EQ(l.NameToLayer(""), -1);

    EXPECT_TRUE(l.SetName(8, "Active"));
    EXPECT_FALSE(l.SetName(32, "Nowhere"));
    EXPECT_FALSE(l.SetName(-1, "Nowhere"));
    EXPECT_EQ(l.LayerToName(8), "Active");
    EXPECT_EQ(l.LayerToName(40), "");
    // The unknown name is skipped without spoiling the rest of the mask.
    EXPECT_EQ(l.GetMask({"Active", "Default", "Missing"}), (1u << 8) | 1u);
    EXPECT_TRUE(l.SetName(9, "Active")) << "a name belongs to one layer";
    EXPECT_EQ(l.NameToLayer("Active"), 9);
    EXPECT_EQ(l.LayerToName(8), "");

    EXPECT_TRUE(l.Collides(0, 31));
    const auto before = l.matrixVersion();
    // One call clears the pair in both directions, while a layer's entry with itself stays as it
    // was.
    l.SetCollision(3, 7, false);
    EXPECT_FALSE(l.Collides(3, 7));
    EXPECT_FALSE(l.Collides(7, 3));
    EXPECT_TRUE(l.Collides(3, 3));
    // Every bit but 7 is still set.
    EXPECT_EQ(l.CollisionMask(3), ~(1u << 7));
    EXPECT_NE(l.matrixVersion(), before);
    const auto after = l.matrixVersion();
    l.SetCollision(3, 7, false);
    EXPECT_EQ(l.matrixVersion(), after) << "no change, no new version";
    EXPECT_FALSE(l.SetCollision("Active", "Missing", false));
    EXPECT_FALSE(l.Collides(-1, 0));
}

}  // namespace
}  // namespace physics_test
