#pragma once
// The ad service of scene tests: a local service whose units never fill unless a test says
// otherwise (AdsThatFill), wired into the services controller before its first frame, with a log
// of its activity ("banner request", "rewarded load", ...).
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/services/LocalAdService.h"
#include "game/services/Monetization_System.h"

namespace testsupport {

inline eng::LocalAdSettings AdsThatNeverFill() {
    eng::LocalAdSettings s;
    s.banner = s.interstitial = s.rewardedVideo = {0.5f, 1.0f};
    return s;
}

// Every unit loads half a second after its request; the interstitial closes after 2 s, the
// rewarded video lasts 3 s.
inline eng::LocalAdSettings AdsThatFill() {
    eng::LocalAdSettings s;
    s.banner = s.interstitial = s.rewardedVideo = {0.5f, 0.0f};
    s.interstitialCloseDelay = 2.0f;
    s.rewardedVideoSeconds = 3.0f;
    return s;
}

struct TestAds {
    eng::LocalAdService* service = nullptr;
    std::vector<std::string> log;

    // The service the game's builder made (which never fills until told otherwise, Use).
    void Watch(eng::LocalAdService& ads) {
        service = &ads;
        service->OnActivity.Subscribe(*service, [this](eng::AdUnitKind kind, const std::string&, const char* what) {
            log.push_back(std::string(eng::ToString(kind)) + " " + what);
        });
    }
    // A service of its own for a scene with the services controller alone: before the scene's
    // first frame, with `ms` created but not started.
    void Attach(eng::Scene& scene, game::Monetization_System& ms, const eng::LocalAdSettings& settings) {
        Watch(scene.CreateObject("AdService").AddComponent<eng::LocalAdService>());
        service->Configure(settings, 99);
        ms.ads = service;
        ms.settings.bannerAdUnit = "banner";
        ms.settings.interstitialAdUnit = "inter";
        ms.settings.rewardedAdUnit = "reward";
    }
    // Sets the service's behaviour anew (before the requests it should apply to).
    void Use(const eng::LocalAdSettings& settings) { service->Configure(settings, 99); }
    int Count(const std::string& line) const {
        int n = 0;
        for (const auto& l : log) n += l == line;
        return n;
    }
};

}  // namespace testsupport
