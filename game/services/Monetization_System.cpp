/*
 * Drives ads, leaderboard, dialogs and outside links through service pointers that may be null.
 * Start signs in to the leaderboard, copies the ad units and sets up the ad service; the first ad
 * requests wait for its initialised callback. From then on callbacks drive the state: a load sets
 * a flag, showing clears it, and a failure goes through ScheduleRetry. Interstitials are paced by
 * interTimerStart, which the reward and dismissal callbacks also move. Links go through OpenLink,
 * which falls back to a dialog.
 */
#include "game/services/Monetization_System.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/DeviceDialogs.h"
#include "engine/platform/LinkOpener.h"
#include "engine/services/AdService.h"
#include "engine/services/LeaderboardService.h"

namespace game {

float Monetization_System::Now() { return eng::Time::timeSinceLevelLoad(); }

// The three ad units must be copied before InitAds, which reads the members and not the settings.
void Monetization_System::Start() {
    Auth_GameCenter();
    BannerAdUnit = settings.bannerAdUnit;
    InterstitialAdUnit = settings.interstitialAdUnit;
    RewardedAdUnit = settings.rewardedAdUnit;
    InitAds();
}

void Monetization_System::OnDestroy() {
    // Clears the pointer only if it still refers to this object, so destroying an older component
    // does not erase a newer one that has woken since.
    if (instance == this) instance = nullptr;
}

// The sign-in callback is empty because its result is read later: Show_LeaderBoard and
// Report_Score ask IsAuthenticated each time.
void Monetization_System::Auth_GameCenter() {
    if (!leaderboard) return;
    leaderboard->Initialize(leaderboard->DefaultConfiguration());
    leaderboard->SetDebugLog(true);
    leaderboard->Activate();
    leaderboard->Authenticate([](bool) {});  // a failed sign-in is not reported
}

void Monetization_System::InitAds() {
    if (!ads) return;
    eng::AdSdkConfiguration config;
    config.defaultAdUnit = BannerAdUnit;
    config.logLevel = eng::AdLogLevel::Debug;
    eng::MediatedNetworkConfiguration network;
    network.name = settings.networkName;
    // The key's entry name is itself a setting, so another network can be configured without
    // changing this code.
    network.settings[settings.networkKeyEntry] = settings.networkSdkKey;
    config.mediatedNetworks.push_back(std::move(network));
    ads->Initialize(config);
    ads->PrepareBanners({BannerAdUnit});
    ads->PrepareInterstitials({InterstitialAdUnit});
    ads->PrepareRewardedVideos({RewardedAdUnit});

    ads->OnSdkInitialized.Subscribe(this, &Monetization_System::OnSdkInitialized);
    ads->OnBannerLoaded.Subscribe(this, &Monetization_System::OnAdLoadedEvent);
    ads->OnInterstitialLoaded.Subscribe(this, &Monetization_System::OnInterstitialLoaded);
    ads->OnInterstitialFailed.Subscribe(this, &Monetization_System::OnInterstitialFailed);
    ads->OnInterstitialDismissed.Subscribe(this, &Monetization_System::OnInterstitialDismissed);
    ads->OnRewardedVideoLoaded.Subscribe(this, &Monetization_System::OnRewardedVideoLoaded);
    ads->OnRewardedVideoReceivedReward.Subscribe(this, &Monetization_System::OnRewardedVideoReceivedReward);
    ads->OnRewardedVideoFailed.Subscribe(this, &Monetization_System::OnRewardedVideoFailedEvent);
    ads->OnRewardedVideoClosed.Subscribe(this, &Monetization_System::OnRewardedVideoClosedEvent);
}

void Monetization_System::RequestInterstitial() {
    if (ads) ads->RequestInterstitial(InterstitialAdUnit, "", "");
}

void Monetization_System::RequestRewardedVideo() {
    if (ads) ads->RequestRewardedVideo(RewardedAdUnit, eng::RewardedVideoRequest{});
}

// Consent is handled in two steps, load and then show. The handler is subscribed before the load
// starts, so a dialog that is ready at once is not missed.
void Monetization_System::OnSdkInitialized(const std::string&) {
    RequestInterstitial();
    RequestRewardedVideo();
    if (!ads) return;
    ads->OnConsentDialogLoaded.Subscribe(this, &Monetization_System::OnConsentDialogLoaded);
    ads->LoadConsentDialog();
}

void Monetization_System::OnConsentDialogLoaded() {
    if (ads) ads->ShowConsentDialog();
}

// --- banner ---

void Monetization_System::Show_Banner() {
    if (ads) ads->CreateBanner(BannerAdUnit, eng::BannerPosition::BottomCenter);
}

void Monetization_System::OnAdLoadedEvent(const std::string&, float) { bannerLoaded = true; }

void Monetization_System::Hide_Banner() {
    // Hiding keeps the banner in the service, while Destroy_Banner gives it up.
    if (ads) ads->ShowBanner(BannerAdUnit, false);
}

void Monetization_System::Destroy_Banner() {
    if (ads) ads->DestroyBanner(BannerAdUnit);
}

// --- interstitial ---

void Monetization_System::Check_Inter(bool force) {
    const float now = Now();
    // The comparison is inclusive: with the timer at 100, a call at 130 is still refused and one
    // just after it passes. With the timer at its initial 0, the first unforced ad needs more than
    // 30 seconds. Force skips the pause, but ShowInterAd still needs a loaded ad.
    if (!force && now <= interTimerStart + kInterPause) return;
    ShowInterAd();
    // The pause restarts even if no ad was loaded. When one was shown, OnInterstitialDismissed
    // moves the start again, so the pause counts from the closing.
    interTimerStart = now;
}

void Monetization_System::ShowInterAd() {
    if (!interstitialLoaded) return;
    // Cleared before the new request, so a load reported during that request is not overwritten.
    interstitialLoaded = false;
    if (ads) ads->ShowInterstitial(InterstitialAdUnit);
    RequestInterstitial();
}

void Monetization_System::OnInterstitialLoaded(const std::string&) {
    interstitialLoaded = true;
    interRetry_.wait = kRetrySeconds;
}

void Monetization_System::OnInterstitialFailed(const std::string&, const std::string&) {
    ScheduleRetry(interRetry_, &Monetization_System::RequestInterstitial);
}

void Monetization_System::OnInterstitialDismissed(const std::string&) { interTimerStart = Now(); }

// --- rewarded video ---

void Monetization_System::ShowRewardAd() {
    if (!rewardedVideoLoaded) return;
    // Cleared at once, so a second press before the next load does nothing. The next video is
    // requested when this one closes, not here.
    rewardedVideoLoaded = false;
    if (ads) ads->ShowRewardedVideo(RewardedAdUnit, "");
}

void Monetization_System::OnRewardedVideoLoaded(const std::string&) {
    rewardedVideoLoaded = true;
    rewardRetry_.wait = kRetrySeconds;
}

// The flag tells the close handler that this video paid out. Restarting the timer keeps an
// unforced interstitial from following straight after a rewarded video.
void Monetization_System::OnRewardedVideoReceivedReward(const std::string&, const std::string&, float) {
    rewardRecieved = true;
    interTimerStart = Now();
    OnReward.Raise();
}

void Monetization_System::OnRewardedVideoClosedEvent(const std::string&) {
    RequestRewardedVideo();
    // The flag still describes the video that just closed, so it is tested first and cleared
    // afterwards, ready for the next one.
    if (!rewardRecieved) OnRewardFail.Raise();
    rewardRecieved = false;
}

void Monetization_System::OnRewardedVideoFailedEvent(const std::string&, const std::string&) {
    ScheduleRetry(rewardRetry_, &Monetization_System::RequestRewardedVideo);
}

// Shared by both ad kinds, each with its own Retry, so failures of one do not lengthen the wait of
// the other. Successive failures without a load wait 5, 10, 20, 40, 80 and then 80 seconds again.
void Monetization_System::ScheduleRetry(Retry& retry, void (Monetization_System::*request)()) {
    // While a call is pending, further failures neither add a second request nor double the wait.
    if (retry.pending) return;
    // Taken before the doubling, so the first retry waits 5 seconds and not 10.
    const float wait = retry.wait;
    retry.wait = std::min(retry.wait * 2.0f, kMaxRetrySeconds);
    retry.pending = eng::tween::DelayedCall(*this, wait, [this, request] { (this->*request)(); });
}

// --- leaderboard ---

void Monetization_System::Show_LeaderBoard() {
    if (leaderboard && leaderboard->IsAuthenticated()) leaderboard->ShowBoard(settings.leaderboardId);
}

// A score that arrives before sign-in is dropped, not queued.
void Monetization_System::Report_Score(std::int64_t score) {
    if (leaderboard && leaderboard->IsAuthenticated())
        leaderboard->ReportScore(score, settings.leaderboardId, [](bool) {});
}

// --- device ---

void Monetization_System::Start_Indicator() {
    if (dialogs) dialogs->StartBusyIndicator(eng::BusyIndicatorStyle::Large);
}

void Monetization_System::Stop_Indicator() {
    if (dialogs) dialogs->StopBusyIndicator();
}

void Monetization_System::Rate() {
    if (!dialogs) return;
    eng::AlertRequest alert;
    alert.title = "Enjoying Plinkora ?";
    alert.message = "RATE US";
    alert.positive = "Rate";
    alert.negative = "Close";
    const std::string store = "market://details?id=" + settings.applicationId;
    dialogs->ShowAlert(alert, [this, store](eng::AlertChoice) { OpenLink(store); });
}

// A missing link opener is treated like a failed open: both go on to the dialog.
void Monetization_System::OpenLink(const std::string& link) {
    if (links && links->Open(link)) return;
    // Nothing could open it: the address on screen, in the form a browser takes.
    if (!dialogs) return;
    eng::AlertRequest alert;
    alert.title = "Open in your browser";
    // A link without a web form is shown as it is.
    alert.message = eng::WebFormOfAppLink(link).value_or(link);
    alert.positive = "OK";
    dialogs->ShowAlert(alert, [](eng::AlertChoice) {});
}

// The profile links use the apps' own schemes, while TO_WEB_Vorrund and Privacy pass their
// configured addresses unchanged.
void Monetization_System::TO_FB_Vorrund() { OpenLink("fb://page/" + settings.facebookPageId); }
void Monetization_System::TO_TW_Vorrund() { OpenLink("twitter://user?user_id=" + settings.twitterUserId); }
void Monetization_System::TO_INSTAGRAM_Vorrund() {
    OpenLink("instagram://user?username=" + settings.instagramAccount);
}
void Monetization_System::TO_WEB_Vorrund() { OpenLink(settings.webSite); }
void Monetization_System::Privacy() { OpenLink(settings.privacyPolicy); }

}  // namespace game
