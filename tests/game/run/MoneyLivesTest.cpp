// Money spent and progress, lives and the last life, items landing, quest items, score and combo.
#include "RunFixture.h"

namespace gametest {
namespace {

// Checks what a run in progress does with money, lives, falling items, score and combo. Each test
// begins inside a started level 1 with an empty event list, so the events it sees are its own.
// Tests either call the run controller directly or raise the player's hit events, which lead to
// the same handling, and then read the controller, the screen texts, the vibration requests and
// the recorded events.
class MoneyLivesTest : public RunFixture {
protected:
    void SetUp() override {
        RunFixture::SetUp();
        // The first frame sets the level up, so it has to come before the start. Set-up raises
        // progress, money and level events of its own, which is why the list is cleared last.
        scene->Frame();
        gm->StartGame();
        events.clear();
    }
    // Returns the component of a fresh instance, not of the template that MakeItem builds; the
    // scene owns the object.
    game::DropItem& ShelfItem(const std::string& name = "Jar", int price = 30) {
        GameObject& t = MakeItem(name, price, 0.5f, false, 2);
        return *scene->Instantiate(t).GetComponent<game::DropItem>();
    }
};

TEST_F(MoneyLivesTest, ProgressIsSpentOverBudgetClamped) {
    gm->SpentMoney(250);
    EXPECT_FLOAT_EQ(gm->Get_LevelProgress(), 0.25f);
    // The total is now 1200 of 1000. Progress stops at 1, while the money text goes on showing the
    // real sum.
    gm->SpentMoney(950);
    EXPECT_FLOAT_EQ(gm->Get_LevelProgress(), 1.0f);
    EXPECT_EQ(ui->txtMoneyCurrent->text(), "1200");
    EXPECT_EQ(ui->txtMoneyMax->text(), "/1000");
    EXPECT_FLOAT_EQ(ui->rectProgress->sizeDelta().x, 2600.0f) << "the bar full";
    // The money event carries the running total, not the amount just added, and comes before its
    // progress event.
    EXPECT_EQ(events, (std::vector<std::string>{"money 250", "progress 0.250000", "money 1200", "progress 1.000000"}));
}

TEST_F(MoneyLivesTest, EveryObstacleCostsALifeAndTheLastFailsTheRun) {
    gm->HitCallback(Vec3(1, 2, 3));
    EXPECT_EQ(gm->life, 2);
    EXPECT_TRUE(gm->IsReady());
    EXPECT_FALSE(player->moveHand) << "damaged";
    gm->HitCallback(Vec3(0));
    gm->HitCallback(Vec3(0));
    // The event reports the lives held before the touch: the first says 3/3 although life is 2
    // afterwards.
    EXPECT_EQ(events, (std::vector<std::string>{"life 3/3", "life 2/3", "life 1/3"}));
    EXPECT_EQ(gm->life, 0);
    EXPECT_FALSE(gm->IsReady());
    EXPECT_EQ(lm->Get_SimplifyLevel(), 1);
    EXPECT_EQ(Bursts(), 3u) << "a burst at every touch";
    ASSERT_EQ(vibration.requests().size(), 3u) << "a medium rumble at every touch";
    EXPECT_FLOAT_EQ(vibration.requests()[0].strength, game::Vibro_Controller::kMediumStrength);

    // A continue gives back one life but leaves the maximum at 3, hence the "1/3" below.
    gm->ContinueGame();
    events.clear();
    player->OnObstacleHit.Raise(Vec3(0));  // through the hand's event
    EXPECT_EQ(events, (std::vector<std::string>{"life 1/3"}));
    EXPECT_FALSE(gm->IsReady()) << "after a continue the next touch fails the run";
}

// A watching camera ends the run while the hand is still stopping, its touch area on: an obstacle
// touched in that moment once cost a life, and on the last life failed the same attempt twice (a
// second fail report, a second rise of the easing counter). Once the run has ended, nothing counts.
TEST_F(MoneyLivesTest, AnObstacleTouchedAfterTheRunEndedCostsNothing) {
    struct Case {
        const char* name;
        int lives;
        bool finish;
    };
    for (const Case& c : {Case{"failed by a camera", 3, false}, Case{"failed by a camera on the last life", 1, false},
                          Case{"won", 2, true}}) {
        SCOPED_TRACE(c.name);
        gm->CleanUP();
        gm->InitGame();
        gm->StartGame();
        gm->life = c.lives;
        // Read before the run ends, because the ending itself moves the counter: the two failures
        // take it from 0 to 1 and from 1 to 2, and the win sets it back to 0. A touch that counted
        // would add a further step.
        const int easing = lm->Get_SimplifyLevel();
        const std::size_t booms = Bursts();
        const std::size_t rumbles = vibration.requests().size();
        if (c.finish)
            gm->FinishGame();
        else
            gm->FailGame();
        // Cleared, and the reports counted, only after the ending, so its own events and report
        // are not blamed on the touch.
        events.clear();
        const auto sent = analytics->sent.size();
        player->OnObstacleHit.Raise(Vec3(0));
        EXPECT_EQ(gm->life, c.lives);
        // The streamed message is evaluated only when the check fails, so front() is never called
        // on an empty list.
        EXPECT_TRUE(events.empty()) << events.front();
        EXPECT_EQ(analytics->sent.size(), sent) << "a second report";
        EXPECT_EQ(lm->Get_SimplifyLevel(), c.finish ? 0 : easing + 1);
        EXPECT_EQ(Bursts(), booms);
        EXPECT_EQ(vibration.requests().size(), rumbles);
    }
}

TEST_F(MoneyLivesTest, TouchedItemIsKnockedOffOnceAndSpendsWhenItLands) {
    game::DropItem& item = ShelfItem("Jar", 30);
    player->OnItemHit.Raise(&item);
    EXPECT_TRUE(item.dropped);
    EXPECT_FALSE(item.gameObject().child(1).activeSelf()) << "the second child is hidden";
    EXPECT_TRUE(vibration.requests().empty()) << "an item's soft vibration is not felt";
    EXPECT_EQ(gm->Get_MoneySpent(), 0) << "nothing until it lands";
    // Only a contact tagged "Finish" counts as landing; any other tag leaves the item still able
    // to land.
    item.OnContactBegin("Untagged");  // another item or a shelf
    EXPECT_EQ(gm->Get_MoneySpent(), 0);
    item.OnContactBegin("Finish");
    item.OnContactBegin("Finish");
    EXPECT_EQ(gm->Get_MoneySpent(), 30) << "an item lands once";
    EXPECT_EQ(FloatingPrices(), std::vector<std::string>{"30$"});
    player->OnItemHit.Raise(nullptr);  // a collider tagged "Item" without a shop item
    EXPECT_EQ(gm->Get_MoneySpent(), 30);
}

TEST_F(MoneyLivesTest, ItemLandingAfterTheRunEndedSpendsNothing) {
    game::DropItem& item = ShelfItem();
    gm->DropCallback(&item);
    gm->FinishGame();
    item.OnContactBegin("Finish");
    EXPECT_EQ(gm->Get_MoneySpent(), 0);
    EXPECT_TRUE(item.used);
    // Forcing the run ready again shows that the item's used mark, not the ended run, now blocks
    // the money.
    gm->ready = true;
    item.OnContactBegin("Finish");
    EXPECT_EQ(gm->Get_MoneySpent(), 0) << "touching the floor again later still spends nothing";
}

TEST_F(MoneyLivesTest, ComboStagesCapAtFourAndFreezeInPerfectMode) {
    std::vector<int> stages;
    for (int i = 0; i < 5; ++i) {
        gm->IncrementCombo();
        stages.push_back(gm->Get_ComboStage());
    }
    EXPECT_EQ(stages, (std::vector<int>{1, 2, 3, 4, 4}));
    // Back to stage 0 first: at the cap of 4, an increment ignored by perfect mode would look the
    // same as one that was capped.
    gm->ResetCombo();
    gm->EnablePerfectMode();
    gm->IncrementCombo();
    EXPECT_EQ(gm->Get_ComboStage(), 0);
    gm->DisablePerfectMode();
    EXPECT_FALSE(gm->InPerfect());
}

TEST_F(MoneyLivesTest, ScoreKeepsTheBest) {
    gm->AddScore(5);
    gm->ResetScore();
    gm->AddScore(3);
    EXPECT_EQ(gm->score, 3);
    EXPECT_EQ(gm->GetBest(), 5);
    // The mark was earned by the 5 and survives both the reset and the lower score of 3.
    EXPECT_TRUE(gm->newBest);
}

}  // namespace
}  // namespace gametest
