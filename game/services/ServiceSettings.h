#pragma once
// The services' settings, authored in content/data/services.json and checked when it is loaded:
// the ad units, the mediated network's key, the leaderboard, the store's application identifier
// and the outside links, plus the local ad service's behaviour (fill delay and failure rate per
// unit, the lengths of the house ads).
#include <string>

#include "engine/services/LocalAdService.h"

namespace game {

struct ServiceSettings {
    std::string bannerAdUnit;        // 32 lower-case hexadecimal characters each
    std::string interstitialAdUnit;
    std::string rewardedAdUnit;
    std::string networkName;         // the mediated network
    std::string networkKeyEntry;     // the entry name under which it expects its SDK key
    std::string networkSdkKey;       // 86 characters: letters, digits, "-" and "_"
    std::string leaderboardId;       // 18 characters: letters and "-"
    std::string applicationId;       // reverse-domain, e.g. "com.example.game"
    std::string facebookPageId;      // decimal digits
    std::string twitterUserId;       // decimal digits
    std::string instagramAccount;    // letters, digits, "." and "_"
    std::string webSite;             // web addresses (http or https)
    std::string privacyPolicy;
    eng::LocalAdSettings localAds;
};

}  // namespace game
