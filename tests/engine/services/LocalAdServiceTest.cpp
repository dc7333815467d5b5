/*
 * Drives the local ad service frame by frame through a real scene, with recorded dialogs and a
 * memory store in place of the device. A unit is prepared, requested, loaded after its delay,
 * shown and closed, and the tests follow these steps through the service's events and its shown
 * ad. A full-screen ad pauses the scene, which the ticker component makes visible. Tests that need
 * other settings change them before Init, or call Configure again afterwards.
 */
#include "engine/services/LocalAdService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/platform/DeviceDialogs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/services/ServiceStore.h"

namespace {

using namespace eng;

// Another component of the scene: counts its updates, to see the world stand still.
struct Ticker : Component {
    int updates = 0;
    void Update() override { ++updates; }
};

class LocalAdServiceTest : public ::testing::Test {
protected:
    LocalAdServiceTest() {
        Time::Reset();
        ticker = &scene.CreateObject("ticker").AddComponent<Ticker>();
        ads = &scene.CreateObject("ads").AddComponent<LocalAdService>();
        // In each pair the first number is the seconds until a request is answered, the second the
        // share of requests that fail, from 0 to 1.
        settings.banner = {0.5f, 0.0f};
        settings.interstitial = {1.0f, 0.0f};
        settings.rewardedVideo = {1.0f, 0.0f};
        settings.interstitialCloseDelay = 2.0f;
        settings.rewardedVideoSeconds = 3.0f;
        // Each activity becomes one line of kind, unit and action, such as "rewarded r show",
        // which Has looks up by exact match.
        ads->OnActivity.Subscribe(*ads, [this](AdUnitKind kind, const std::string& unit, const char* what) {
            log.push_back(std::string(ToString(kind)) + " " + unit + " " + what);
        });
    }
    // Kept apart from the constructor so that a test can change the settings before Configure
    // receives them. Only the units b, i and r are prepared; a request for another name fails.
    void Init() {
        ads->Configure(settings, 7);
        ads->SetDialogs(&dialogs);
        ads->SetStore(&store);
        ads->Initialize({"b", AdLogLevel::None, {}});
        ads->PrepareBanners({"b"});
        ads->PrepareInterstitials({"i"});
        ads->PrepareRewardedVideos({"r"});
    }
    // Runs whole frames at 60 to the second, so 0.95 s is 57 frames. The added half rounds to the
    // nearest frame, so a product just under a whole number does not lose one.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) scene.Frame();
    }
    bool Has(const std::string& line) const {
        for (const auto& l : log)
            if (l == line) return true;
        return false;
    }

    Scene scene;
    Ticker* ticker = nullptr;
    LocalAdService* ads = nullptr;
    LocalAdSettings settings;
    RecordingDeviceDialogs dialogs;
    MemoryServiceStore store;
    std::vector<std::string> log;
};

TEST_F(LocalAdServiceTest, RequestsLoadAfterTheFillDelayAndNeverInsideTheCall) {
    Init();
    int sdk = 0, loaded = 0;
    ads->OnSdkInitialized.Subscribe(*ads, [&](const std::string& unit) {
        ++sdk;
        EXPECT_EQ(unit, "b");
    });
    ads->OnInterstitialLoaded.Subscribe(*ads, [&](const std::string&) { ++loaded; });
    EXPECT_EQ(sdk, 0);
    // The event comes with the first frame, not inside Initialize, so a subscriber added after
    // Init still hears it.
    scene.Frame();
    EXPECT_EQ(sdk, 1);
    ads->RequestInterstitial("i", "", "");
    ads->RequestInterstitial("i", "", "");  // already loading: no second load
    EXPECT_EQ(loaded, 0);
    // The load is due after 1 s, or 60 frames: 57 frames are too few, and the 6 that follow pass
    // it.
    Run(0.95f);
    EXPECT_EQ(loaded, 0);
    Run(0.1f);
    EXPECT_EQ(loaded, 1);
    ads->RequestInterstitial("i", "", "");  // loaded and unshown: nothing new
    Run(2.0f);
    EXPECT_EQ(loaded, 1);
}

