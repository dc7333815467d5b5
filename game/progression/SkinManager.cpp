/*
 * Keeps the lock state of the skins and the ID of the current one in the preference store, with
 * skinCurrent as the copy in memory. Awake fills the store on a first launch, and Load_currentSkin
 * turns the stored ID back into a skin and announces it through OnSkinUpdate. The Set_currentSkin
 * overloads all end in MakeCurrent, so a skin made current that way is also unlocked and stored.
 */
#include "game/progression/SkinManager.h"

#include <map>

#include "engine/core/Random.h"
#include "game/save/SavedState.h"

namespace game {

bool Skin::Is_Locked() const { return SavedState::Store().GetInt(SavedState::SkinKey(ID)) != 1; }

void Skin::Unlock() const { SavedState::Store().SetInt(SavedState::SkinKey(ID), 1); }

void SkinManager::Awake() {
    instance = this;
    eng::PreferenceStore& store = SavedState::Store();
    // An empty list returns before the marker is written, so front() below is valid and a later
    // launch with skins can still do the set-up.
    if (store.HasKey(SavedState::kSkins) || skins.empty()) return;
    store.SetInt(SavedState::kSkins, 1);
    // Must come before the starting skin's Unlock, which it would otherwise undo.
    for (const auto& s : skins) store.SetInt(SavedState::SkinKey(s->ID), 0);
    skinCurrent = skins.front();
    skinCurrent->Unlock();
    store.SetString(SavedState::kSkinsCurrent, skinCurrent->ID);
}

void SkinManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void SkinManager::Load_currentSkin() {
    const std::string s = SavedState::Store().GetString(SavedState::kSkinsCurrent);
    skinCurrent = Get_Skin(s);
    // An ID without a match leaves skinCurrent null, not at its previous value.
    if (skinCurrent) OnSkinUpdate.Raise(*skinCurrent);
}

void SkinManager::MakeCurrent(const std::shared_ptr<Skin>& skin, bool updateListeners) {
    skinCurrent = skin;
    skinCurrent->Unlock();
    SavedState::Store().SetString(SavedState::kSkinsCurrent, skinCurrent->ID);
    if (updateListeners) OnSkinUpdate.Raise(*skinCurrent);
}

void SkinManager::Set_currentSkin(const Skin& skin, bool updateListeners) { Set_currentSkin(skin.ID, updateListeners); }

void SkinManager::Set_currentSkin(const std::string& id, bool updateListeners) {
    if (auto s = Get_Skin(id)) MakeCurrent(s, updateListeners);
}

void SkinManager::Set_currentSkin(int i, bool updateListeners) {
    // The index must lie in [0, skins.size()).
    MakeCurrent(skins[static_cast<std::size_t>(i)], updateListeners);
}

bool SkinManager::Is_AllSkinsUnlocked() const {
    for (const auto& s : skins)
        if (s->Is_Locked()) return false;
    return true;
}

int SkinManager::Get_UnlockedSkinsCount() const {
    int n = 0;
    for (const auto& s : skins)
        if (!s->Is_Locked()) ++n;
    return n;
}

int SkinManager::Get_CurrentSkinIndex() const {
    for (std::size_t i = 0; i < skins.size(); ++i)
        if (skins[i] == skinCurrent) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<Skin> SkinManager::Get_Skin(const std::string& id) const {
    for (const auto& s : skins)
        if (s->ID == id) return s;
    return nullptr;
}

std::shared_ptr<Skin> SkinManager::Get_SkinByLevel(int _lvl) const {
    for (const auto& s : skins)
        if (s->levelToUnlock == _lvl) return s;
    return nullptr;
}

std::shared_ptr<Skin> SkinManager::Get_SkinByLevelRange(int _lvl) const {
    // Keyed by distance in levels; one skin per key (the first inserted keeps it).
    std::map<int, std::shared_ptr<Skin>> ahead;
    // With _lvl 5 and unlock levels 3, 7 and 7, the only key is 2, held by the first of the two
    // 7s.
    for (const auto& s : skins)
        if (s->levelToUnlock >= _lvl) ahead.emplace(s->levelToUnlock - _lvl, s);
    // Stays 10000 when nothing lies ahead, so the lookup below misses and the result is null.
    int best = 10000;
    for (const auto& [key, skin] : ahead)
        if (key < best) best = key;
    const auto it = ahead.find(best);
    return it == ahead.end() ? nullptr : it->second;
}

std::shared_ptr<Skin> SkinManager::Get_RandomLockedSkin() const {
    std::vector<std::shared_ptr<Skin>> locked;
    for (const auto& s : skins)
        if (s->Is_Locked()) locked.push_back(s);
    if (locked.empty()) return nullptr;
    return locked[static_cast<std::size_t>(eng::Random::Global().Range(0, static_cast<int>(locked.size())))];
}

}  // namespace game
