// The services controller over a local ad service: first-frame set-up, the interstitial pacing on
// game time since start-up, the rewarded video's two outcomes, the retry of failed loads, the
// leaderboard, the rate dialog and the links.
#include "game/services/Monetization_System.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/platform/DeviceDialogs.h"
#include "engine/platform/LinkOpener.h"
#include "engine/scene/Scene.h"
#include "engine/services/LeaderboardService.h"
#include "engine/services/ServiceStore.h"
#include "tests/support/TestAds.h"

namespace {

using testsupport::AdsThatFill;

// Each test calls Build before anything else, since `scene`, `ms` and `links` are null until then.
// No frame runs inside Build, so a test can also look at the state before the first-frame set-up.
class MonetizationTest : public ::testing::Test {
protected:
    // Time is reset first because the pacing counts from start-up and RunTo compares with absolute
    // times. The services and settings are all in place before the first frame, which signs in and
    // requests the ads. Without an opener, links are shown as text instead.
    void Build(const eng::LocalAdSettings& settings, bool withOpener = true) {
        eng::Time::Reset();
        scene = std::make_unique<eng::Scene>();
        links = std::make_unique<eng::RecordingLinkOpener>(withOpener);
        ms = &scene->CreateObject("Monetization_System").AddComponent<game::Monetization_System>();
        ads.Attach(*scene, *ms, settings);
        ads.service->SetDialogs(&dialogs);
        ads.service->SetStore(&store);
        ms->leaderboard = &board;
        ms->dialogs = &dialogs;
        ms->links = links.get();
        ms->settings.leaderboardId = "PlinkoraBestLevels";
        ms->settings.applicationId = "com.plinkora.game";
        ms->settings.facebookPageId = "1045";
        ms->settings.twitterUserId = "1180";
        ms->settings.instagramAccount = "plinkora.game";
        ms->settings.webSite = "https://plinkora.example.com";
        ms->settings.privacyPolicy = "https://plinkora.example.com/privacy";
        // Both outcomes go into one list, so a single comparison checks which was raised, how
        // often and in what order.
        ms->OnReward.Subscribe(*ms, [this] { outcomes.push_back("reward"); });
        ms->OnRewardFail.Subscribe(*ms, [this] { outcomes.push_back("fail"); });
    }
    // Runs frames until game time `t` (seconds since start-up).
    void RunTo(float t) {
        while (game::Monetization_System::Now() < t - 1e-4f) scene->Frame();
    }
    // Relative form of RunTo. It ends on the first frame that reaches the target, so it can
    // overshoot by part of a frame; the small tolerance in RunTo keeps a rounding error from
    // costing an extra frame.
    void Run(float seconds) { RunTo(game::Monetization_System::Now() + seconds); }
    // Null while no ad is in front, which is how the tests recognise that nothing was shown.
    const eng::LocalAdService::ShownAd* Shown() const { return ads.service->shownAd(); }
    // Closes the interstitial in front as soon as it can be closed.
    void CloseInterstitial() {
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_NE(Shown(), nullptr);
        while (!Shown()->closable()) scene->Frame();
        ads.service->CloseShownAd();
    }

    std::unique_ptr<eng::Scene> scene;
    game::Monetization_System* ms = nullptr;
    testsupport::TestAds ads;
    eng::MemoryServiceStore store;
    // Constructed with `store`, so it has to be declared after it. The lambda returns a constant,
    // which keeps the board independent of the real clock.
    eng::LocalLeaderboardService board{store, [] { return std::int64_t{1767000000}; }};
    eng::RecordingDeviceDialogs dialogs;
    std::unique_ptr<eng::RecordingLinkOpener> links;
    std::vector<std::string> outcomes;
};

TEST_F(MonetizationTest, FirstFrameSignsInSetsTheUnitsUpAndRequestsBothFullScreenAds) {
    Build(AdsThatFill());
    EXPECT_FALSE(board.IsAuthenticated());
    scene->Frame();
    EXPECT_TRUE(board.IsAuthenticated());
    EXPECT_EQ(ms->BannerAdUnit, "banner");
    EXPECT_TRUE(ads.service->IsInitialized());
    // Requests go out in the first frame, but the ads arrive later: the rewarded video is not
    // ready yet here and is ready 0.6 s on.
    EXPECT_EQ(ads.Count("interstitial request"), 1);
    EXPECT_EQ(ads.Count("rewarded request"), 1);
    EXPECT_FALSE(ms->Is_RewardReady());
    Run(0.6f);
    EXPECT_TRUE(ms->Is_RewardReady());
    EXPECT_TRUE(ms->interstitialLoaded);
    ASSERT_EQ(dialogs.alerts().size(), 1u) << "the consent dialog, once loaded";
    EXPECT_EQ(dialogs.alerts()[0].title, "Your privacy");
}

// The pacing cases, on game time since start-up.
TEST_F(MonetizationTest, InterstitialsAreOfferedOnlyAfterThirtySecondsOfPause) {
    Build(AdsThatFill());
    RunTo(20.0f);
    ms->Check_Inter(false);  // "next" at 20 s: too early, the pause is not restarted
    EXPECT_EQ(Shown(), nullptr);
    // Had the refused check restarted the pause at 20 s, only 15 s would have passed at 35 s and
    // the next check would be refused as well.
    EXPECT_FLOAT_EQ(ms->interTimerStart, 0.0f);

    RunTo(35.0f);
    ms->Check_Inter(false);  // "next" at 35 s: shown, and the pause restarts
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Shown()->kind, eng::AdUnitKind::Interstitial);
    EXPECT_NEAR(ms->interTimerStart, 35.0f, 0.02f);
    EXPECT_EQ(ads.Count("interstitial request"), 2) << "the next one is requested at once";
    CloseInterstitial();
    // Taken right after the close. The ad was in front for a while, so the pause now counts from
    // here and no longer from the moment it was shown.
    const float dismissedAt = game::Monetization_System::Now();
    EXPECT_NEAR(ms->interTimerStart, dismissedAt, 0.02f) << "a dismissal restarts the pause";

