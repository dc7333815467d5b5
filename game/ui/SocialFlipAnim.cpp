/*
 * Runs an endless icon animation by scheduling one batch of delayed scale tweens and then calling
 * itself again 2.1 s later.
 */
#include "game/ui/SocialFlipAnim.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"

namespace game {

void SocialFlipAnim::Start() { IE_SocialAnims(); }

void SocialFlipAnim::IE_SocialAnims() {
    eng::Image* icon = imgIcon.get();
    if (!icon || sprites.size() < 3) return;
    eng::Transform& t = icon->transform();
    const eng::Handle<eng::Image> h = icon;
    auto scale = [&t](float to, float delay) {
        return eng::tween::Scale(t, to, 0.2f).SetEase(eng::Ease::OutCubic).SetDelay(delay);
    };
    auto swapTo = [h](eng::SpritePtr s) {
        return [h, s = std::move(s)] {
            if (h) h->SetSprite(s);
        };
    };
    t.SetLocalScale(eng::Vec3(0.5f));
    icon->SetSprite(sprites[0]);
    scale(1.0f, 0.0f);
    // Each shrink takes 0.2 s and swaps at its end: 0.5 + 0.2 = 0.7 s, exactly when the next
    // growth starts.
    scale(0.5f, 0.5f).OnComplete(swapTo(sprites[1]));
    scale(1.0f, 0.7f);
    scale(0.5f, 1.2f).OnComplete(swapTo(sprites[2]));
    scale(1.0f, 1.4f);
    // Ends at 2.1 s at half size, where the next cycle restores the first sprite.
    scale(0.5f, 1.9f);
    co_socials = eng::tween::DelayedCall(*this, 2.1f, [this] { IE_SocialAnims(); });
}

}  // namespace game
