#pragma once
// Monetization_System: the game's side of the outside services: the ad-mediation service (a
// banner from level 2 on, interstitials between levels at most every 30 s of game time, the
// rewarded video behind the second chance), the leaderboard, the rate dialog and the links.
//
// Authored before it wakes (the app owns the services; they outlive the scene): `ads`,
// `leaderboard`, `dialogs`, `links` and `settings`. A missing service makes its operations do
// nothing, as a unit that never loads never shows.
//
// Events:
//   OnReward      a rewarded video granted its reward (raised before the video's close). The run
//                 controller's ContinueGame listens.
//   OnRewardFail  a rewarded video closed without granting it. The screens' GameToFail listens.
// Both are raised from the service's callbacks, on the main thread.
//
// Requests: an interstitial is requested at start-up and again after each one shown; a rewarded
// video at start-up and again when one closes. A failed load is tried again after a back-off
// (kRetrySeconds, doubling up to kMaxRetrySeconds, reset by a load): without it one failed load
// would end ads, and with them the second chance, for the whole session.
#include <cstdint>
#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/tween/DelayedCall.h"
#include "game/services/ServiceSettings.h"

namespace eng {
class AdService;
class LeaderboardService;
class DeviceDialogs;
class LinkOpener;
}  // namespace eng

namespace game {

// A rewarded video granted its reward / closed without it.
using RewardEvent = eng::Event<>;

class Monetization_System : public eng::Component {
public:
    static inline Monetization_System* instance = nullptr;
    static constexpr float kInterPause = 30.0f;        // seconds between interstitials
    static constexpr float kRetrySeconds = 5.0f;       // first wait after a failed load
    static constexpr float kMaxRetrySeconds = 80.0f;   // the longest wait

    float interTimerStart = 0.0f;  // seconds since start-up from which the pause is counted
    RewardEvent OnReward;
    RewardEvent OnRewardFail;
    std::string BannerAdUnit, InterstitialAdUnit, RewardedAdUnit;
    bool interstitialLoaded = false;
    bool rewardedVideoLoaded = false;
    bool rewardRecieved = false;
    bool bannerLoaded = false;  // the service reported a loaded banner at least once; never cleared

    // Authored (not owned).
    eng::AdService* ads = nullptr;
    eng::LeaderboardService* leaderboard = nullptr;
    eng::DeviceDialogs* dialogs = nullptr;
    eng::LinkOpener* links = nullptr;
    ServiceSettings settings;

    void Awake() override { instance = this; }
    void Start() override;
    void OnDestroy() override;

    bool IsBannerLoaded() const { return bannerLoaded; }
    void Show_Banner();
    void Hide_Banner();
    void Destroy_Banner();
    void Check_Inter(bool force);
    void ResetTimer() { interTimerStart = Now(); }
    void Show_RewardVideo() { ShowRewardAd(); }
    bool Is_RewardReady() const { return rewardedVideoLoaded; }

    void Auth_GameCenter();
    void Show_LeaderBoard();
    void Report_Score(std::int64_t score);

    void Start_Indicator();
    void Stop_Indicator();
    void Rate();
    void TO_FB_Vorrund();
    void TO_TW_Vorrund();
    void TO_INSTAGRAM_Vorrund();
    void TO_WEB_Vorrund();
    void Privacy();

    // The service's events.
    void OnSdkInitialized(const std::string& adUnit);
    void OnConsentDialogLoaded();
    void OnAdLoadedEvent(const std::string& adUnit, float height);
    void OnInterstitialLoaded(const std::string& adUnit);
    void OnInterstitialFailed(const std::string& adUnit, const std::string& error);
    void OnInterstitialDismissed(const std::string& adUnit);
    void OnRewardedVideoLoaded(const std::string& adUnit);
    void OnRewardedVideoReceivedReward(const std::string& adUnit, const std::string& label, float amount);
    void OnRewardedVideoFailedEvent(const std::string& adUnit, const std::string& error);
    void OnRewardedVideoClosedEvent(const std::string& adUnit);

    // Time since the scene was loaded (start-up: the game never reloads its scene).
    static float Now();

private:
    void InitAds();
    void ShowInterAd();
    void ShowRewardAd();
    void RequestInterstitial();
    void RequestRewardedVideo();
    // Opens `link` (app links in their web form where the app is missing); when nothing can
    // open it, shows the address in a dialog so the player can type it.
    void OpenLink(const std::string& link);

    struct Retry {
        float wait = kRetrySeconds;
        eng::DelayedCallHandle pending;
    };
    void ScheduleRetry(Retry& retry, void (Monetization_System::*request)());
    Retry interRetry_, rewardRetry_;
};

}  // namespace game
