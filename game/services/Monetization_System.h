#pragma once
// Monetization_System: the ad service's side of the game: the banner, the rewarded video with its two
// outcomes as events (reward granted, reward failed), and the interstitial pacing check.
//
// No ad service is connected yet: no rewarded video is ever ready, so Show_RewardVideo shows nothing
// (the second-chance offer then ends on its timer or on "skip"), and Check_Inter shows nothing. Both
// count their calls. The service's callbacks below are how a connected service reports back.
#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace eng {
class LinkOpener;
}

namespace game {

// A rewarded video granted its reward / closed without it.
using RewardEvent = eng::Event<>;

class Monetization_System : public eng::Component {
public:
    static inline Monetization_System* instance = nullptr;

    RewardEvent OnReward;
    RewardEvent OnRewardFail;
    bool bannerLoaded = false;  // the service reported a loaded banner at least once; never cleared
    int bannerRequests = 0;     // banners created
    int rewardVideoRequests = 0;  // Show_RewardVideo calls
    int interChecks = 0;          // Check_Inter calls

    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }

    bool IsBannerLoaded() const { return bannerLoaded; }
    void Show_Banner() { ++bannerRequests; }
    // Shows the rewarded video when one is ready; raises nothing by itself (the outcome arrives
    // later through OnRewardedVideoReceivedReward / OnRewardedVideoClosedWithoutReward).
    void Show_RewardVideo() { ++rewardVideoRequests; }
    // The interstitial pacing check after a level (force: ignore the pacing).
    void Check_Inter(bool /*force*/) { ++interChecks; }
    // The links of the socials drawer and the settings drawer's privacy policy, each handed to the
    // device's link opener (which refuses anything but web and mail links; with no opener the link
    // is only logged). The pages are reached by their web addresses: an app scheme ("fb://...")
    // would be refused on the desktop.
    eng::LinkOpener* linkOpener = nullptr;
    std::string linkFacebook = "https://www.facebook.com/plinkora";
    std::string linkTwitter = "https://twitter.com/plinkora";
    std::string linkInstagram = "https://www.instagram.com/plinkora";
    std::string linkPrivacy = "https://plinkora.example/privacy";
    void TO_FB_Vorrund() { OpenLink(linkFacebook); }
    void TO_TW_Vorrund() { OpenLink(linkTwitter); }
    void TO_INSTAGRAM_Vorrund() { OpenLink(linkInstagram); }
    void Privacy() { OpenLink(linkPrivacy); }
    // The service's callbacks.
    void OnAdLoadedEvent() { bannerLoaded = true; }
    void OnRewardedVideoReceivedReward() { OnReward.Raise(); }
    void OnRewardedVideoClosedWithoutReward() { OnRewardFail.Raise(); }

private:
    void OpenLink(const std::string& link);
};

}  // namespace game
