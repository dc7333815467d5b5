#include "game/save/SavedState.h"

#include <algorithm>
#include <set>

#include "engine/core/Log.h"

namespace game {

namespace {
eng::PreferenceStore* bound = nullptr;
std::set<std::string> warned;  // keys already named in the log for the bound store
}  // namespace

void SavedState::Bind(eng::PreferenceStore* store) {
    bound = store;
    warned.clear();
}

int SavedState::ReadInt(const std::string& key, int missing, int lo, int hi) {
    const eng::PreferenceStore& store = Store();
    // GetInt gives `missing` both for a missing key and for one holding a text.
    const int stored = store.GetInt(key, missing);
    const int value = std::clamp(stored, lo, hi);
    const bool holdsText = store.HasKey(key) && store.GetInt(key, 0) == 0 && store.GetInt(key, 1) == 1;  // not an int
    if ((value != stored || holdsText) && warned.insert(key).second) {
        if (holdsText)
            spdlog::warn("saved state: \"{}\" holds the text \"{}\" where a number belongs; read as {}", key,
                         store.GetString(key), value);
        else
            spdlog::warn("saved state: \"{}\" holds {}, outside {}..{}; read as {}", key, stored, lo, hi, value);
    }
    return value;
}

eng::PreferenceStore& SavedState::Store() {
    if (bound) return *bound;
    static eng::MemoryPreferenceStore fallback;
    return fallback;
}

}  // namespace game