    RunTo(50.0f);
    // Less than 15 s have passed since the dismissal, which came after 35 s.
    ms->Check_Inter(false);  // "replay" at 50 s: none
    EXPECT_EQ(Shown(), nullptr);

    RunTo(100.0f);
    ms->Check_Inter(false);
    CloseInterstitial();  // dismissed at about 102 s
    const float second = game::Monetization_System::Now();
    // 29.9 s and 30.2 s enclose the limit. The refused check at 29.9 s leaves the timer alone,
    // otherwise the one at 30.2 s would fail too.
    RunTo(second + 29.9f);
    ms->Check_Inter(false);
    EXPECT_EQ(Shown(), nullptr) << "no interstitial within 30 s of a dismissal";
    RunTo(second + 30.2f);
    ms->Check_Inter(false);
    EXPECT_NE(Shown(), nullptr);
}

TEST_F(MonetizationTest, ACheckWithNothingLoadedStillRestartsThePause) {
    eng::LocalAdSettings settings = AdsThatFill();
    settings.interstitial.fillDelay = 45.0f;  // loads at 45 s
    Build(settings);
    RunTo(40.0f);
    ms->Check_Inter(false);
    EXPECT_EQ(Shown(), nullptr);
    // 40 s is past the first pause, so the check is accepted and restarts the timer although no ad
    // was there to show. The next one can therefore appear only after 40 + 30 = 70 s.
    EXPECT_NEAR(ms->interTimerStart, 40.0f, 0.02f);
    ads.Use(AdsThatFill());
    RunTo(69.9f);
    // With an ad loaded by now, the refusal that follows can come only from the pause.
    ASSERT_TRUE(ms->interstitialLoaded);
    ms->Check_Inter(false);
    EXPECT_EQ(Shown(), nullptr) << "the next chance is after 70 s";
    RunTo(70.1f);
    ms->Check_Inter(false);
    EXPECT_NE(Shown(), nullptr);
    ads.service->CloseShownAd();
    ms->Check_Inter(true);  // forced: ignores the pause (nothing loaded yet, so nothing shows)
    EXPECT_NEAR(ms->interTimerStart, game::Monetization_System::Now(), 0.02f);
}

TEST_F(MonetizationTest, ARewardedVideoWatchedToItsEndRewardsOnceAndClosedEarlyFailsOnce) {
    Build(AdsThatFill());
    Run(1.0f);
    ms->Show_RewardVideo();
    ASSERT_NE(Shown(), nullptr);
    // Showing uses up the loaded video; the next is requested only when this one closes.
    EXPECT_FALSE(ms->Is_RewardReady());
    // Long enough for the video to reach its end. The second showing below is closed after 1 s and
    // so counts as a failure.
    Run(3.1f);
    ads.service->CloseShownAd();  // on its end card
    EXPECT_EQ(outcomes, (std::vector<std::string>{"reward"}));
    EXPECT_FALSE(ms->rewardRecieved) << "cleared at the close";
    EXPECT_NEAR(ms->interTimerStart, game::Monetization_System::Now(), 0.15f) << "a reward restarts the pause";
    EXPECT_EQ(ads.Count("rewarded request"), 2) << "the next one is requested at the close";

    outcomes.clear();
    Run(1.0f);
    ASSERT_TRUE(ms->Is_RewardReady());
    ms->Show_RewardVideo();
    Run(1.0f);
    ads.service->CloseShownAd();
    // Waits on after the close so that a second or late outcome would be caught.
    Run(3.0f);
    EXPECT_EQ(outcomes, (std::vector<std::string>{"fail"}));

    // None loaded: nothing shows and nothing is raised.
    outcomes.clear();
    // Switched before the last loaded video is shown, because its close sends the next request,
    // and that one must stay unfilled.
    ads.Use(testsupport::AdsThatNeverFill());
    ms->Show_RewardVideo();  // the one loaded after the early close
    ads.service->CloseShownAd();
    // The early close has just raised a "fail"; it is dropped so that only the attempt without an
    // ad is measured.
    outcomes.clear();
    Run(1.0f);
    ms->Show_RewardVideo();
    EXPECT_EQ(Shown(), nullptr);
    Run(5.0f);
    EXPECT_TRUE(outcomes.empty());
}