TEST_F(LocalAdServiceTest, UnitsThatAlwaysFailNeverLoadAndNeverShow) {
    settings.rewardedVideo.failureRate = 1.0f;
    Init();
    std::vector<std::string> fails;
    ads->OnRewardedVideoFailed.Subscribe(*ads, [&](const std::string& u, const std::string& e) { fails.push_back(u + ":" + e); });
    ads->RequestRewardedVideo("r", {});
    ads->RequestRewardedVideo("nope", {});  // never prepared: fails at once
    Run(2.0f);
    // The unprepared unit comes first although it was requested second: it fails inside the call,
    // while r waits out its delay of 1 s.
    EXPECT_EQ(fails, (std::vector<std::string>{"nope:unit not prepared", "r:no fill"}));
    ads->ShowRewardedVideo("r", "");
    EXPECT_EQ(ads->shownAd(), nullptr);
    EXPECT_FALSE(Has("rewarded r load"));
}

TEST_F(LocalAdServiceTest, AFailureRateFailsAboutThatShareOfRequests) {
    // With no load delay, the single frame in each round is enough to settle its request.
    settings.interstitial = {0.0f, 0.3f};
    // Without a close delay the ad can be closed in the same round it is shown; otherwise it would
    // stay up and block the rounds after it.
    settings.interstitialCloseDelay = 0.0f;
    Init();
    int fails = 0, loads = 0;
    ads->OnInterstitialFailed.Subscribe(*ads, [&](const std::string&, const std::string&) { ++fails; });
    ads->OnInterstitialLoaded.Subscribe(*ads, [&](const std::string&) { ++loads; });
    for (int i = 0; i < 400; ++i) {
        ads->RequestInterstitial("i", "", "");
        scene.Frame();
        ads->ShowInterstitial("i");  // uses a loaded one up, so the next request loads anew
        ads->CloseShownAd();
    }
    // Every request must end in exactly one result, a load or a failure.
    EXPECT_EQ(fails + loads, 400);
    // About 120 failures are expected out of 400. The tolerance allows 28 either way, roughly
    // three standard deviations.
    EXPECT_NEAR(fails / 400.0, 0.3, 0.07);
}

TEST_F(LocalAdServiceTest, TheInterstitialPausesTheWorldAndClosesOnlyAfterItsWait) {
    Init();
    int dismissed = 0;
    ads->OnInterstitialDismissed.Subscribe(*ads, [&](const std::string&) { ++dismissed; });
    ads->RequestInterstitial("i", "", "");
    Run(1.1f);
    ads->ShowInterstitial("i");
    ASSERT_NE(ads->shownAd(), nullptr);
    EXPECT_TRUE(scene.paused());
    const int before = ticker->updates;
    Run(1.0f);
    EXPECT_EQ(ticker->updates, before) << "the world stands still behind the ad";
    EXPECT_FALSE(ads->CloseShownAd()) << "no close before the wait";
    // Together with the second before it this makes 2.05 s, just past the close delay of 2 s. The
    // ad's own wait therefore has to run on while the scene is paused.
    Run(1.05f);
    EXPECT_TRUE(ads->shownAd()->closable());
    EXPECT_TRUE(ads->CloseShownAd());
    EXPECT_FALSE(scene.paused());
    EXPECT_EQ(dismissed, 1);
    ads->ShowInterstitial("i");  // used up: the next must be requested
    EXPECT_EQ(ads->shownAd(), nullptr);
    scene.Frame();
    EXPECT_GT(ticker->updates, before);
}

