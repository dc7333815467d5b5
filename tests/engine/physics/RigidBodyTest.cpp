// Rigid bodies: forces, write-back, following transforms, sleeping, copies, determinism.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

// Steps small scenes and checks both directions of the link between a body and its transform,
// along with sleeping, waking and copying. The expected values count one step of kDt for each
// Frame call, so a number of frames is also a span of time: 60 make one second. Most tests use the
// fixture's scene and compare against hand-worked positions and velocities. The determinism test
// instead compares two runs of a pile with each other, and each run owns its scene.
constexpr float kDt = eng::Time::kFixedStep;

TEST_F(PhysicsTest, AddForceActsOverTheNextStepOnly) {
    GameObject& g = scene.CreateObject("crate");
    g.AddComponent<BoxCollider>(Vec3(0.5f));
    auto& body = g.AddComponent<RigidBody>();
    body.SetMass(2.0f);
    body.SetUseGravity(false);
    body.SetAngularDrag(0.0f);
    scene.Frame();

    body.AddForce(Vec3(60, 0, 0));
    body.AddForce(Vec3(0, 0, -12));  // forces of one step add up
    scene.Frame();
    // 60 / 2 = 30 units per second squared over a 1/60 step gives 0.5; the z force gives -0.1 in
    // the same way.
    EXPECT_NEAR(body.velocity().x, 60.0f / 2.0f * kDt, 1e-5f);
    EXPECT_NEAR(body.velocity().z, -12.0f / 2.0f * kDt, 1e-5f);
    const Vec3 after1 = g.transform().position();
    // The step moves the body with the velocity it has just gained, so it has already travelled
    // 0.5 * kDt; moving with the old velocity would leave it at 0.
    EXPECT_NEAR(after1.x, 0.5f * kDt, 1e-5f);

    Frames(10);  // the force is gone: constant velocity
    EXPECT_NEAR(body.velocity().x, 0.5f, 1e-5f);
    EXPECT_NEAR(g.transform().position().x, after1.x + 10.0f * 0.5f * kDt, 1e-4f);
}

TEST_F(PhysicsTest, KinematicBodiesIgnoreForcesAndFollowTheirTransforms) {
    GameObject& g = BodyBox("lift", Vec3(0, 1, 0), Vec3(1), true);
    auto& body = *g.GetComponent<RigidBody>();
    // Neither the force nor the velocity may leave a trace, so the checks after 30 frames are
    // exact, with no tolerance.
    body.AddForce(Vec3(0, 1000, 0));
    body.SetVelocity(Vec3(5, 0, 0));
    Frames(30);
    EXPECT_EQ(g.transform().position(), Vec3(0, 1, 0));
    EXPECT_EQ(body.velocity(), Vec3(0));
    EXPECT_TRUE(body.IsSleeping());

    g.transform().SetPosition(Vec3(0, 2, 0));
    scene.Frame();
    EXPECT_FALSE(body.IsSleeping()) << "awake in the step it moved";
    scene.Frame();
    EXPECT_TRUE(body.IsSleeping());
    eng::RaycastHit hit;
    ASSERT_TRUE(world.Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), 20.0f, eng::Layers::kAllLayers, hit));
    // The unit box now centred at y 2 has its top at 2.5, so queries see the new place too.
    EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);
}

TEST_F(PhysicsTest, AMovingKinematicBodyCarriesASleepingBodyRestingOnIt) {
    GameObject& lift = BodyBox("lift", Vec3(0, 0, 0), Vec3(2, 0.2f, 2), true);
    // The lift's top is at 0.1 and the crate's half height is 0.25, so at 0.35 the crate starts
    // just touching and has nowhere to fall.
    GameObject& crate = BodyBox("crate", Vec3(0, 0.35f, 0), Vec3(0.5f), false);
    auto& crateBody = *crate.GetComponent<RigidBody>();
    Frames(200);
    ASSERT_TRUE(crateBody.IsSleeping());
    // The climb is measured from where the crate came to rest, since settling may shift it
    // slightly from 0.35.
    const float rest = crate.transform().position().y;
    for (int i = 0; i < 60; ++i) {  // up 1 unit in a second
        // Moving the lift has to wake the crate, because nothing else touches the crate during the
        // climb.
        lift.transform().SetPosition(lift.transform().position() + Vec3(0, 1.0f / 60.0f, 0));
        scene.Frame();
    }
    EXPECT_NEAR(crate.transform().position().y, rest + 1.0f, 0.03f);
}

