#include "game/hand/SpyZone.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "game/contract/SceneNames.h"
#include "game/hand/Collider_Assistant.h"
#include "game/hand/Player.h"
#include "game/run/GameManager.h"

namespace game {

void SpyZone::Start() {
    if (gameObject().childCount() == 0) return;
    eng::GameObject& sight = gameObject().child(0);
    target = &sight.transform();
    collAssistTarget = sight.GetComponent<Collider_Assistant>();
    if (Collider_Assistant* a = collAssistTarget.get())
        a->OnTrigEnter.Subscribe(this, &SpyZone::CollAssistTarget_OnTrigEnter);

    eng::Random& rnd = eng::Random::Global();
    time = rnd.Range(0.3f, 0.5f);
    const bool low = rnd.Range(0.0f, 1.0f) > 0.5f;
    nearEnd_ = low ? 0.4f : 1.4f;
    farEnd_ = low ? 1.4f : 0.4f;
    sight.transform().SetLocalPosition({0.07f, nearEnd_, 0.0f});
    startStep_ = scene().worldStepCount();

    eng::tween::NewSequence()
        .AppendInterval(time)
        .Append(eng::tween::LocalMoveY(sight.transform(), 0.9f, 0.4f).SetEase(eng::Ease::Linear))
        .AppendInterval(time + 0.4f)
        .Append(eng::tween::LocalMoveY(sight.transform(), farEnd_, 0.4f).SetEase(eng::Ease::Linear))
        .AppendInterval(time)
        .SetTarget(*this)
        .SetLoops(-1, eng::LoopType::Yoyo);
}

float SpyZone::SightHeightAt(float t) const {
    if (startStep_ < 0 || t <= 0.0f) return nearEnd_;
    // One pass: rest `time`, move to 0.9 in 0.4 s, rest `time` + 0.4, move to the far end in 0.4 s,
    // rest `time`; every second pass runs backwards.
    const float pass = 3.0f * time + 1.2f;
    const float passes = std::floor(t / pass);
    float u = t - passes * pass;
    if (std::fmod(passes, 2.0f) == 1.0f) u = pass - u;
    if (u <= time) return nearEnd_;
    if (u < time + 0.4f) return nearEnd_ + (0.9f - nearEnd_) * (u - time) / 0.4f;
    if (u <= 2.0f * time + 0.8f) return 0.9f;
    if (u < 2.0f * time + 1.2f) return 0.9f + (farEnd_ - 0.9f) * (u - 2.0f * time - 0.8f) / 0.4f;
    return farEnd_;
}

float SpyZone::SightHeightIn(float seconds) const {
    if (startStep_ < 0) return nearEnd_;
    // The sweep is a tween: it moves only in the world's steps, not while the scene is paused.
    const eng::Scene& s = scene();
    const auto steps = static_cast<float>(s.worldStepCount() - startStep_ + (s.paused() ? 0 : 1));
    return SightHeightAt(steps * eng::Time::deltaTime() + seconds);
}

void SpyZone::CollAssistTarget_OnTrigEnter(eng::Collider& coll) {
    if (!coll.gameObject().CompareTag(names::tag::kPlayer)) return;
    GameManager* gm = GameManager::instance;
    // Only a run in play can be lost: the sight keeps sweeping over a hand that has already stopped.
    if (gm && gm->IsReady()) gm->FailGame();
}

void SpyZone::OnTriggerExit(eng::Collider& other) {
    if (other.gameObject().name() != names::rig::kHandTarget) return;
    if (Player* p = Player::instance) p->MoveHand(eng::Random::Global().Range(0, 3), true);
}

}  // namespace game
