#pragma once
// SocialFlipAnim: cycles an icon through three sprites, shrinking it to half size to swap each,
// every 2.1 s for as long as its object exists (the socials button's icon while its drawer is shut).
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/tween/DelayedCall.h"
#include "engine/ui/Image.h"

namespace game {

class SocialFlipAnim : public eng::Component {
public:
    eng::Handle<eng::Image> imgIcon;      // authored
    std::vector<eng::SpritePtr> sprites;  // authored: at least three; the first three are shown
    eng::DelayedCallHandle co_socials;    // the cycle started last

    void Start() override;

private:
    // One cycle: every tween of it made at its start, the later ones delayed.
    void IE_SocialAnims();
};

}  // namespace game
