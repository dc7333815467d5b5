#include "app/Bot.h"

#include <array>
#include <cmath>

#include "engine/scene/Scene.h"
#include "game/hand/Player.h"
#include "game/run/GameManager.h"
#include "game/track/DropItem.h"

namespace app {

namespace {

constexpr double kDecisionPeriod = 0.15;   // seconds between two looks at the track
constexpr double kButtonDelay = 0.6;       // a person takes a moment to press a button
constexpr float kLookAheadSeconds = 0.9f;  // how far ahead the bot reads, in seconds of travel
constexpr float kObstacleCost = 400.0f;    // an obstacle outweighs a handful of items
const std::array<const char*, 5> kButtons{"closeReward", "start", "next", "replay", "skip"};

// The shelf height band an object at world height y belongs to.
int BandOf(float y) {
    const auto& h = game::Player::handPosY;
    int best = 0;
    for (int i = 1; i < 3; ++i)
        if (std::fabs(y - h[static_cast<std::size_t>(i)]) < std::fabs(y - h[static_cast<std::size_t>(best)])) best = i;
    return best;
}

void Score(const eng::GameObject& g, float zMin, float zMax, std::array<float, 3>& score) {
    if (!g.activeInHierarchy() || g.destroyPending()) return;
    if (g.CompareTag("Item") || g.CompareTag("Obstacle")) {
        const eng::Vec3 p = g.transform().position();
        if (p.z >= zMin && p.z <= zMax) {
            const auto band = static_cast<std::size_t>(BandOf(p.y));
            if (g.CompareTag("Obstacle")) {
                score[band] -= kObstacleCost;
            } else if (const auto* item = g.GetComponent<game::DropItem>(); item && !item->dropped) {
                score[band] += 1.0f + static_cast<float>(item->price) / 100.0f;
            }
        }
        if (g.CompareTag("Item")) return;  // an item's parts need no second look
    }
    for (std::size_t i = 0; i < g.childCount(); ++i) Score(g.child(i), zMin, zMax, score);
}

}  // namespace

Bot::Bot(float skill, std::uint64_t seed, InputPlayer& input, ButtonLocator locateButton)
    : skill_(skill), rng_(seed ^ 0x9e3779b97f4a7c15ULL), input_(&input), locate_(std::move(locateButton)) {}

int Bot::ChooseShelf() const {
    const game::Player* player = game::Player::instance;
    const game::GameManager* gm = game::GameManager::instance;
    if (!player || !gm || !player->targetHand || !gm->container) return -1;
    const eng::Vec3 hand = player->targetHand->position();
    const float speed = std::max(1.0f, player->moveSpeed + player->followSpeed);
    const float zMin = hand.z + 0.15f, zMax = hand.z + 0.15f + speed * kLookAheadSeconds;
    std::array<float, 3> score{0, 0, 0};
    Score(gm->container->gameObject(), zMin, zMax, score);
    // Stay unless another shelf is clearly better; moving costs a step per shelf.
    const int current = player->indexHandPosY;
    int best = current;
    for (int i = 0; i < 3; ++i) {
        const float bias = 0.5f * static_cast<float>(std::abs(i - current));
        if (score[static_cast<std::size_t>(i)] - bias > score[static_cast<std::size_t>(best)] -
                                                            0.5f * static_cast<float>(std::abs(best - current)))
            best = i;
    }
    return best;
}

void Bot::Frame(double now) {
    if (!input_->idle()) return;
    const game::GameManager* gm = game::GameManager::instance;
    const game::Player* player = game::Player::instance;

    // Buttons first: the menu, the finish and fail screens.
    if (locate_) {
        for (const char* command : kButtons) {
            if (!locate_(command)) continue;
            if (buttonSeenAt_ < 0.0) buttonSeenAt_ = now;
            if (now - buttonSeenAt_ >= kButtonDelay) {
                ScriptAction tap;
                tap.kind = ScriptAction::Kind::Button;
                tap.text = command;
                input_->Now(tap, now);
                buttonSeenAt_ = -1.0;
            }
            return;
        }
        buttonSeenAt_ = -1.0;
    }

    if (!gm || !player || !gm->ready || !gm->inControl || !player->moveHand || player->followCurve) return;
    if (now < nextDecision_) return;
    nextDecision_ = now + kDecisionPeriod;

    ScriptAction swipe;
    swipe.kind = ScriptAction::Kind::Swipe;
    if (rng_.Value() >= skill_) {
        // A careless move: a random swipe now and then.
        if (rng_.Range(0, 3) != 0) return;
        swipe.pixels = rng_.Range(0, 2) == 0 ? 120.0f : -120.0f;
        input_->Now(swipe, now);
        return;
    }
    const int target = ChooseShelf();
    if (target < 0 || target == player->indexHandPosY) return;
    swipe.pixels = target > player->indexHandPosY ? 120.0f : -120.0f;
    input_->Now(swipe, now);
}

}  // namespace app