TEST_F(MonetizationTest, FailedLoadsAreTriedAgainWithAGrowingWait) {
    eng::LocalAdSettings settings = AdsThatFill();
    // A rate of 1 makes every rewarded load fail until the settings are replaced.
    settings.rewardedVideo.failureRate = 1.0f;
    Build(settings);
    Run(0.6f);  // the first request failed at 0.5 s
    EXPECT_EQ(ads.Count("rewarded fail"), 1);
    // The first load fails at 0.5 s, so the retry is due at about 5.5 s; this runs to 5.6 s.
    Run(5.0f);
    EXPECT_EQ(ads.Count("rewarded request"), 2) << "tried again 5 s later";
    // The second load fails at about 6 s and the wait is now 10 s, so the third request goes out
    // near 16 s; this runs to about 16.6 s.
    Run(11.0f);
    EXPECT_EQ(ads.Count("rewarded request"), 3) << "then 10 s later";
    // By now the third load has failed as well, so the new settings apply from the next try on.
    ads.Use(AdsThatFill());
    Run(21.0f);
    EXPECT_TRUE(ms->Is_RewardReady()) << "a later try loads: the second chance is back";
}

TEST_F(MonetizationTest, TheLeaderboardKeepsReportsOnlyOnceSignedIn) {
    Build(AdsThatFill());
    ms->Report_Score(4);  // before the first frame: not signed in
    ms->Show_LeaderBoard();
    scene->Frame();
    std::vector<std::string> shown;
    board.OnShowBoard.Subscribe(*ms, [&](const std::string& b) { shown.push_back(b); });
    ms->Report_Score(7);
    ms->Show_LeaderBoard();
    const auto best = board.BestScores("PlinkoraBestLevels", 10);
    // Just the 7 is kept: the 4 was reported before sign-in and is neither stored nor sent later.
    ASSERT_EQ(best.size(), 1u);
    EXPECT_EQ(best[0].score, 7);
    EXPECT_EQ(shown, (std::vector<std::string>{"PlinkoraBestLevels"}));
}

TEST_F(MonetizationTest, TheRateDialogAndTheLinksOpenTheirWebForms) {
    Build(AdsThatFill());
    // No frame has run since Build, so the consent dialog has not appeared and the rate dialog is
    // the first alert.
    ms->Rate();
    ASSERT_EQ(dialogs.alerts().size(), 1u);
    const eng::AlertRequest& rate = dialogs.alerts()[0];
    EXPECT_EQ(rate.title, "Enjoying Plinkora ?");
    EXPECT_EQ(rate.message, "RATE US");
    EXPECT_EQ(rate.positive, "Rate");
    EXPECT_EQ(rate.negative, "Close");
    EXPECT_EQ(rate.neutral, "");
    dialogs.Answer(eng::AlertChoice::Negative);  // whichever button: the store page opens
    ms->TO_FB_Vorrund();
    ms->TO_TW_Vorrund();
    ms->TO_INSTAGRAM_Vorrund();
    ms->TO_WEB_Vorrund();
    ms->Privacy();
    // The list follows the order of the calls, beginning with the store page opened by the
    // dialog's answer. The store and social addresses are built from the ids in the settings; the
    // web site and privacy addresses are passed on unchanged.
    EXPECT_EQ(links->links(), (std::vector<std::string>{
                                  "https://play.google.com/store/apps/details?id=com.plinkora.game",
                                  "https://www.facebook.com/1045",
                                  "https://twitter.com/intent/user?user_id=1180",
                                  "https://www.instagram.com/plinkora.game/",
                                  "https://plinkora.example.com",
                                  "https://plinkora.example.com/privacy",
                              }));
    EXPECT_EQ(dialogs.alerts().size(), 1u) << "opened: no address shown";
}

TEST_F(MonetizationTest, WithNoOpenerTheAddressIsShownOnScreen) {
    Build(AdsThatFill(), /*withOpener=*/false);
    ms->TO_FB_Vorrund();
    ASSERT_EQ(dialogs.alerts().size(), 1u);
    EXPECT_EQ(dialogs.alerts()[0].message, "https://www.facebook.com/1045");
    // The busy indicator goes through the same dialogs object, and its state can be read without
    // running a frame.
    ms->Start_Indicator();
    EXPECT_TRUE(dialogs.busyIndicatorShown());
    EXPECT_EQ(dialogs.busyIndicatorStyle(), eng::BusyIndicatorStyle::Large);
    ms->Stop_Indicator();
    EXPECT_FALSE(dialogs.busyIndicatorShown());
}

}  // namespace