TEST_F(LocalAdServiceTest, ARewardedVideoGrantsItsRewardOnlyWhenPlayedToItsEnd) {
    Init();
    std::vector<std::string> events;
    ads->OnRewardedVideoReceivedReward.Subscribe(*ads, [&](const std::string& u, const std::string& kind, float amount) {
        EXPECT_FALSE(scene.paused()) << "the game takes its reward in a running world";
        events.push_back("reward " + u + " " + kind + " " + std::to_string(static_cast<int>(amount)));
    });
    ads->OnRewardedVideoClosed.Subscribe(*ads, [&](const std::string& u) { events.push_back("close " + u); });

    // Watched to its end, it waits on its end card; the player's close brings the reward, then the
    // close.
    ads->RequestRewardedVideo("r", {});
    Run(1.1f);
    ads->ShowRewardedVideo("r", "");
    Run(2.9f);
    EXPECT_FALSE(ads->shownAd()->done());
    // The tolerance is a little more than one frame, which lasts about 0.017 s.
    EXPECT_NEAR(ads->shownAd()->remaining(), 0.1f, 0.02f);
    // Runs well past the 3 s length, to show that the end of the video neither closes the ad nor
    // grants the reward by itself.
    Run(2.0f);
    ASSERT_NE(ads->shownAd(), nullptr);
    EXPECT_TRUE(ads->shownAd()->done());
    EXPECT_TRUE(scene.paused());
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(ads->CloseShownAd());
    EXPECT_EQ(events, (std::vector<std::string>{"reward r continue 1", "close r"}));
    EXPECT_EQ(ads->shownAd(), nullptr);

    // Closed early: only the close.
    events.clear();
    ads->RequestRewardedVideo("r", {});
    Run(1.1f);
    ads->ShowRewardedVideo("r", "");
    Run(1.0f);
    EXPECT_TRUE(ads->CloseShownAd());
    // Long enough for the closed video to have reached its end, so a timer still running would
    // show up here as a late reward.
    Run(3.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"close r"}));
    EXPECT_TRUE(Has("rewarded r show") && Has("rewarded r reward") && Has("rewarded r close"));
}

TEST_F(LocalAdServiceTest, BannersLoadOnceCreatedAndFailedOnesLoadAgainWhenCreatedAgain) {
    settings.banner = {0.5f, 1.0f};
    Init();
    int loaded = 0;
    ads->OnBannerLoaded.Subscribe(*ads, [&](const std::string&, float height) {
        ++loaded;
        EXPECT_GT(height, 0.0f);
    });
    ads->CreateBanner("b", BannerPosition::BottomCenter);
    Run(1.0f);
    ASSERT_EQ(ads->banners().size(), 1u);
    // A banner that failed to load keeps its entry in the list, merely not loaded.
    EXPECT_FALSE(ads->banners()[0].loaded);
    settings.banner.failureRate = 0.0f;
    // The new failure rate is handed over by configuring again; creating the same unit once more
    // then starts a fresh load, due after 0.5 s.
    ads->Configure(settings, 7);
    ads->CreateBanner("b", BannerPosition::BottomCenter);
    Run(1.0f);
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(ads->banners()[0].loaded && ads->banners()[0].shown);
    // Hiding keeps the banner's entry, while destroying it removes the entry.
    ads->ShowBanner("b", false);
    EXPECT_FALSE(ads->banners()[0].shown);
    ads->DestroyBanner("b");
    EXPECT_TRUE(ads->banners().empty());
}

TEST_F(LocalAdServiceTest, TheConsentDialogIsAskedUntilTheAnswerIsGiven) {
    Init();
    int loaded = 0;
    // The dialog is shown from within the loaded event, so the service must allow that call while
    // it is raising the event.
    ads->OnConsentDialogLoaded.Subscribe(*ads, [&] {
        ++loaded;
        ads->ShowConsentDialog();
    });
    ads->LoadConsentDialog();
    Run(1.0f);
    EXPECT_EQ(loaded, 1);
    ASSERT_EQ(dialogs.alerts().size(), 1u);
    EXPECT_EQ(dialogs.alerts()[0].positive, "Agree");
    // The answer is what writes the consent value to the store; the second load request below then
    // raises no event.
    dialogs.Answer(AlertChoice::Positive);
    EXPECT_EQ(store.Value(LocalAdService::kConsentKey), "agreed");
    ads->LoadConsentDialog();
    Run(1.0f);
    EXPECT_EQ(loaded, 1) << "answered: never loaded again";
}

}  // namespace
