#include "game/hand/SpyZone.h"

#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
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
    const float nearEnd = low ? 0.4f : 1.4f;
    const float farEnd = low ? 1.4f : 0.4f;
    sight.transform().SetLocalPosition({0.07f, nearEnd, 0.0f});

    eng::tween::NewSequence()
        .AppendInterval(time)
        .Append(eng::tween::LocalMoveY(sight.transform(), 0.9f, 0.4f).SetEase(eng::Ease::Linear))
        .AppendInterval(time + 0.4f)
        .Append(eng::tween::LocalMoveY(sight.transform(), farEnd, 0.4f).SetEase(eng::Ease::Linear))
        .AppendInterval(time)
        .SetTarget(*this)
        .SetLoops(-1, eng::LoopType::Yoyo);
}

void SpyZone::CollAssistTarget_OnTrigEnter(eng::Collider& coll) {
    if (!coll.gameObject().CompareTag("Player")) return;
    GameManager* gm = GameManager::instance;
    // Only a run in play can be lost: the sight keeps sweeping over a hand that has already stopped.
    if (gm && gm->IsReady()) gm->FailGame();
}

void SpyZone::OnTriggerExit(eng::Collider& other) {
    if (other.gameObject().name() != "Player") return;
    if (Player* p = Player::instance) p->MoveHand(eng::Random::Global().Range(0, 3), true);
}

}  // namespace game
