#pragma once
// The game's interface icons, drawn in code as white shapes (tinted by the image that shows them)
// and painted when first drawn: one sprite per icon, made once and shared.
#include "engine/render/Sprite.h"

namespace content::icons {

const eng::SpritePtr& Gear();        // settings
const eng::SpritePtr& Share();       // socials: three linked dots
const eng::SpritePtr& Glove();       // skins: an open hand
const eng::SpritePtr& Star();        // collections
const eng::SpritePtr& VibroOn();     // a phone between two shakes
const eng::SpritePtr& VibroOff();    // the phone struck through
const eng::SpritePtr& SoundOn();     // a loudspeaker with two waves
const eng::SpritePtr& SoundOff();    // the loudspeaker with a cross beside it
const eng::SpritePtr& Shield();      // privacy policy
const eng::SpritePtr& Camera();      // the photo network
const eng::SpritePtr& Bird();        // the short-message network
const eng::SpritePtr& LetterF();     // the social network
const eng::SpritePtr& ArrowUp();
const eng::SpritePtr& ArrowDown();
const eng::SpritePtr& Cross();       // close
const eng::SpritePtr& Check();       // done
const eng::SpritePtr& CheckBadge();  // a disc with a check cut out of it
const eng::SpritePtr& Dot();         // a filled circle: notification dots, badges
const eng::SpritePtr& Lock();        // a locked cell's cover
const eng::SpritePtr& Play();        // start, continue (a video)
const eng::SpritePtr& Next();        // a double chevron
const eng::SpritePtr& Replay();      // a circular arrow
const eng::SpritePtr& Pointer();     // the tutorial's hand: a finger pointing up
const eng::SpritePtr& Ring();        // a ring (outer radius 1, inner 0.7): timers
const eng::SpritePtr& Rim();         // a thin ring at the edge of a disc (outer radius 1, inner 0.9)
const eng::SpritePtr& Heart();       // one life
const eng::SpritePtr& Rays();        // a sunburst of twelve tapering rays: behind a reward
const eng::SpritePtr& Shelves();     // a shop's shelf unit with goods on its boards: colour themes

}  // namespace content::icons
