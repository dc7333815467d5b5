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

    // Every stored whole number is read through here, within what it means: a value outside [lo, hi]
    // reads as the nearest end of it, and a text where a number belongs (or a missing key) as
    // `missing`, clamped too. A file edited by hand or written by a broken build can then never play
    // as "Level -5", overflow when the level is won, or make a level that never ends. Each key that
    // needed it is named once in the log, with what it held and what it reads as.
    static int ReadInt(const std::string& key, int missing, int lo, int hi);

    // The fixed keys' meanings. Levels are numbered from 1; one below the largest 32-bit number,
    // so a win can always store the next.
    static constexpr int kMaxLevel = 2147483646;
    // The easing counter: beyond this many fails in a row the hand is at its slowest anyway.
    static constexpr int kMaxLevelSimplify = 1000;
    static constexpr int kMaxCount = 2147483646;  // counters that are raised by one

    static int Level() { return ReadInt(kLevel, 1, 1, kMaxLevel); }
    static int LevelSimplify() { return ReadInt(kLevelSimplify, 0, 0, kMaxLevelSimplify); }
    static int Session() { return ReadInt(kSession, 0, 0, kMaxCount); }
    // An index into an authored list of `count` entries (0 when the list is empty).
    static int Index(const std::string& key, int count) { return ReadInt(key, 0, 0, count > 0 ? count - 1 : 0); }
    static int Count(const std::string& key) { return ReadInt(key, 0, 0, kMaxCount); }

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
