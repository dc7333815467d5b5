#include "game/track/DropItem.h"

#include <string>

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "game/feedback/EffectManager.h"
#include "game/run/GameManager.h"

namespace game {

void DropItem::Drop(float forceMultiplier) {
    if (dropped) return;
    dropped = true;
    eng::Random& rnd = eng::Random::Global();
    const float r1 = rnd.Range(dropForceMin, dropForceMax);
    const float r2 = rnd.Range(dropForceMin, dropForceMax);
    (void)r1;
    (void)r2;
    (void)forceMultiplier;
}

void DropItem::Freeze() {}

void DropItem::OnContactBegin(const std::string& otherTag) {
    if (used || otherTag != "Finish") return;
    used = true;
    GameManager* gm = GameManager::instance;
    if (!gm || !gm->IsReady()) return;
    gm->SpentMoney(price);
    if (EffectManager* fx = EffectManager::instance)
        fx->DoDropMoney(std::to_string(price) + "$", transform().position(), color);
}

}  // namespace game
