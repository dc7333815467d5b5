#pragma once
// AdService: an ad-mediation service with banner, interstitial and rewarded-video units and a
// consent dialog, shaped like a vendor's SDK so that one could replace the local implementation
// behind this interface.
//
// Contract:
// - Initialize first (once; later calls are ignored), with the default unit, the log level and
//   the mediated networks. OnSdkInitialized(defaultUnit) follows, never inside the call.
// - Units are prepared once per kind (PrepareBanners / PrepareInterstitials / PrepareRewardedVideos)
//   before they are used; a request for a unit that was not prepared fails.
// - Requests load one ad of a unit. Every request ends in exactly one loaded or failed event for
//   that unit, raised later on the main thread (never inside the request call). A request made
//   while one of the same unit is still loading, or while its ad is loaded and unshown, does not
//   start a second load. A failed load is not retried by the service.
// - Show of an interstitial or rewarded video that is not loaded does nothing. A shown ad is used up:
//   the next one must be requested.
// - A full-screen ad (interstitial, rewarded video) covers the game until it closes; while it is
//   in front the game's world stands still (see LocalAdService). A rewarded video raises
//   OnRewardedVideoReceivedReward (at most once) when it has played to its end, then
//   OnRewardedVideoClosed; a video closed early raises only OnRewardedVideoClosed. An interstitial
//   raises OnInterstitialDismissed when closed.
// - A banner is created for a unit at a screen position and starts loading; OnBannerLoaded(unit,
//   height in pixels) once it has an ad to show. Hide / show keep it; Destroy removes it.
// - Every event is raised on the main thread; listeners may call back into the service.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace eng {

enum class AdLogLevel { None, Info, Debug };

enum class AdUnitKind { Banner, Interstitial, RewardedVideo };
const char* ToString(AdUnitKind kind);

enum class BannerPosition { TopCenter, BottomCenter };

struct MediatedNetworkConfiguration {
    std::string name;                               // the network's name
    std::map<std::string, std::string> settings;    // the network's entries, e.g. its SDK key
};

struct AdSdkConfiguration {
    std::string defaultAdUnit;
    AdLogLevel logLevel = AdLogLevel::None;
    std::vector<MediatedNetworkConfiguration> mediatedNetworks;
};

// The targeting of a rewarded-video request; latitude and longitude 99999 mean "unknown".
struct RewardedVideoRequest {
    std::vector<std::string> mediationSettings;
    std::string keywords;
    std::string userDataKeywords;
    double latitude = 99999.0;
    double longitude = 99999.0;
    std::string customerId;
};

class AdService {
public:
    virtual ~AdService() = default;

    virtual void Initialize(const AdSdkConfiguration& configuration) = 0;
    virtual bool IsInitialized() const = 0;

    virtual void PrepareBanners(const std::vector<std::string>& units) = 0;
    virtual void PrepareInterstitials(const std::vector<std::string>& units) = 0;
    virtual void PrepareRewardedVideos(const std::vector<std::string>& units) = 0;

    virtual void CreateBanner(const std::string& unit, BannerPosition position) = 0;
    virtual void ShowBanner(const std::string& unit, bool shown) = 0;
    virtual void DestroyBanner(const std::string& unit) = 0;

    virtual void RequestInterstitial(const std::string& unit, const std::string& keywords,
                                     const std::string& userDataKeywords) = 0;
    virtual void ShowInterstitial(const std::string& unit) = 0;

    virtual void RequestRewardedVideo(const std::string& unit, const RewardedVideoRequest& request) = 0;
    virtual void ShowRewardedVideo(const std::string& unit, const std::string& customData) = 0;

    virtual void LoadConsentDialog() = 0;
    virtual void ShowConsentDialog() = 0;

    // The events, with their arguments.
    Event<const std::string&> OnSdkInitialized;                        // default ad unit
    Event<const std::string&, float> OnBannerLoaded;                   // unit, banner height (px)
    Event<const std::string&, const std::string&> OnBannerFailed;      // unit, error
    Event<const std::string&> OnInterstitialLoaded;                    // unit
    Event<const std::string&, const std::string&> OnInterstitialFailed;  // unit, error
    Event<const std::string&> OnInterstitialShown;                     // unit
    Event<const std::string&> OnInterstitialDismissed;                 // unit
    Event<const std::string&> OnRewardedVideoLoaded;                   // unit
    Event<const std::string&, const std::string&> OnRewardedVideoFailed;  // unit, error
    Event<const std::string&> OnRewardedVideoShown;                    // unit
    Event<const std::string&, const std::string&, float> OnRewardedVideoReceivedReward;  // unit, kind, amount
    Event<const std::string&> OnRewardedVideoClosed;                   // unit
    Event<> OnConsentDialogLoaded;
};

}  // namespace eng
