#include "app/Bot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/scene/Scene.h"
#include "game/contract/SceneNames.h"
#include "game/hand/Player.h"
#include "game/hand/SpyZone.h"
#include "game/run/GameManager.h"
#include "game/services/Monetization_System.h"
#include "game/track/DropItem.h"

namespace app {

namespace {

constexpr double kDecisionPeriod = 0.15;   // seconds between two looks at the track
constexpr double kButtonDelay = 0.6;       // a person takes a moment to press a button
constexpr float kLookAheadSeconds = 0.9f;  // how far ahead the bot reads items, in seconds of travel
constexpr float kHazardHorizon = 2.0f;     // how far ahead it plans around hazards, in seconds
constexpr float kObstacleCost = 400.0f;    // an obstacle outweighs a handful of items
constexpr float kSightCost = 4000.0f;      // a watching camera's sight ends the run
constexpr float kSwipeLatency = 2.0f / 60.0f;  // a swipe moves the hand on its second frame
constexpr float kHandMove = 0.3f;          // the hand's move between two shelves, in seconds
constexpr float kMargin = 0.04f;           // room the bot keeps from a hazard
const std::array<const char*, 6> kButtons{game::names::command::kCloseReward, game::names::command::kStart,
                                          game::names::command::kNext, game::names::command::kReplay,
                                          game::names::command::kSecondChance, game::names::command::kSkip};

// The hand's touch: a sphere this far ahead of the hand target (the rig's own measure).
constexpr float kTouchRadius = 0.15f;
constexpr float kTouchAheadZ = 0.06f;

// The shelf height band an object at world height y belongs to.
int BandOf(float y) {
    const auto& h = game::Player::handPosY;
    int best = 0;
    for (int i = 1; i < 3; ++i)
        if (std::fabs(y - h[static_cast<std::size_t>(i)]) < std::fabs(y - h[static_cast<std::size_t>(best)])) best = i;
    return best;
}

// Something the hand must not touch: a box across the aisle at `z`, fixed at height `y` (an
// obstacle) or riding a watching camera's sweep (a sight, `y` then the camera's own height).
struct Hazard {
    float z = 0.0f, halfZ = 0.0f, y = 0.0f, halfY = 0.0f, cost = 0.0f;
    const game::SpyZone* spy = nullptr;

