/*
 * Holds the current level records and hands out stand templates chosen by weight within a record's
 * difficulty window. Linear, pyramid and curve requests differ in the template list and the
 * optional ID filter they pass to Choose, while perfect stands are drawn uniformly without it. The
 * easing counter lives both in levelSimplify and in the preference store, and Simplify and
 * SimplifyReset write the two together.
 */
#include "game/track/LevelManager.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "game/run/GameManager.h"
#include "game/save/SavedState.h"
#include "game/track/Stand.h"

namespace game {

void LevelManager::Awake() {
    instance = this;
    eng::PreferenceStore& store = SavedState::Store();
    // The level key stands for the whole group, so the three keys are written together when it is
    // missing. The counter is loaded afterwards and so reads a store that already holds them.
    if (!store.HasKey(SavedState::kLevel)) {
        store.SetInt(SavedState::kLevel, 1);
        store.SetInt(SavedState::kLevelCycle, 0);
        store.SetInt(SavedState::kLevelSimplify, 0);
    }
    levelSimplify = SavedState::LevelSimplify();
}

void LevelManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

const Level& LevelManager::Get_LevelData(int _level) const {
    for (const Level& l : levels)
        if (l.level == _level) return l;
    return levelDefault;
}

eng::Handle<eng::GameObject> LevelManager::Choose(const std::vector<eng::Handle<eng::GameObject>>& templates,
                                                  const Level& _level, const std::vector<std::string>* allowed) const {
    // Parallel lists: entry i of both belongs to the same template, so the index drawn from the
    // weights can pick the object. Both must be filled in the same step.
    std::vector<const Stand*> candidates;
    std::vector<eng::GameObject*> objects;
    for (const auto& h : templates) {
        eng::GameObject* go = h.get();
        const Stand* s = go ? go->GetComponent<Stand>() : nullptr;
        if (!s) continue;
        // Both ends count: with a window of 2 to 5, difficulties 2 and 5 stay and 1 and 6 drop
        // out.
        if (s->difficulty < _level.minDifficulty || s->difficulty > _level.maxDifficulty) continue;
        if (allowed && !allowed->empty() && std::find(allowed->begin(), allowed->end(), s->ID) == allowed->end())
            continue;
        candidates.push_back(s);
        objects.push_back(go);
    }
    // Returned before the draw, which needs at least one weight.
    if (candidates.empty()) return {};
    std::vector<float> weights;
    weights.reserve(candidates.size());
    for (const Stand* s : candidates) weights.push_back(s->weight);
    return objects[static_cast<std::size_t>(GameManager::Get_RandomWeightedIndex(weights))];
}

eng::Handle<eng::GameObject> LevelManager::GetStandLinear(const Level& _level) const {
    return Choose(prefStandsLinear, _level, nullptr);
}

eng::Handle<eng::GameObject> LevelManager::GetStandPyramid(const Level& _level) const {
    return Choose(prefStandPyramid, _level, nullptr);
}

eng::Handle<eng::GameObject> LevelManager::GetStandCurve(const Level& _level,
                                                         const std::vector<std::string>& _allowedID) const {
    return Choose(prefStandsCurve, _level, &_allowedID);
}

eng::Handle<eng::GameObject> LevelManager::GetStandPerfect(const Level& /*_level*/) const {
    // An empty list has no index to draw, so it is answered before the random call.
    if (prefStandsPerfect.empty()) return {};
    const int i = eng::Random::Global().Range(0, static_cast<int>(prefStandsPerfect.size()));
    return prefStandsPerfect[static_cast<std::size_t>(i)];
}

void LevelManager::Simplify() {
    const int c = countToSimplify;
    countToSimplify = c + 1;
    if (c != 0) return;
    // Capped at kMaxLevelSimplify; further failures store the same value again.
    levelSimplify = std::min(levelSimplify + 1, SavedState::kMaxLevelSimplify);
    countToSimplify = 0;
    SavedState::Store().SetInt(SavedState::kLevelSimplify, levelSimplify);
}

void LevelManager::SimplifyReset() {
    levelSimplify = 0;
    countToSimplify = 0;
    SavedState::Store().SetInt(SavedState::kLevelSimplify, 0);
}

}  // namespace game
