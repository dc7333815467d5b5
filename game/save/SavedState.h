#pragma once
// The saved state: every preference key the game uses, and the one store they live in.
// It depends on nothing else of the game, so every subsystem can include it without including
// another subsystem.
//
// Keys are written and read straight through the store at the moment the owning class says; nothing
// here caches a value. The app binds the durable store at start-up; tests bind a memory store per
// fixture. Reads and writes go to whatever store is bound at the time of the call.
#include <string>

#include "engine/platform/PreferenceStore.h"

namespace game {

class SavedState {
public:
    // Makes `store` the game's store (nullptr unbinds). The store must outlive every use, so bind it
    // before the scene's controllers are created and unbind it after the scene is gone.
    static void Bind(eng::PreferenceStore* store);
    // The bound store. With none bound (a tool that never bound one), a process-wide memory store,
    // so a read never fails; nothing written there survives the process.
    static eng::PreferenceStore& Store();

    // Fixed keys.
    static constexpr const char* kLevel = "gameplay.level";                // int: the level to set up next
    static constexpr const char* kLevelCycle = "gameplay.levelCycle";      // int: written 0 at first launch
    static constexpr const char* kLevelSimplify = "gameplay.levelSimplify";  // int: the easing counter
    static constexpr const char* kSession = "gameplay.session";            // int: levels started
    static constexpr const char* kQuestCurrentIndex = "gameplay.quest.currentIndex";
    static constexpr const char* kSkins = "Skins";                         // int 1: skins set up
    static constexpr const char* kSkinsCurrent = "Skins.current";          // text: the current skin's ID
    static constexpr const char* kColorsCurrentIndex = "Colors.currentIndex";
    static constexpr const char* kNotifySkins = "Notify.skins";
    static constexpr const char* kNotifyCollect = "Notify.collect";
    static constexpr const char* kSettingsAudio = "Settings.audio";
    static constexpr const char* kSettingsVibro = "Settings.vibro";

    // Keys built from authored identifiers (used exactly as written, case-sensitive).
    static std::string QuestStateKey(const std::string& questId) { return "gameplay.quest." + questId + ".state"; }
    static std::string QuestProgressKey(const std::string& questId, const std::string& itemId) {
        return "gameplay.quest." + questId + ".progress." + itemId;
    }
    // A skin's unlock state lives under its bare ID.
    static const std::string& SkinKey(const std::string& skinId) { return skinId; }
    static std::string NotifyKey(const std::string& cellId) { return "Notify." + cellId; }
};

}  // namespace game
