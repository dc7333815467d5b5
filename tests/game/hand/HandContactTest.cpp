// What the hand's triggers meet: items and obstacles reported once per entry and never while the
// hand's collider is off, stand zones, the camera's markers, the damage and its recovery.
#include "HandFixture.h"

namespace gametest {
namespace {

class HandContactTest : public HandFixture {
protected:
    std::vector<game::DropItem*> items;
    std::vector<Vec3> obstacles;

    void SetUp() override {
        HandFixture::SetUp();
        BootWithRig();
        player->OnItemHit.Subscribe([this](game::DropItem* d) { items.push_back(d); });
        player->OnObstacleHit.Subscribe([this](Vec3 p) { obstacles.push_back(p); });
        SetUpAndStart();
        Run(1.5f);  // cruising at the middle height
    }
    // A point `ahead` units in front of the hand, at its height.
    Vec3 Ahead(float ahead) const { return hand->position() + Vec3(0.0f, 0.0f, ahead); }
};

TEST_F(HandContactTest, ItemsAreReportedOncePerEntryWithTheirShopItem) {
    game::DropItem& jar = LiveItem(Ahead(0.4f));
    GameObject& loose = Volume("loose", "Item", Ahead(1.2f), Vec3(0.15f));
    Run(0.3f);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0], &jar);
    Run(0.6f);  // through the loose volume, a collider tagged "Item" that belongs to no item
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1], nullptr);
    (void)loose;
    Run(1.0f);
    EXPECT_EQ(items.size(), 2u) << "staying in or leaving reports nothing";
    EXPECT_TRUE(jar.dropped) << "the run controller knocked it off";
}

TEST_F(HandContactTest, AnObstacleCostsALifeAndTheHandTouchesNothingForOneSecondAndAFifth) {
    Volume("obstacle", "Obstacle", Ahead(0.3f), Vec3(0.1f));
    Run(0.25f);
    ASSERT_EQ(obstacles.size(), 1u);
    EXPECT_EQ(gm->life, 2);
    EXPECT_FALSE(handRelay->this_collider->isActiveAndEnabled());
    EXPECT_EQ(skinMaterial->mainTexture(), mad);
    // A second obstacle and an item met while the collider is off report nothing.
    const float speed = player->moveSpeed + player->followSpeed;
    Volume("obstacle2", "Obstacle", Ahead(0.4f * speed), Vec3(0.1f));
    LiveItem(Ahead(0.6f * speed));
    Run(0.8f);
    EXPECT_EQ(obstacles.size(), 1u);
    EXPECT_TRUE(items.empty());
    EXPECT_EQ(gm->life, 2);
    Run(0.5f);  // 1.2 s after the hit the collider is back
    EXPECT_TRUE(handRelay->this_collider->isActiveAndEnabled());
    EXPECT_EQ(skinMaterial->mainTexture(), normal);
    const Vec3 third = Ahead(0.3f);
    Volume("obstacle3", "Obstacle", third, Vec3(0.1f));
    Run(0.3f);
    ASSERT_EQ(obstacles.size(), 2u);
    EXPECT_EQ(gm->life, 1);
    // Reported where the hand target was as it touched (trigger radius 0.1 plus the box's half).
    EXPECT_LT(glm::length(obstacles[1] - third), 0.2f);
}

TEST_F(HandContactTest, ALastLifeFailsTheRunAndTheHandStaysDamaged) {
    gm->life = 1;
    Volume("obstacle", "Obstacle", Ahead(0.3f), Vec3(0.1f));
    Run(0.3f);
    EXPECT_EQ(gm->life, 0);
    EXPECT_FALSE(gm->IsReady());
    Run(2.0f);
    EXPECT_FALSE(handRelay->this_collider->isActiveAndEnabled()) << "no recovery after the last life";
    EXPECT_EQ(skinMaterial->mainTexture(), mad);
    EXPECT_FALSE(player->move);
    EXPECT_GT(glm::length(player->IKBody->rightArm.effector.positionOffset), 0.1f);
    player->Init(1.2f, 2.0f, 0.05f, false);  // a continue
    EXPECT_EQ(player->IKBody->rightArm.effector.positionOffset, Vec3(0.0f)) << "no hurt pose drawn into the continue";
    EXPECT_TRUE(handRelay->this_collider->isActiveAndEnabled()) << "the continue enables it again";
    handRelay->Enable_Collider(false);
    player->Init(1.2f, 2.0f, 0.05f, true);
    EXPECT_TRUE(handRelay->this_collider->isActiveAndEnabled()) << "the set-up enables it again";
}

