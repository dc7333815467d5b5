#include "game/save/SavedState.h"

namespace game {

namespace {
eng::PreferenceStore* bound = nullptr;
}

void SavedState::Bind(eng::PreferenceStore* store) { bound = store; }

eng::PreferenceStore& SavedState::Store() {
    if (bound) return *bound;
    static eng::MemoryPreferenceStore fallback;
    return fallback;
}

}  // namespace game
