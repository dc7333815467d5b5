// The second chance through a real (local) rewarded video: watched to its end it continues the
// run; closed early it shows the offer again; with none loaded the offer times out.
#include "ScreensFixture.h"
#include "game/services/AdOverlay.h"

namespace uitest {
namespace {

using Screen = game::UI_Controller::Screen;

class SecondChanceVideoTest : public ScreensFixture {
protected:
    // SetUp calls this after the scene is built but before its first frame, so the filling ads are
    // in place when the game starts running.
    void BeforeLaunch() override { ads.Use(testsupport::AdsThatFill()); }
    int Count(const std::string& name) const { return static_cast<int>(std::count(screens.begin(), screens.end(), name)); }
    void ToTheOffer() {
        ASSERT_TRUE(Press("start"));
        Run(1.0f);
        // This also runs the 3 s until the offer opens, so the offer's own 4 s starts about here.
        FailAfterSpending(gm->moneyMax * 3 / 4);
        ASSERT_EQ(ui->screen, Screen::SecondChance);
        Run(0.3f);
        ASSERT_TRUE(ms->Is_RewardReady());
    }
    // Filled by the listener of the first test; it outlives that listener because TearDown
    // destroys the scene first.
    std::vector<std::string> phases;
};

TEST_F(SecondChanceVideoTest, AVideoWatchedToItsEndContinuesTheRunWithOneLife) {
    gm->OnRunPhase.Subscribe(*gm, [this](const char* p) { phases.emplace_back(p); });
    ToTheOffer();
    ASSERT_TRUE(Press("secondChance"));
    ASSERT_NE(ads.service->shownAd(), nullptr);
    EXPECT_TRUE(scene->paused()) << "the offer's timer stands still behind the video";
    // 2.9 s is 174 frames, just short of the reward; the next second takes the video past it to
    // the end card.
    Run(2.9f);
    EXPECT_FALSE(game::AdOverlay::instance->Locate("adDone")) << "not closable with its reward yet";
    Run(1.0f);
    EXPECT_EQ(ui->screen, Screen::SecondChance) << "the end card waits for the player";
    const auto close = game::AdOverlay::instance->Locate("adDone");
    ASSERT_TRUE(close);
    Tap(*close);
    EXPECT_EQ(ads.service->shownAd(), nullptr);
    EXPECT_FALSE(scene->paused());
    EXPECT_EQ(ui->screen, Screen::Game);
    EXPECT_TRUE(gm->IsReady());
    EXPECT_EQ(gm->life, 1);
    EXPECT_TRUE(gm->continueUsed);
    // Longer than the offer's 4 s, so an offer timer left running would have brought up the fail
    // screen by now.
    Run(5.0f);
    EXPECT_EQ(Count("fail"), 0) << "no fail screen, before or after";
    EXPECT_EQ(phases.back(), "continue");
}

TEST_F(SecondChanceVideoTest, AVideoClosedEarlyShowsTheOfferAgainAndGrantsNothing) {
    ToTheOffer();
    ASSERT_TRUE(Press("secondChance"));
    Run(1.0f);
    ASSERT_TRUE(ads.service->CloseShownAd());
    Run(0.1f);
    EXPECT_FALSE(gm->IsReady());
    EXPECT_FALSE(gm->continueUsed);
    EXPECT_EQ(ui->screen, Screen::SecondChance);
    EXPECT_EQ(Count("secondChance"), 2) << "the failed reward went through GameToFail once";
    // With the 0.1 s above this makes 4.2 s since the video closed, past the offer's 4 s even if
    // it started afresh.
    Run(4.1f);
    EXPECT_EQ(ui->screen, Screen::Fail);
    EXPECT_EQ(Count("fail"), 1);
}

// The fixture's ad service never fills.
class NoVideoTest : public ScreensFixture {};

TEST_F(NoVideoTest, WithNoVideoLoadedThePressDoesNothingAndTheOfferTimesOut) {
    ASSERT_TRUE(Press("start"));
    FailAfterSpending(gm->moneyMax * 3 / 4);
    ASSERT_EQ(ui->screen, Screen::SecondChance);
    Run(0.3f);
    EXPECT_FALSE(ms->Is_RewardReady());
    // True only says the button could be reached and was tapped; the check below shows that no
    // video came of it.
    ASSERT_TRUE(Press("secondChance"));
    EXPECT_EQ(ads.service->shownAd(), nullptr);
    // Added to the 0.3 s and the tap's two frames, this passes the 4 s limit.
    Run(4.0f);
    EXPECT_EQ(ui->screen, Screen::Fail);
}

}  // namespace
}  // namespace uitest
