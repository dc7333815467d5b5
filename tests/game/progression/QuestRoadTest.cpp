// Quests on the road of a level: wanted items counted 0.8 s after the touch (both of two touched
// within that time, passing the requirement), and a fulfilled quest presented at the end of a won or
// lost level and closed at the next set-up, the quest bar moving on to the next quest.
#include "QuestFixture.h"

namespace gametest {
namespace {

class QuestRoadTest : public QuestFixture {};

TEST_F(QuestRoadTest, TwoWantedItemsWithinTheDelayBothCount) {
    BootGame();
    scene->Frame();
    qm->AddProgress("Duck", 1);  // one more duck needed
    Listen(*quests[0]);
    gm->StartGame();
    game::DropItem& a = ShelfCopy(*duck);
    game::DropItem& b = ShelfCopy(*duck);
    gm->DropCallback(&a);
    Run(0.2f);
    gm->DropCallback(&b);
    EXPECT_EQ(Progress("Q1", "Duck"), 1) << "counted 0.8 s after the touch";
    Run(1.0f);
    EXPECT_EQ(Progress("Q1", "Duck"), 3);
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_EQ(updates[0].count, 2);
    EXPECT_EQ(updates[1].count, 3);
    EXPECT_TRUE(quests[0]->IsItemComplete({updates[1].id, updates[1].count, nullptr}));
    EXPECT_EQ(gm->Get_MoneySpent(), 80) << "both spend their price on the way to the bar";
    EXPECT_FALSE(a.gameObject().activeSelf());
    EXPECT_FALSE(b.gameObject().activeSelf());
    for (GameObject* copy : Fill(*duck)) EXPECT_FALSE(copy->child(1).activeSelf()) << "no longer wanted";
    for (GameObject* copy : Fill(*cup)) EXPECT_TRUE(copy->child(1).activeSelf()) << "still wanted";
}

class QuestCycleTest : public QuestRoadTest, public ::testing::WithParamInterface<bool> {};

TEST_P(QuestCycleTest, FulfilledQuestIsPresentedAtTheEndAndClosedAtTheNextSetUp) {
    const bool won = GetParam();
    BootGame();
    scene->Frame();
    gm->StartGame();
    qm->AddProgress("Duck", 2);
    qm->AddProgress("Cup", 1);
    if (won)
        gm->FinishGame();
    else
        gm->FailGame();
    Run(2.9f);
    EXPECT_NE(ui->screen, game::UI_Controller::Screen::QuestReward);
    Run(0.2f);
    EXPECT_EQ(ui->screen, game::UI_Controller::Screen::QuestReward);
    ui->HideQuestReward();
    EXPECT_EQ(ui->screen, won ? game::UI_Controller::Screen::Finish : game::UI_Controller::Screen::Fail);
    EXPECT_TRUE(quests[0]->IsLocked()) << "still open until the next set-up";
    EXPECT_EQ(store.GetInt("Notify.collect", 0), 0);

    SetUpAgain();
    EXPECT_FALSE(quests[0]->IsLocked());
    EXPECT_EQ(qm->GetActiveQuest(), quests[1]);
    EXPECT_EQ(store.GetInt("gameplay.quest.currentIndex"), 1);
    EXPECT_EQ(store.GetInt("Notify.collect"), 1);
    // The quest bar (the screen controller) now listens to the new quest only.
    EXPECT_EQ(quests[0]->OnUpdate.Count(), 0u);
    EXPECT_EQ(quests[1]->OnUpdate.Count(), 1u);
    Listen(*quests[1]);
    qm->AddProgress("Cup", 1);
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].id, "Cup");

    // The next set-up closes Q2 (its cup is in) and moves on to Q3.
    SetUpAgain();
    EXPECT_EQ(qm->GetActiveQuest(), quests[2]);
    EXPECT_EQ(qm->GetUnlockedQuestCount(), 2);
}

TEST_P(QuestCycleTest, UnfulfilledQuestShowsNoRewardAndStaysActive) {
    const bool won = GetParam();
    BootGame();
    scene->Frame();
    gm->StartGame();
    qm->AddProgress("Duck", 2);
    if (won)
        gm->FinishGame();
    else
        gm->FailGame();
    Run(3.1f);
    EXPECT_EQ(ui->screen, won ? game::UI_Controller::Screen::Finish : game::UI_Controller::Screen::Fail);
    SetUpAgain();
    EXPECT_EQ(qm->GetActiveQuest(), quests[0]);
    EXPECT_TRUE(quests[0]->IsLocked());
    EXPECT_EQ(store.GetInt("Notify.collect", 0), 0);
}

INSTANTIATE_TEST_SUITE_P(WonAndLost, QuestCycleTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Won" : "Lost"; });

}  // namespace
}  // namespace gametest