TEST_F(HandContactTest, RecoveryReturnsTheHandToTheActiveStandsProfile) {
    // A straight stand: the point at fraction 0.62 of the profile.
    player->Damage(true);
    Run(0.5f);
    EXPECT_NEAR(glm::length(hand->localPosition() - Vec3(0.116f, 0.608f, 0.186f)), 0.0f, 1e-4f);
    EXPECT_EQ(player->indexHandPosY, 1);
    // The arm draws the hurt hand further back and up than its touch point.
    const eng::Vec3& reach = player->IKBody->rightArm.effector.positionOffset;
    EXPECT_NEAR(glm::length(reach - game::Player::kDamageReachOffset), 0.0f, 1e-4f);
    Run(0.8f);
    const Vec3 p = rig->transform().InverseTransformPoint(player->bCurve->PointAt(0.62f));
    EXPECT_NEAR(glm::length(hand->localPosition() - Vec3(p.x, p.y, 0.0f)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(reach), 0.0f, 1e-5f) << "the drawn hand is back on its touch point";
    EXPECT_NEAR(p.y, 1.27f - 0.62f, 1e-4f);
    EXPECT_NEAR(glm::length(eng::Vec3(glm::eulerAngles(hand->localRotation()))), 0.0f, 1e-4f);

    // A curved stand: its own height at the rig's position.
    GameObject& stand = scene->Instantiate(MakeStand("C1", game::StandType::curve, 1, 4.0f),
                                           {1.63f, 0.0f, rig->transform().position().z - 1.0f},
                                           eng::Quat(1, 0, 0, 0));
    game::Stand* s = stand.GetComponent<game::Stand>();
    gm->SetActiveStand(s);
    player->Damage(true);
    Run(1.0f);  // the recovery reads the rig's position now
    const Vec3 q = rig->transform().InverseTransformPoint(s->GetCurvePoint(rig->transform().position()));
    Run(0.25f);
    EXPECT_NEAR(hand->localPosition().y, q.y, 1e-4f);
    EXPECT_NEAR(hand->localPosition().z, 0.0f, 1e-5f);
}

TEST_F(HandContactTest, ZonesMakeTheirStandActiveAndCurvedOnesAreRidden) {
    GameObject& straight = scene->Instantiate(MakeStand("L9", game::StandType::linear, 1, 2.0f),
                                              Ahead(0.2f) - Vec3(0.0f, 0.84f, 0.0f), eng::Quat(1, 0, 0, 0));
    Volume("zone", "Zone", Ahead(0.4f), Vec3(0.4f), &straight);
    Run(0.4f);
    EXPECT_EQ(gm->GetActiveStand(), straight.GetComponent<game::Stand>());
    EXPECT_FALSE(player->followCurve);

    GameObject& curved = scene->Instantiate(MakeStand("C9", game::StandType::curve, 1, 4.0f),
                                            Ahead(0.2f) - Vec3(0.0f, 0.84f, 0.0f), eng::Quat(1, 0, 0, 0));
    Volume("zone", "Zone", Ahead(0.4f), Vec3(0.4f), &curved);
    Run(0.4f);
    EXPECT_EQ(gm->GetActiveStand(), curved.GetComponent<game::Stand>());
    EXPECT_TRUE(player->followCurve);
    EXPECT_EQ(player->followSpeed, 1.0f);
}

TEST_F(HandContactTest, TheCameraTriggerAsksForTrackRoomsAndTheFinish) {
    const Vec3 trigger = player->collAssistCamera->transform().position();
    const std::size_t stands = gm->standList.size();
    const std::size_t pieces = Children(*container).size();
    Volume("TriggerEnd", "Respawn", trigger + Vec3(0.0f, 0.0f, 0.5f), Vec3(0.3f));
    Run(0.4f);
    EXPECT_EQ(gm->standList.size(), stands + 1) << "a section was appended";
    Volume("roomMarker", "Room", trigger + Vec3(0.0f, 0.0f, 1.2f), Vec3(0.3f));
    Run(0.4f);
    EXPECT_EQ(Children(*container).size(), pieces + 2) << "and a room section placed";
    Volume("finishLine", "Finish", trigger + Vec3(0.0f, 0.0f, 2.0f), Vec3(0.3f));
    Run(0.4f);
    EXPECT_FALSE(gm->IsReady());
    EXPECT_EQ(gm->Get_Level(), 2) << "the finish advanced the level";
}

}  // namespace
}  // namespace gametest
