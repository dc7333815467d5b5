#pragma once
// LocalAdService: the ad-mediation service served locally with house ads, a component on an object
// of its own in the scene (it times its loads on the frames it runs, game time).
//
// - Loads: a request of a prepared unit is decided when made (fails with the unit's failure rate,
//   drawn from the service's own random source so the game's draws are untouched) and reported
//   after the unit's fill delay. A unit whose failure rate is 1 never loads, so never shows.
// - Showing: the service keeps what is on screen (banners(), shownAd()); the game draws it (the
//   service knows nothing of the game's art) and passes the player's close on with CloseShownAd.
//   An interstitial can be closed once `interstitialCloseDelay` has passed; a rewarded video
//   counts down `rewardedVideoSeconds`, then stays on its end card until the player closes it,
//   which grants its reward (raised just before the close); closed before the end, it grants
//   nothing.
// - While a full-screen ad is in front the scene is paused (its world stands still, as a phone's
//   game does behind a vendor's ad); only this service and the components that run while paused
//   go on. The pause ends before the closing events are raised.
// - The consent dialog: loaded (after `consentDelay`) only while the player has not answered it;
//   shown as a device alert; the answer is kept in the service store. Without a store (where the
//   answer could not be kept) it is never loaded.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/scene/Component.h"
#include "engine/services/AdService.h"

namespace eng {

class DeviceDialogs;
class ServiceStore;

struct LocalAdUnitSettings {
    float fillDelay = 1.0f;    // seconds from a request to its loaded or failed event
    float failureRate = 0.0f;  // 0..1: the share of requests that fail
};

struct LocalAdSettings {
    LocalAdUnitSettings banner;
    LocalAdUnitSettings interstitial;
    LocalAdUnitSettings rewardedVideo;
    float interstitialCloseDelay = 2.5f;  // seconds before an interstitial can be closed
    float rewardedVideoSeconds = 5.0f;    // the rewarded video's length
    std::string rewardKind = "continue";
    float rewardAmount = 1.0f;
    float bannerHeight = 50.0f;  // pixels of the reference screen, reported with OnBannerLoaded
    float consentDelay = 0.5f;
};

class LocalAdService final : public Component, public AdService {
public:
    // The consent answer's key in the service store.
    static constexpr const char* kConsentKey = "ads.consent";

    // Set before the first request; `seed` seeds the service's own random source.
    void Configure(const LocalAdSettings& settings, std::uint64_t seed);
    void SetDialogs(DeviceDialogs* dialogs) { dialogs_ = dialogs; }
    void SetStore(ServiceStore* store) { store_ = store; }
    const LocalAdSettings& settings() const { return settings_; }

    void Initialize(const AdSdkConfiguration& configuration) override;
    bool IsInitialized() const override { return initialized_; }
    void PrepareBanners(const std::vector<std::string>& units) override;
    void PrepareInterstitials(const std::vector<std::string>& units) override;
    void PrepareRewardedVideos(const std::vector<std::string>& units) override;
    void CreateBanner(const std::string& unit, BannerPosition position) override;
    void ShowBanner(const std::string& unit, bool shown) override;
    void DestroyBanner(const std::string& unit) override;
    void RequestInterstitial(const std::string& unit, const std::string& keywords,
                             const std::string& userDataKeywords) override;
    void ShowInterstitial(const std::string& unit) override;
    void RequestRewardedVideo(const std::string& unit, const RewardedVideoRequest& request) override;
    void ShowRewardedVideo(const std::string& unit, const std::string& customData) override;
    void LoadConsentDialog() override;
    void ShowConsentDialog() override;

    // What is on screen, for the game's drawing.
    struct Banner {
        std::string unit;
        BannerPosition position = BannerPosition::BottomCenter;
        bool shown = true;    // not hidden
        bool loaded = false;  // has an ad to show
        std::uint32_t creative = 0;  // which house ad: any number, the game picks its art from it
    };
    struct ShownAd {
        AdUnitKind kind = AdUnitKind::Interstitial;
        std::string unit;
        std::uint32_t creative = 0;
        float elapsed = 0.0f;   // seconds on screen
        float length = 0.0f;    // rewarded video: its length; interstitial: the wait before closing
        bool closable() const { return kind == AdUnitKind::RewardedVideo || elapsed >= length; }
        // It ran its course: an interstitial past its wait, a rewarded video played to its end
        // (closed now, it grants its reward).
        bool done() const { return elapsed >= length; }
        float remaining() const { return elapsed >= length ? 0.0f : length - elapsed; }
    };
    const std::vector<Banner>& banners() const { return banners_; }
    const ShownAd* shownAd() const { return shown_ ? &*shown_ : nullptr; }
    // The player closes the full-screen ad in front (an interstitial only once closable; a rewarded
    // video any time: with its reward once played to its end, without before). False when nothing
    // was closed.
    bool CloseShownAd();

    // Raised for every request made and every load decided, for the event log:
    // (kind, unit, what: "request", "load", "fail", "show", "reward", "close").
    Event<AdUnitKind, const std::string&, const char*> OnActivity;

    void Update() override;
    bool RunsWhilePaused() const override { return true; }
    void OnDestroy() override;

private:
    struct Unit {
        std::string id;
        AdUnitKind kind = AdUnitKind::Banner;
        enum class State { Idle, Loading, Loaded } state = State::Idle;
        bool willFail = false;
        float due = 0.0f;  // service clock of the load's outcome
        std::uint32_t creative = 0;
    };
    Unit* Find(const std::string& id, AdUnitKind kind);
    void Prepare(const std::vector<std::string>& units, AdUnitKind kind);
    void Request(Unit& u);
    const LocalAdUnitSettings& UnitSettings(AdUnitKind kind) const;
    void Settle(Unit& u);
    void ShowFullScreen(Unit& u);
    void EndFullScreen(bool completed);
    void SetScenePaused(bool paused);

    LocalAdSettings settings_;
    Random random_;
    DeviceDialogs* dialogs_ = nullptr;
    ServiceStore* store_ = nullptr;
    bool initialized_ = false;
    std::string defaultUnit_;
    float clock_ = 0.0f;                 // seconds this service has run
    std::optional<float> sdkReadyAt_;    // OnSdkInitialized pending
    std::optional<float> consentReadyAt_;
    std::vector<Unit> units_;
    std::vector<Banner> banners_;
    std::optional<ShownAd> shown_;
};

}  // namespace eng
