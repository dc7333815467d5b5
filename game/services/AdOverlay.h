#pragma once
// AdOverlay: the local ad service's house ads, drawn in the game's interface on a canvas of their
// own above the game's screens (below the device dialogs):
//   - the banner: a strip at the bottom centre, shown while the service has a loaded, unhidden
//     banner;
//   - the interstitial: a full-screen card for one of the game's skins or themes, its close button
//     ("adClose") appearing once the service lets it close, a "Close in N" count before that;
//   - the rewarded video: the same kind of card, animated, with a progress bar and a visible
//     "Reward in N" countdown, then "Reward earned!" until the player closes it; the close button
//     is there from the start (closing early forfeits the reward: the card says so).
// The full-screen panels take every touch; the world is paused behind them by the service, so the
// overlay runs while paused and animates from the service's clock, not with tweens.
//
// Authored before it wakes: `service` (not owned) and `houseAds`, the cards to advertise; the
// service's creative number picks one.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace eng {
class Button;
class GameObject;
class Image;
class LocalAdService;
class Text;
}  // namespace eng

namespace game {

class AdOverlay : public eng::Component {
public:
    static inline AdOverlay* instance = nullptr;
    static constexpr int kSortOrder = 31000;

    struct HouseAd {
        std::string title;  // "NEW SKIN: GOLD"
        std::string line;   // "Reach level 12 to wear it"
        eng::Rgba colour;   // the card
        eng::Rgba accent;   // the animated swatch
        eng::SpritePtr picture;  // drawn on the swatch in the card's colour (none: a plain swatch)
    };

    eng::LocalAdService* service = nullptr;
    std::vector<HouseAd> houseAds;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    bool RunsWhilePaused() const override { return true; }

    // For scripts and the bot: "ad" (where a full-screen ad is, while one is shown), "adClose" (its
    // close button, when pressable) and "adDone" (the close button once the ad has run its course:
    // an interstitial past its wait, a rewarded video played to its end).
    std::optional<eng::Vec2> Locate(const std::string& command) const;

private:
    void Build();
    const HouseAd& Creative(unsigned creative) const;

    eng::Handle<eng::GameObject> banner_, full_, card_, swatch_, bar_;
    eng::Handle<eng::Text> bannerTitle_, bannerLine_, tag_, title_, line_, countdown_, note_;
    eng::Handle<eng::Image> bannerSwatch_, bannerPicture_, cardImage_, swatchImage_, picture_, barFill_;
    eng::Handle<eng::Button> close_;
    std::string shownKey_;  // what the full-screen panel was last filled for
};

}  // namespace game
