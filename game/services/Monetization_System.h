#pragma once
// Monetization_System: the ad service's side of the game: the banner, and the rewarded video's two
// outcomes as events (reward granted, reward failed).
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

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

    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }

    bool IsBannerLoaded() const { return bannerLoaded; }
    void Show_Banner() { ++bannerRequests; }
    // The service's callbacks.
    void OnAdLoadedEvent() { bannerLoaded = true; }
    void OnRewardedVideoReceivedReward() { OnReward.Raise(); }
    void OnRewardedVideoClosedWithoutReward() { OnRewardFail.Raise(); }
};

}  // namespace game
