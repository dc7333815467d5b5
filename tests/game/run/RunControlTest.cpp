// The run controller: set-up from the stored level, the default record, start, fail, finish, the
// continue, and the skin unlock by level.
#include "RunFixture.h"

namespace gametest {
namespace {

// Walks the run controller through its cycle: a set-up, a start, then a finish or a failure,
// followed by a continue or another set-up. The first frame performs the first set-up from the
// stored level, so tests write their stored values before it. Later set-ups are made by CleanUP
// and then InitGame. Outcomes are read from the controller, the store, the ad and analytics
// records and the hand's skin.
class RunControlTest : public RunFixture {};

TEST_F(RunControlTest, FirstLaunchSetsLevelOneUpUnderTheMenu) {
    scene->Frame();  // the screen controller's first frame sets the level up
    EXPECT_EQ(gm->Get_Level(), 1);
    EXPECT_EQ(gm->Get_MoneyMax(), 1000);
    EXPECT_EQ(gm->life, 3);
    EXPECT_EQ(gm->lifeMax, 3);
    EXPECT_FALSE(gm->IsReady());
    // Set-up announces progress, money and level in this order, and raises no life event although
    // the lives are filled.
    EXPECT_EQ(events, (std::vector<std::string>{"progress 0.000000", "money 0", "level 1"}));
    EXPECT_TRUE(ads.service->banners().empty()) << "no banner on level 1";
    EXPECT_EQ(ui->txtLevel->text(), "LEVEL 1");
    EXPECT_EQ(sm->Get_currentSkin()->ID, "SkinBasic");
    ASSERT_TRUE(player->trSkin) << "the stored skin reached the hand through the skin event";
    EXPECT_EQ(player->trSkin->gameObject().name(), "HandBasic(Clone)");
}

TEST_F(RunControlTest, BannerFromLevelTwoAtEverySetUpUntilOneHasLoaded) {
    store.SetInt("gameplay.level", 2);
    scene->Frame();
    EXPECT_EQ(ads.Count("banner request"), 1);
    // Enough frames for the request to come back as failed; the next set-up may then ask again.
    for (int i = 0; i < 150; ++i) scene->Frame();
    EXPECT_EQ(ads.Count("banner fail"), 1);
    gm->CleanUP();
    gm->InitGame();
    EXPECT_EQ(ads.Count("banner request"), 2) << "none loaded yet: created again";
    for (int i = 0; i < 150; ++i) scene->Frame();
    // From here requests can be filled, so the third one loads and the fourth set-up adds none to
    // the count.
    ads.Use(testsupport::AdsThatFill());
    gm->CleanUP();
    gm->InitGame();
    for (int i = 0; i < 150; ++i) scene->Frame();
    EXPECT_TRUE(ms->IsBannerLoaded());
    ASSERT_EQ(ads.service->banners().size(), 1u);
    EXPECT_TRUE(ads.service->banners()[0].loaded);
    gm->CleanUP();
    gm->InitGame();
    EXPECT_EQ(ads.Count("banner request"), 3) << "loaded once: never created again";
}

TEST_F(RunControlTest, GeneratedLevelDrawsItsBudgetAndSpeedsAndContinuesWithTheDefaultSpeeds) {
    // The level table ends at 4, so level 5 is built from the default record, with its budget and
    // speeds drawn anew at every set-up.
    store.SetInt("gameplay.level", 5);
    scene->Frame();
    // Repeated because each set-up is one random draw: the budget must stay within 2000 to 11999,
    // and the start speed within 0.1 below and 0.3 above the record's 1.3.
    for (int i = 0; i < 200; ++i) {
        gm->CleanUP();
        gm->InitGame();
        EXPECT_GE(gm->moneyMax, 9000 - 7000);
        EXPECT_LE(gm->moneyMax, 9000 + 2999);
        EXPECT_GE(player->speedStart, 1.2f);
        EXPECT_LE(player->speedStart, 1.6f);
        EXPECT_GE(player->speedMax, 2.1f);
        EXPECT_LE(player->speedMax, 2.5f);
        EXPECT_GE(player->speedStep, 0.04f);
        EXPECT_LE(player->speedStep, 0.08f);
    }
    gm->StartGame();
    gm->FailGame();  // raises the easing counter to 1
    gm->ContinueGame();
    // A continue drops the drawn speeds and takes the record's own, eased once for the failure:
    // 1.3 becomes 1.29, 2.2 becomes 2.15 and 0.06 becomes 0.055.
    EXPECT_NEAR(player->speedStart, 1.3f - 0.01f, 1e-5f);
    EXPECT_NEAR(player->speedMax, 2.2f - 0.05f, 1e-5f);
    EXPECT_NEAR(player->speedStep, 0.06f - 0.005f, 1e-5f);
}

TEST_F(RunControlTest, StartCountsEverySessionAndReportsTheLevel) {
    scene->Frame();
    gm->StartGame();
    EXPECT_TRUE(gm->IsReady());
    EXPECT_TRUE(player->move);
    EXPECT_EQ(store.GetInt("gameplay.session"), 1);
    gm->FinishGame();
    gm->CleanUP();
    gm->InitGame();
    gm->StartGame();  // "next"
    EXPECT_EQ(store.GetInt("gameplay.session"), 2);
    // Start, completion, start. The finish raises the level before it reports, so "Level 2"
    // appears twice in a row.
    ASSERT_EQ(analytics->sent.size(), 3u);
    EXPECT_EQ(analytics->sent[0].name, "Level 1");
    EXPECT_EQ(analytics->sent[1].status, game::Analytics::Status::Complete);
    EXPECT_EQ(analytics->sent[1].name, "Level 2") << "completion is reported under the new number";
    EXPECT_EQ(analytics->sent[2].name, "Level 2");
}

TEST_F(RunControlTest, FinishAdvancesAndStoresTheLevelAndUnlocksItsSkin) {
    // One win from level 4 reaches 5, the level at which Skin5 unlocks.
    store.SetInt("gameplay.level", 4);
    scene->Frame();
    gm->StartGame();
    events.clear();
    gm->FinishGame();
    EXPECT_FALSE(gm->IsReady());
    EXPECT_EQ(store.GetInt("gameplay.level"), 5);
    // The finish redraws the progress bar without a progress event, so the level change is the
    // only entry.
    EXPECT_EQ(events, (std::vector<std::string>{"level 5"}));
    EXPECT_EQ(analytics->sent.back().name, "Level 5");
    EXPECT_EQ(store.GetString("Skins.current"), "Skin5");
    EXPECT_FALSE(sm->Get_Skin("Skin5")->Is_Locked());
    EXPECT_EQ(store.GetInt("Notify.skins"), 1);
    EXPECT_EQ(player->trSkin->gameObject().name(), "HandBasic(Clone)") << "worn from the next set-up on";
    // Wider than the 2600 of a bar filled by spending, so the finish width can be told from
    // ordinary full progress.
    EXPECT_FLOAT_EQ(ui->rectProgress->sizeDelta().x, 2800.0f) << "the bar drawn at its finish width";
    EXPECT_EQ(store.GetInt("gameplay.levelSimplify"), 0);
    gm->CleanUP();
    gm->InitGame();
    scene->Frame();
    EXPECT_EQ(player->trSkin->gameObject().name(), "HandSkin5(Clone)");
}

TEST_F(RunControlTest, ReplayingAnUnlockLevelMakesItsSkinCurrentAgain) {
    store.SetInt("gameplay.level", 3);
    scene->Frame();
    EXPECT_EQ(store.GetString("Skins.current"), "Skin3");
    // Undoes the unlock by hand, choosing another skin and clearing the notification, so that the
    // set-up below has something to restore. It shows that a set-up on an unlock level selects the
    // skin, not just a win.
    sm->Set_currentSkin("SkinBasic", false);
    store.SetInt("Notify.skins", 0);
    gm->CleanUP();
    gm->InitGame();
    EXPECT_EQ(store.GetString("Skins.current"), "Skin3");
    EXPECT_EQ(store.GetInt("Notify.skins"), 1);
}

TEST_F(RunControlTest, FailEasesTheNextAttemptsAndStopsTheRun) {
    store.SetInt("gameplay.level", 2);
    scene->Frame();
    std::vector<int> stored;
    for (int i = 0; i < 3; ++i) {
        gm->StartGame();
        gm->FailGame();
        EXPECT_FALSE(gm->IsReady());
        EXPECT_FALSE(player->moveHand);
        // Read before the next set-up. The values 1, 2, 3 show that the counter survives CleanUP
        // and InitGame and grows with each failure, while the level stays at 2.
        stored.push_back(store.GetInt("gameplay.levelSimplify"));
        gm->CleanUP();
        gm->InitGame();
    }
    EXPECT_EQ(stored, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(gm->Get_Level(), 2);
    EXPECT_EQ(analytics->sent.back().status, game::Analytics::Status::Fail);
}

TEST_F(RunControlTest, ContinueResumesWithOneLifeAndKeepsTheMoney) {
    scene->Frame();
    gm->StartGame();
    gm->SpentMoney(600);
    gm->FailGame();
    // Drops the events of the spending and the failure, so the empty list below speaks for the
    // continue alone.
    events.clear();
    gm->ContinueGame();
    EXPECT_TRUE(gm->IsReady());
    EXPECT_TRUE(gm->continueUsed);
    // Steering is on at once, without the one-second wait that follows the first start.
    EXPECT_TRUE(gm->inControl);
    EXPECT_EQ(gm->life, 1);
    EXPECT_EQ(gm->Get_MoneySpent(), 600);
    EXPECT_TRUE(events.empty()) << "no life event";
    EXPECT_EQ(ui->screen, game::UI_Controller::Screen::Game);
    gm->CleanUP();
    gm->InitGame();
    EXPECT_FALSE(gm->continueUsed) << "one second chance per set-up";
}

TEST_F(RunControlTest, ALevelIsWonOnceWhateverMeetsTheFinishAgain) {
    scene->Frame();
    gm->StartGame();
    gm->FinishGame();
    gm->FinishGame();  // the camera met the finish again while the finish played
    // Level 1 won once gives 2; a second finish that counted would give 3.
    EXPECT_EQ(gm->level, 2);
    EXPECT_EQ(store.GetInt("gameplay.level"), 2);
}

TEST_F(RunControlTest, RewardEventContinuesTheRun) {
    scene->Frame();
    gm->StartGame();
    gm->FailGame();
    // Calls the reward handler directly, with no ad shown. A reward labelled "continue" must lead
    // to the same state as ContinueGame: ready, with one life.
    ms->OnRewardedVideoReceivedReward(ms->RewardedAdUnit, "continue", 1.0f);
    EXPECT_TRUE(gm->IsReady());
    EXPECT_EQ(gm->life, 1);
}

}  // namespace
}  // namespace gametest
