// A whole level headless, with the real content and the real hand rig: level 1 on a fresh store,
// started, the hand travelling without any input. The track grows section by section ahead of the
// hand, room sections follow, and the items the hand touches fall and spend their price.
#include <algorithm>

#include "HandRunFixture.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ArmIK.h"

namespace contenttest {
namespace {

class HandRunTest : public HandRunFixture {};

int Rooms(const eng::GameObject& container) {
    int n = 0;
    for (std::size_t i = 0; i < container.childCount(); ++i)
        if (container.child(i).name() == "Room(Clone)" && !container.child(i).destroyPending()) ++n;
    return n;
}

TEST_F(HandRunTest, LevelOneUnattendedGrowsTheTrackAheadAndSpendsWhatTheHandKnocksOff) {
    Build();
    scene->Frame();  // launch: the screen controller sets level 1 up under the menu
    ASSERT_EQ(gm->Get_Level(), 1);
    ASSERT_EQ(gm->standList.size(), 1u);
    ASSERT_EQ(Rooms(*container), 1);
    ASSERT_TRUE(player->trSkin) << "the stored skin reached the hand";
    EXPECT_EQ(player->trSkin->gameObject().name(), "HandBasic(Clone)");
    gm->StartGame();

    std::size_t stands = gm->standList.size();
    int rooms = Rooms(*container);
    int grew = 0, roomsAdded = 0;
    for (int second = 0; second < 20; ++second) {
        Run(1.0f);
        ASSERT_TRUE(gm->IsReady()) << "the level plays on without input, at " << second;
        // Ahead of the hand there is always track: the last stand ends in front of it.
        EXPECT_GT(gm->standLast->GetSpawnPoint().z, HandZ()) << second;
        if (gm->standList.size() > stands) ++grew;
        if (Rooms(*container) > rooms) ++roomsAdded;
        stands = gm->standList.size();
        rooms = Rooms(*container);
    }
    EXPECT_GE(gm->standList.size(), 6u) << "section by section";
    EXPECT_GE(grew, 5);
    EXPECT_GE(roomsAdded, 2) << "rooms follow";
    EXPECT_GT(player->moveSpeed, 1.7f);

    const std::vector<game::DropItem*> items = Items();
    const auto dropped = std::count_if(items.begin(), items.end(), [](auto* d) { return d->dropped; });
    const auto landed = std::count_if(items.begin(), items.end(), [](auto* d) { return d->used; });
    EXPECT_GE(dropped, 10) << "the hand sweeps the middle shelf";
    EXPECT_GE(landed, dropped * 8 / 10) << "and what falls lands on the floor";
    int spentByLanded = 0;
    for (auto* d : items)
        if (d->used) spentByLanded += d->price;
    EXPECT_GT(gm->Get_MoneySpent(), 0);
    EXPECT_EQ(gm->Get_MoneySpent(), spentByLanded) << "every landed item spent its price, once";
    // Items on the other shelves were left alone: the hand stayed at the middle height.
    EXPECT_EQ(player->indexHandPosY, 1);
}

TEST_F(HandRunTest, TheArmReachesTheHandTargetAtEveryShelfHeight) {
    Build();
    scene->Frame();
    gm->StartGame();
    Run(2.5f);
    eng::ArmIK* ik = player->IKBody.get();
    ASSERT_NE(ik, nullptr);
    ASSERT_TRUE(ik->rightArm.hand);
    gm->inControl = true;
    for (int index : {2, 0, 1}) {
        player->MoveHand(index, true);
        Run(0.6f);
        const eng::Vec3 wrist = ik->rightArm.hand->position();
        const eng::Vec3 target = player->targetHand->position();
        EXPECT_LT(glm::length(wrist - target), 0.02f) << "shelf " << index;
        EXPECT_NEAR(target.y, game::Player::handPosY[static_cast<std::size_t>(index)], 1e-3f);
        EXPECT_NEAR(target.x, content::kHandShelfX, 1e-3f) << "at full reach on a shelf";
    }
}

}  // namespace
}  // namespace contenttest
