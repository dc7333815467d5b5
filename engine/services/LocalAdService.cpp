/*
 * Simulates an ad network on a clock that Update advances. A request takes a prepared unit from
 * Idle to Loading with its outcome already drawn, and Update settles it once it is due. A loaded
 * full-screen unit can then be shown, which pauses the scene until CloseShownAd or OnDestroy ends
 * it. A banner instead copies the creative it was given and frees its unit for another load. Units
 * have to be prepared before they are requested, as an unknown one is reported as failed straight
 * away.
 */
#include "engine/services/LocalAdService.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/DeviceDialogs.h"
#include "engine/scene/Scene.h"
#include "engine/services/ServiceStore.h"

namespace eng {

const char* ToString(AdUnitKind kind) {
    switch (kind) {
        case AdUnitKind::Banner: return "banner";
        case AdUnitKind::Interstitial: return "interstitial";
        case AdUnitKind::RewardedVideo: return "rewarded";
    }
    return "unknown";
}

void LocalAdService::Configure(const LocalAdSettings& settings, std::uint64_t seed) {
    settings_ = settings;
    random_.Seed(seed);
}

void LocalAdService::Initialize(const AdSdkConfiguration& configuration) {
    if (initialized_) return;
    initialized_ = true;
    defaultUnit_ = configuration.defaultAdUnit;
    if (configuration.logLevel == AdLogLevel::Debug)
        spdlog::debug("ads: initialising with {} mediated network(s), default unit {}",
                      configuration.mediatedNetworks.size(), defaultUnit_);
    // Update compares this with a strict >, so OnSdkInitialized waits for a frame on which the
    // clock has moved. Requests made before that event can already fill, since they look at
    // initialized_ alone.
    sdkReadyAt_ = clock_;  // reported on the next update
}

// Id and kind are matched together, so one id prepared as two kinds gives two separate units.
LocalAdService::Unit* LocalAdService::Find(const std::string& id, AdUnitKind kind) {
    for (Unit& u : units_)
        if (u.id == id && u.kind == kind) return &u;
    return nullptr;
}

// An id prepared twice keeps its existing unit and that unit's state. Adding a unit can reallocate
// units_, so a pointer from Find holds only until the next Prepare.
void LocalAdService::Prepare(const std::vector<std::string>& units, AdUnitKind kind) {
    for (const std::string& id : units)
        if (!Find(id, kind)) units_.push_back(Unit{id, kind});
}

void LocalAdService::PrepareBanners(const std::vector<std::string>& units) { Prepare(units, AdUnitKind::Banner); }
void LocalAdService::PrepareInterstitials(const std::vector<std::string>& units) {
    Prepare(units, AdUnitKind::Interstitial);
}
void LocalAdService::PrepareRewardedVideos(const std::vector<std::string>& units) {
    Prepare(units, AdUnitKind::RewardedVideo);
}

const LocalAdUnitSettings& LocalAdService::UnitSettings(AdUnitKind kind) const {
    switch (kind) {
        case AdUnitKind::Banner: return settings_.banner;
        case AdUnitKind::Interstitial: return settings_.interstitial;
        case AdUnitKind::RewardedVideo: break;
    }
    return settings_.rewardedVideo;
}

void LocalAdService::Request(Unit& u) {
    OnActivity.Raise(u.kind, u.id, "request");
    if (u.state != Unit::State::Idle) return;  // already loading, or loaded and unshown
    const LocalAdUnitSettings& s = UnitSettings(u.kind);
    u.state = Unit::State::Loading;
    // Both draws are made for every request, so one unit's settings never shift another's draws.
    const float draw = random_.Value();
    u.creative = random_.NextU32();
    // With a failure rate of 0.25, a draw of 0.1 fails and one of 0.6 fills. The separate test for
    // 1 makes failure certain whatever the draw. A request made before Initialize fails too, but
    // still only after the fill delay.
    u.willFail = !initialized_ || s.failureRate >= 1.0f || draw < s.failureRate;
    // At clock 10 a delay of 1.5 is due at 11.5. A negative delay counts as zero, and even then
    // the outcome waits for Update, so no loaded event is raised from inside the request.
    u.due = clock_ + std::max(0.0f, s.fillDelay);
}

void LocalAdService::CreateBanner(const std::string& unit, BannerPosition position) {
    // There is one banner per unit id: creating it again moves and shows the existing one, and
    // requests an ad only while it has none.
    auto it = std::find_if(banners_.begin(), banners_.end(), [&](const Banner& b) { return b.unit == unit; });
    if (it == banners_.end()) {
        banners_.push_back(Banner{unit, position});
        // push_back may have moved the vector's storage, which leaves the old iterator unusable.
        it = banners_.end() - 1;
    }
    it->position = position;
    it->shown = true;
    Unit* u = Find(unit, AdUnitKind::Banner);
    if (!u) {
        OnActivity.Raise(AdUnitKind::Banner, unit, "fail");
        OnBannerFailed.Raise(unit, "unit not prepared");
        return;
    }
    if (!it->loaded) Request(*u);
}

// Hiding keeps the banner's ad and any load under way, so showing it again needs no new request.
void LocalAdService::ShowBanner(const std::string& unit, bool shown) {
    for (Banner& b : banners_)
        if (b.unit == unit) b.shown = shown;
}

void LocalAdService::DestroyBanner(const std::string& unit) {
    banners_.erase(std::remove_if(banners_.begin(), banners_.end(), [&](const Banner& b) { return b.unit == unit; }),
                   banners_.end());
    // This also abandons a load in flight: Update settles only units in Loading, so neither a
    // loaded nor a failed event follows.
    if (Unit* u = Find(unit, AdUnitKind::Banner)) u->state = Unit::State::Idle;
}

void LocalAdService::RequestInterstitial(const std::string& unit, const std::string&, const std::string&) {
    if (Unit* u = Find(unit, AdUnitKind::Interstitial)) {
        Request(*u);
        return;
    }
    OnActivity.Raise(AdUnitKind::Interstitial, unit, "fail");
    OnInterstitialFailed.Raise(unit, "unit not prepared");
}

void LocalAdService::RequestRewardedVideo(const std::string& unit, const RewardedVideoRequest&) {
    if (Unit* u = Find(unit, AdUnitKind::RewardedVideo)) {
        Request(*u);
        return;
    }
    OnActivity.Raise(AdUnitKind::RewardedVideo, unit, "fail");
    OnRewardedVideoFailed.Raise(unit, "unit not prepared");
}

void LocalAdService::ShowFullScreen(Unit& u) {
    if (u.state != Unit::State::Loaded || shown_) return;
    // Showing uses up the load. The ad on screen lives in its own ShownAd copy, so the unit can be
    // requested again while that ad is still in front.
    u.state = Unit::State::Idle;
    ShownAd ad;
    ad.kind = u.kind;
    ad.unit = u.id;
    ad.creative = u.creative;
    ad.length = u.kind == AdUnitKind::RewardedVideo ? settings_.rewardedVideoSeconds : settings_.interstitialCloseDelay;
    shown_ = ad;
    SetScenePaused(true);
    OnActivity.Raise(u.kind, u.id, "show");
    if (u.kind == AdUnitKind::RewardedVideo)
        OnRewardedVideoShown.Raise(u.id);
    else
        OnInterstitialShown.Raise(u.id);
}

void LocalAdService::ShowInterstitial(const std::string& unit) {
    if (Unit* u = Find(unit, AdUnitKind::Interstitial)) ShowFullScreen(*u);
}

void LocalAdService::ShowRewardedVideo(const std::string& unit, const std::string&) {
    if (Unit* u = Find(unit, AdUnitKind::RewardedVideo)) ShowFullScreen(*u);
}

bool LocalAdService::CloseShownAd() {
    // With a length of 2.5, an interstitial at 2.0 seconds is refused here. A rewarded video of
    // length 5 closes at 3.0 as well, but then completed is false and no reward is raised.
    if (!shown_ || !shown_->closable()) return false;
    EndFullScreen(shown_->kind == AdUnitKind::RewardedVideo && shown_->done());
    return true;
}

void LocalAdService::EndFullScreen(bool completed) {
    // Needs an ad in shown_. It is copied and cleared before the events, so a listener can show
    // the next ad from one of them without it being wiped or mixed up with this one.
    const ShownAd ad = *shown_;
    shown_.reset();
    SetScenePaused(false);
    if (ad.kind == AdUnitKind::RewardedVideo) {
        if (completed) {
            OnActivity.Raise(ad.kind, ad.unit, "reward");
            OnRewardedVideoReceivedReward.Raise(ad.unit, settings_.rewardKind, settings_.rewardAmount);
        }
        OnActivity.Raise(ad.kind, ad.unit, "close");
        OnRewardedVideoClosed.Raise(ad.unit);
    } else {
        OnActivity.Raise(ad.kind, ad.unit, "close");
        OnInterstitialDismissed.Raise(ad.unit);
    }
}

void LocalAdService::SetScenePaused(bool paused) {
    if (gameObject().scene().paused() != paused) gameObject().scene().SetPaused(paused);
}

void LocalAdService::LoadConsentDialog() {
    // Without a store the answer could not be kept: not asked. Answered on an earlier run: not again.
    if (!store_ || store_->Value(kConsentKey)) return;
    // Asking again while a load is pending keeps the first due time.
    if (!consentReadyAt_) consentReadyAt_ = clock_ + std::max(0.0f, settings_.consentDelay);
}

void LocalAdService::ShowConsentDialog() {
    if (!dialogs_) return;
    AlertRequest alert;
    alert.title = "Your privacy";
    alert.message =
        "The ads in this game are our own, chosen on this device. Nothing about you is collected or shared.";
    alert.positive = "Agree";
    alert.negative = "Not now";
    // The callback captures the store pointer and not this service, so it does not touch the
    // component when the answer comes; the store must still exist by then. Only the positive
    // choice is written, so after any other answer LoadConsentDialog can offer the dialog again.
    dialogs_->ShowAlert(alert, [store = store_](AlertChoice choice) {
        if (store && choice == AlertChoice::Positive) store->SetValue(kConsentKey, "agreed");
    });
}

void LocalAdService::Settle(Unit& u) {
    if (u.willFail) {
        // Idle before the events, so a listener can request the unit again straight from the
        // failure.
        u.state = Unit::State::Idle;
        const char* error = initialized_ ? "no fill" : "not initialised";
        OnActivity.Raise(u.kind, u.id, "fail");
        switch (u.kind) {
            case AdUnitKind::Banner: OnBannerFailed.Raise(u.id, error); break;
            case AdUnitKind::Interstitial: OnInterstitialFailed.Raise(u.id, error); break;
            case AdUnitKind::RewardedVideo: OnRewardedVideoFailed.Raise(u.id, error); break;
        }
        return;
    }
    // Set before the events because ShowFullScreen demands Loaded: a listener can show the ad
    // directly from its loaded event.
    u.state = Unit::State::Loaded;
    OnActivity.Raise(u.kind, u.id, "load");
    switch (u.kind) {
        case AdUnitKind::Banner:
            for (Banner& b : banners_)
                if (b.unit == u.id) {
                    b.loaded = true;
                    b.creative = u.creative;
                }
            u.state = Unit::State::Idle;  // the banner holds its ad; the unit may load another
            OnBannerLoaded.Raise(u.id, settings_.bannerHeight);
            break;
        case AdUnitKind::Interstitial: OnInterstitialLoaded.Raise(u.id); break;
        case AdUnitKind::RewardedVideo: OnRewardedVideoLoaded.Raise(u.id); break;
    }
}

void LocalAdService::Update() {
    clock_ += Time::deltaTime();
    if (sdkReadyAt_ && clock_ > *sdkReadyAt_) {
        sdkReadyAt_.reset();
        OnSdkInitialized.Raise(defaultUnit_);
    }
    if (consentReadyAt_ && clock_ >= *consentReadyAt_) {
        // Cleared before raising, so that a wait started by a listener through LoadConsentDialog
        // is not erased afterwards.
        consentReadyAt_.reset();
        OnConsentDialogLoaded.Raise();
    }
    // Settled by index: a listener may request again (which never adds units).
    for (std::size_t i = 0; i < units_.size(); ++i)
        if (units_[i].state == Unit::State::Loading && clock_ >= units_[i].due) Settle(units_[i]);
    // Runs after the loop, so an ad shown by a listener during settling already counts this
    // frame's time.
    if (shown_) shown_->elapsed += Time::deltaTime();
}

// Lets the scene run again when the service goes away with an ad in front. No closing event or
// reward is raised.
void LocalAdService::OnDestroy() {
    if (shown_) {
        shown_.reset();
        SetScenePaused(false);
    }
}

}  // namespace eng
