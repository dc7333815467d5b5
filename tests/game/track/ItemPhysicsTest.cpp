// Shop items under physics: resting on the shelf, knocked off once, landing once on the floor.
#include "../GameFixture.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shapes.h"

namespace gametest {
namespace {

class ItemPhysicsTest : public GameFixture {
protected:
    game::DropItem* item = nullptr;

    void SetUp() override {
        GameFixture::SetUp();
        Boot([&] { lm->prefStandFirst = &MakeStand("First", game::StandType::linear, 1); });
        AddScreens();
        scene->Frame();
        GameObject& floor = scene->CreateObject("floor");
        floor.AddComponent<eng::BoxCollider>(Vec3(20.0f, 0.2f, 40.0f));
        floor.transform().SetPosition({0.0f, -0.1f, 0.0f});
        floor.SetTag("Finish");
        GameObject& shelf = scene->CreateObject("shelf");
        shelf.AddComponent<eng::BoxCollider>(Vec3(0.5f, 0.04f, 4.0f));
        shelf.transform().SetPosition({1.6f, 0.72f, 2.0f});
        GameObject& t = MakeItem("Jar", 45, 0.2f);
        item = scene->Instantiate(t, {1.6f, 0.74f, 2.0f}, eng::Quat(1, 0, 0, 0)).GetComponent<game::DropItem>();
    }
};

TEST_F(ItemPhysicsTest, RestsUntilKnockedOffThenLandsOnceOnTheFloor) {
    Run(1.0f);
    EXPECT_NEAR(item->transform().position().y, 0.74f, 1e-5f) << "kinematic on its shelf";
    gm->StartGame();
    item->Drop(1.0f);
    item->Drop(4.0f);  // a second drop changes nothing
    EXPECT_FALSE(item->GetComponent<eng::Collider>()->isTrigger());
    EXPECT_FALSE(item->GetComponent<eng::RigidBody>()->isKinematic());
    Run(0.1f);
    EXPECT_LT(item->transform().position().x, 1.6f) << "thrown towards -x";
    EXPECT_GT(item->transform().position().z, 2.0f) << "and forwards";
    for (int frame = 0; frame < 120 && !item->used; ++frame) Run(1.0f / 60.0f);
    ASSERT_TRUE(item->used);
    EXPECT_LT(item->transform().position().y, 0.45f) << "on the floor";
    EXPECT_EQ(gm->Get_MoneySpent(), 45);
    EXPECT_EQ(FloatingPrices(), std::vector<std::string>{"45$"}) << "its price floats up where it landed";
    Run(2.0f);
    EXPECT_TRUE(FloatingPrices().empty()) << "back in the pool";
    EXPECT_EQ(gm->Get_MoneySpent(), 45) << "later floor contacts spend nothing";
}

TEST_F(ItemPhysicsTest, PerfectPushIsFourTimesTheSidewaysPush) {
    game::DropItem* other =
        scene->Instantiate(item->gameObject(), {1.6f, 0.74f, 3.0f}, eng::Quat(1, 0, 0, 0)).GetComponent<game::DropItem>();
    gm->StartGame();
    eng::Random::Global().Seed(5);
    item->Drop(1.0f);
    eng::Random::Global().Seed(5);  // the same two draws
    other->Drop(4.0f);
    Run(1.0f / 60.0f);
    const eng::Vec3 v1 = item->GetComponent<eng::RigidBody>()->velocity();
    const eng::Vec3 v4 = other->GetComponent<eng::RigidBody>()->velocity();
    EXPECT_LT(v1.x, 0.0f);
    EXPECT_NEAR(v4.x, 4.0f * v1.x, 1e-3f);
    EXPECT_NEAR(v4.z, v1.z, 1e-4f) << "the forward push is not multiplied";
}

// Once a knocked-off item has landed and no camera sees it, it is frozen where it lies; an item that
// leaves the view in the air still lands (and spends) before it freezes.
TEST_F(ItemPhysicsTest, ALandedItemOutOfViewIsFrozenWhereItLies) {
    auto mesh = std::make_shared<eng::Mesh>(eng::shapes::Box(Vec3(0.4f)));
    item->gameObject().CreateChild("body").AddComponent<eng::MeshRenderer>(mesh, eng::Material::Toon(eng::Rgba::White()));
    game::DropItem* other =
        scene->Instantiate(item->gameObject(), {1.6f, 0.74f, 3.0f}, eng::Quat(1, 0, 0, 0)).GetComponent<game::DropItem>();
    GameObject& eye = scene->CreateObject("camera");
    eye.AddComponent<eng::Camera>();
    eye.transform().SetPosition({1.0f, 1.0f, -3.0f});  // looking along +z at both items
    gm->StartGame();
    auto* body = item->GetComponent<eng::RigidBody>();
    auto* otherBody = other->GetComponent<eng::RigidBody>();

    item->Drop(1.0f);
    Run(1.5f);
    ASSERT_TRUE(item->used);
    EXPECT_FALSE(body->isKinematic()) << "seen: it lies under physics";
    eye.transform().SetPosition({1.0f, 1.0f, 10.0f});  // the camera has gone past it
    Run(0.1f);
    EXPECT_TRUE(body->isKinematic());
    const Vec3 lies = item->transform().position();
    Run(1.0f);
    EXPECT_EQ(item->transform().position(), lies);

    // The second item: looked at while knocked off, out of view in the air.
    eye.transform().SetPosition({1.0f, 1.0f, -3.0f});
    Run(0.1f);
    other->Drop(1.0f);
    Run(2.0f / 60.0f);
    eye.transform().SetPosition({1.0f, 1.0f, 10.0f});
    Run(2.0f / 60.0f);
    EXPECT_FALSE(other->used);
    EXPECT_FALSE(otherBody->isKinematic()) << "still falling";
    Run(1.5f);
    EXPECT_TRUE(other->used);
    EXPECT_EQ(gm->Get_MoneySpent(), 90) << "both landed and spent";
    EXPECT_TRUE(otherBody->isKinematic());
    EXPECT_LT(other->transform().position().y, 0.45f) << "frozen on the floor";
}

// The cameras watch a knocked-off item only while that can still change it: not before its drop,
// not once it is frozen (by leaving the view after landing, or by the run controller), not while it
// is inactive; a knocked-off item made active again is watched again and still freezes.
TEST_F(ItemPhysicsTest, OnlyKnockedOffItemsThatCanStillFreezeAreWatched) {
    auto mesh = std::make_shared<eng::Mesh>(eng::shapes::Box(Vec3(0.4f)));
    item->gameObject().CreateChild("body").AddComponent<eng::MeshRenderer>(mesh, eng::Material::Toon(eng::Rgba::White()));
    auto copy = [&](float z) {
        return scene->Instantiate(item->gameObject(), {1.6f, 0.74f, z}, eng::Quat(1, 0, 0, 0)).GetComponent<game::DropItem>();
    };
    game::DropItem* hidden = copy(3.0f);
    game::DropItem* quest = copy(4.0f);
    GameObject& eye = scene->CreateObject("camera");
    eye.AddComponent<eng::Camera>();
    eye.transform().SetPosition({1.0f, 1.0f, -3.0f});
    gm->StartGame();
    const eng::RenderSystem& rs = scene->System<eng::RenderSystem>();
    const std::size_t before = rs.watchCount();

    item->Drop(1.0f);
    hidden->Drop(1.0f);
    quest->Drop(1.0f);
    EXPECT_EQ(rs.watchCount(), before + 3);
    quest->Freeze();  // as the run controller does for a quest item
    EXPECT_EQ(rs.watchCount(), before + 2);
    Run(0.35f);
    hidden->gameObject().SetActive(false);  // its shelf left behind, in mid-air
    EXPECT_EQ(rs.watchCount(), before + 1);
    Run(1.15f);
    ASSERT_TRUE(item->used);
    eye.transform().SetPosition({1.0f, 1.0f, 10.0f});  // the camera has gone past
    Run(0.1f);
    EXPECT_TRUE(item->GetComponent<eng::RigidBody>()->isKinematic());
    EXPECT_EQ(rs.watchCount(), before) << "frozen for good";

    hidden->gameObject().SetActive(true);
    EXPECT_EQ(rs.watchCount(), before + 1);
    eye.transform().SetPosition({1.0f, 1.0f, -3.0f});  // seen again (a watch starts from "not seen")
    Run(0.1f);
    eye.transform().SetPosition({1.0f, 1.0f, 10.0f});
    Run(2.0f);
    EXPECT_TRUE(hidden->used);
    EXPECT_TRUE(hidden->GetComponent<eng::RigidBody>()->isKinematic()) << "landed out of view: frozen";
    EXPECT_EQ(rs.watchCount(), before);
}

}  // namespace
}  // namespace gametest