TEST_F(PhysicsTest, DynamicBodiesWriteTheirPoseBackAndCanBePlacedByTheirTransform) {
    StaticBox("floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    GameObject& parent = scene.CreateObject("content");
    parent.transform().SetPosition(Vec3(3, 0, 0));
    GameObject& can = parent.CreateChild("can");
    can.transform().SetLocalPosition(Vec3(0, 2, 0));
    // Radius 0.1 and height 0.4 put the centre 0.2 above the floor when the can stands upright;
    // lying on its side it would be at 0.1.
    can.AddComponent<eng::CapsuleCollider>(0.1f, 0.4f);
    auto& body = can.AddComponent<RigidBody>();

    Frames(90);
    EXPECT_NEAR(can.transform().position().x, 3.0f, 1e-3f);
    EXPECT_NEAR(can.transform().position().y, 0.2f, 0.02f) << "standing on the floor";
    // The parent is offset along x only, so local and world y agree while local x stays near 0.
    EXPECT_NEAR(can.transform().localPosition().y, 0.2f, 0.02f) << "written back in the parent's frame";

    body.SetVelocity(Vec3(0, 0, 1));
    can.transform().SetPosition(Vec3(-4, 3, 0));  // placed: keeps its velocity
    scene.Frame();
    EXPECT_NEAR(can.transform().position().x, -4.0f, 1e-4f);
    // One step at the z velocity of 1 set before the move; losing that velocity on placement would
    // leave z at 0.
    EXPECT_NEAR(can.transform().position().z, kDt, 1e-4f);
    EXPECT_LT(can.transform().position().y, 3.0f);
}

TEST_F(PhysicsTest, RestingBodiesSleepAndWakeWhenPushedOrWhenTheirSupportGoes) {
    GameObject& floor = StaticBox("floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    std::vector<RigidBody*> bodies;
    for (int i = 0; i < 5; ++i) {
        // Boxes half a unit wide stand one unit apart, so they do not touch and a push along z on
        // the first gives the second no reason to wake.
        GameObject& g = BodyBox("box" + std::to_string(i), Vec3(static_cast<float>(i), 0.25f, 0), Vec3(0.5f), false);
        bodies.push_back(g.GetComponent<RigidBody>());
    }
    Frames(200);
    for (RigidBody* b : bodies) EXPECT_TRUE(b->IsSleeping());
    EXPECT_EQ(world.awakeObjectCount(), 0u) << "a settled world has nothing awake";

    bodies[0]->AddForce(Vec3(0, 0, 100));
    scene.Frame();
    EXPECT_FALSE(bodies[0]->IsSleeping());
    EXPECT_TRUE(bodies[1]->IsSleeping());
    EXPECT_GT(bodies[0]->velocity().z, 0.0f);

    // The boxes that are still asleep have to notice that the floor is gone, or they would hang at
    // 0.25.
    scene.DestroyImmediate(floor);
    Frames(30);
    for (RigidBody* b : bodies) EXPECT_LT(b->gameObject().transform().position().y, -0.5f) << "nothing to rest on";
}

TEST_F(PhysicsTest, InstantiateCopiesSettingsAndEveryCopyIsItsOwnBody) {
    GameObject& tpl = scene.CreateTemplate("Item");
    auto& tplBody = tpl.AddComponent<RigidBody>();
    tplBody.SetKinematic(true);
    tplBody.SetMass(3.0f);
    GameObject& shape = tpl.CreateChild("shape");
    shape.SetTag("Item");
    auto& tplShape = shape.AddComponent<BoxCollider>(Vec3(0.2f, 0.4f, 0.2f));
    tplShape.SetTrigger(true);
    tplShape.SetCenter(Vec3(0, 0.2f, 0));
    EXPECT_EQ(world.colliderCount(), 0u) << "templates are not in the world";

    // Both copies count in the world as soon as they are made, before any frame has run.
    GameObject& a = scene.Instantiate(tpl, Vec3(0, 0, 0), eng::Quat(1, 0, 0, 0));
    GameObject& b = scene.Instantiate(tpl, Vec3(5, 0, 0), eng::Quat(1, 0, 0, 0));
    EXPECT_EQ(world.colliderCount(), 2u);
    auto* shapeB = b.child(0).GetComponent<BoxCollider>();
    EXPECT_TRUE(shapeB->isTrigger());
    EXPECT_EQ(shapeB->center(), Vec3(0, 0.2f, 0));
    EXPECT_EQ(shapeB->size(), Vec3(0.2f, 0.4f, 0.2f));
    EXPECT_EQ(b.GetComponent<RigidBody>()->mass(), 3.0f);
    scene.Frame();
    // The box sits on a child, and the body it reports is the one on its own copy's root, not the
    // template's.
    EXPECT_EQ(shapeB->attachedRigidbody(), b.GetComponent<RigidBody>());

    // Knock one copy off: the other and the template stay as they were.
    shapeB->SetTrigger(false);
    // There is no floor, so once b is dynamic it falls freely, while a stays kinematic and must
    // keep its exact position.
    b.GetComponent<RigidBody>()->SetKinematic(false);
    Frames(30);
    EXPECT_LT(b.transform().position().y, -1.0f);
    EXPECT_EQ(a.transform().position(), Vec3(0));
    EXPECT_TRUE(a.child(0).GetComponent<BoxCollider>()->isTrigger());
    EXPECT_TRUE(tplShape.isTrigger());
}

// ---- same inputs, same run ----------------------------------------------------------------------

std::vector<float> RunPile() {
    // The scene is local, so a second call starts from nothing the first one left behind.
    Scene scene;
    auto& floor = scene.CreateObject("floor");
    floor.transform().SetPosition(Vec3(0, -0.5f, 0));
    floor.AddComponent<BoxCollider>(Vec3(30, 1, 30)).SetTrigger(false);
    std::vector<GameObject*> items;
    for (int i = 0; i < 40; ++i) {
        GameObject& g = scene.CreateObject("item" + std::to_string(i));
        const float fi = static_cast<float>(i);
        // Five x columns and three z rows repeat while each item starts 0.45 above the last, up to
        // 18.15 for item 39, so the items drop onto one another.
        g.transform().SetPosition(Vec3(0.37f * static_cast<float>(i % 5), 0.6f + 0.45f * fi, 0.21f * static_cast<float>(i % 3)));
        g.transform().SetLocalEulerAngles(Vec3(7.0f * fi, 13.0f * fi, 0));
        switch (i % 3) {
            case 0: g.AddComponent<BoxCollider>(Vec3(0.3f, 0.4f, 0.2f)); break;
            case 1: g.AddComponent<SphereCollider>(0.15f); break;
            // These are items 2, 5, 8 and so on, and i % 2 switches the capsule's axis from one to
            // the next.
            default: g.AddComponent<eng::CapsuleCollider>(0.1f, 0.5f, i % 2); break;
        }
        auto& body = g.AddComponent<RigidBody>();
        body.SetMass(0.5f + 0.1f * static_cast<float>(i % 4));
        items.push_back(&g);
    }
    std::vector<float> out;
    for (int step = 0; step < 600; ++step) {
        // Steps 0, 50, up to 550 push items 0 to 11, one each, at the same steps in every run.
        if (step % 50 == 0) items[static_cast<std::size_t>(step / 50)]->GetComponent<RigidBody>()->AddForce(Vec3(-80, 0, 40));
        scene.Frame();
    }
    for (GameObject* g : items) {
        const Vec3 p = g->transform().position();
        const eng::Quat r = g->transform().rotation();
        // Seven floats an item, in creation order, make 280 in all.
        out.insert(out.end(), {p.x, p.y, p.z, r.w, r.x, r.y, r.z});
    }
    return out;
}

// Comparing bytes rather than values within a tolerance makes a difference in the last bit of one
// float fail the test.
TEST(PhysicsDeterminismTest, TwoRunsWithTheSameInputsAreBitIdenticalAfter600Steps) {
    const std::vector<float> a = RunPile();
    const std::vector<float> b = RunPile();
    // The byte count below comes from a alone, so b must be known to be as long before memory is
    // compared.
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
    // The pile really moved (this is not two untouched scenes).
    EXPECT_LT(a[1], 5.0f);
}

}  // namespace
}  // namespace physics_test