    float HeightIn(float seconds) const { return spy ? y + spy->SightHeightIn(seconds) : y; }
};

// What the bot sees ahead: the value of the items on each shelf and the hazards.
struct Look {
    std::array<float, 3> items{0, 0, 0};
    std::vector<Hazard> hazards;
};

void Read(const eng::GameObject& g, float itemsFrom, float itemsTo, float hazardsFrom, float hazardsTo, Look& look) {
    if (!g.activeInHierarchy() || g.destroyPending()) return;
    const eng::Vec3 p = g.transform().position();
    if (g.CompareTag(game::names::tag::kItem)) {
        if (p.z >= itemsFrom && p.z <= itemsTo)
            if (const auto* item = g.GetComponent<game::DropItem>(); item && !item->dropped)
                look.items[static_cast<std::size_t>(BandOf(p.y))] += 1.0f + static_cast<float>(item->price) / 100.0f;
        return;  // an item's parts need no second look
    }
    if (p.z >= hazardsFrom && p.z <= hazardsTo) {  // the range before the component look-up: most of the track is elsewhere
        if (g.CompareTag(game::names::tag::kObstacle)) look.hazards.push_back({p.z, 0.09f, p.y, 0.1f, kObstacleCost, nullptr});
        if (const auto* spy = g.GetComponent<game::SpyZone>(); spy && spy->target)
            look.hazards.push_back({spy->target->position().z, 0.04f, p.y, 0.03f, kSightCost, spy});
    }
    for (std::size_t i = 0; i < g.childCount(); ++i) Read(g.child(i), itemsFrom, itemsTo, hazardsFrom, hazardsTo, look);
}

// The hand's height `t` seconds from now if the bot swipes from shelf `from` to `to`, one swipe per
// look at the track; it starts at `y0`, still on its way to shelf `from`.
float PlannedHeight(float y0, int from, int to, float t) {
    auto ease = [](float a, float b, float u) {  // the hand's own move: OutCubic over kHandMove
        u = std::clamp(u / kHandMove, 0.0f, 1.0f);
        const float r = 1.0f - u;
        return a + (b - a) * (1.0f - r * r * r);
    };
    float start = y0, goal = game::Player::handPosY[static_cast<std::size_t>(from)], since = 0.0f;
    const int dir = to > from ? 1 : -1;
    for (int shelf = from, k = 0; shelf != to; ++k) {
        const float at = kSwipeLatency + static_cast<float>(k) * static_cast<float>(kDecisionPeriod);
        if (at > t) break;
        start = ease(start, goal, at - since);
        shelf += dir;
        goal = game::Player::handPosY[static_cast<std::size_t>(shelf)];
        since = at;
    }
    return ease(start, goal, t - since);
}

// The cost of the hazards the hand would touch on its way to shelf `to`.
float HazardCost(const Look& look, const eng::Vec3& hand, float speed, int from, int to) {
    float cost = 0.0f;
    const float touchZ = hand.z + kTouchAheadZ;
    for (const Hazard& h : look.hazards) {
        const float reach = kTouchRadius + h.halfZ + kMargin;
        const float t0 = std::max(0.0f, (h.z - reach - touchZ) / speed);
        const float t1 = (h.z + reach - touchZ) / speed;
        if (t1 < 0.0f || t0 > kHazardHorizon) continue;
        for (float t = t0;; t = std::min(t1, t + 1.0f / 120.0f)) {
            if (std::fabs(PlannedHeight(hand.y, from, to, t) - h.HeightIn(t)) < kTouchRadius + h.halfY + kMargin) {
                cost += h.cost;
                break;
            }
            if (t >= t1) break;
        }
    }
    return cost;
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
    Look look;
    const float itemsFrom = hand.z + 0.15f, itemsTo = itemsFrom + speed * kLookAheadSeconds;
    const float hazardsFrom = hand.z - 0.5f, hazardsTo = hand.z + speed * kHazardHorizon + 0.5f;
    // Sections are laid along +z from their own origin: one that starts beyond both ranges holds
    // nothing to read yet.
    const eng::GameObject& track = gm->container->gameObject();
    for (std::size_t i = 0; i < track.childCount(); ++i) {
        const eng::GameObject& section = track.child(i);
        if (section.activeInHierarchy() && section.transform().position().z <= std::max(itemsTo, hazardsTo))
            Read(section, itemsFrom, itemsTo, hazardsFrom, hazardsTo, look);
    }
    // Stay unless another shelf is clearly better; moving costs a step per shelf.
    const int current = player->indexHandPosY;
    auto value = [&](int shelf) {
        return look.items[static_cast<std::size_t>(shelf)] - 0.5f * static_cast<float>(std::abs(shelf - current)) -
               HazardCost(look, hand, speed, current, shelf);
    };
    int best = current;
    float bestValue = value(current);
    for (int i = 0; i < 3; ++i) {
        if (i == current) continue;
        if (const float v = value(i); v > bestValue) {
            best = i;
            bestValue = v;
        }
    }
    return best;
}

void Bot::Frame(double now) {
    if (!input_->idle()) return;
    const game::GameManager* gm = game::GameManager::instance;
    const game::Player* player = game::Player::instance;

    // A full-screen ad first: a rewarded video is watched to its end and then closed, an
    // interstitial closed as soon as it can be.
    namespace overlay = game::names::overlay;
    if (locate_ && locate_(overlay::kAd)) {
        if (locate_(overlay::kAdDone)) {
            ScriptAction tap;
            tap.kind = ScriptAction::Kind::Button;
            tap.text = overlay::kAdDone;
            input_->Now(tap, now);
        }
        return;
    }
    // Buttons next: the menu, the finish and fail screens (a level in play shows none to press).
    // The second chance is taken when its video is ready, else skipped.
    if (locate_ && !(gm && gm->ready)) {
        // A button seen is pressed kButtonDelay later, if one is still there: no need to look again
        // before then.
        if (buttonSeenAt_ >= 0.0 && now - buttonSeenAt_ < kButtonDelay) return;
        const game::Monetization_System* ms = game::Monetization_System::instance;
        const bool videoReady = ms && ms->Is_RewardReady();
        for (const char* command : kButtons) {
            if (command == game::names::command::kSecondChance && !videoReady) continue;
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
