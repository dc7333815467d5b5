#pragma once
// SkinManager: the hand skins, their unlock state and the current skin, all in the preference store.
// Creation sets the skins up on first launch (only when the key "Skins" is missing).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "game/progression/Skin.h"

namespace game {

// The hand must wear this skin (raised by Load_currentSkin and by Set_currentSkin with listeners).
using SkinDel = eng::Event<const Skin&>;

class SkinManager : public eng::Component {
public:
    static inline SkinManager* instance = nullptr;

    std::vector<std::shared_ptr<Skin>> skins;  // authored; the first is the starting skin
    std::shared_ptr<Skin> skinCurrent;
    SkinDel OnSkinUpdate;

    void Awake() override;
    void OnDestroy() override;

    // Wears the stored current skin: raises OnSkinUpdate with it, or nothing when no skin matches.
    void Load_currentSkin();
    // Unlocks, makes current and stores the skin; raises OnSkinUpdate only with updateListeners.
    void Set_currentSkin(const Skin& skin, bool updateListeners);
    void Set_currentSkin(const std::string& id, bool updateListeners);
    void Set_currentSkin(int i, bool updateListeners);
    bool Is_AllSkinsUnlocked() const;
    int Get_UnlockedSkinsCount() const;
    int Get_SkinsCount() const { return static_cast<int>(skins.size()); }
    int Get_CurrentSkinIndex() const;
    std::shared_ptr<Skin> Get_currentSkin() const { return skinCurrent; }
    std::shared_ptr<Skin> Get_Skin(const std::string& id) const;
    std::shared_ptr<Skin> Get_Skin(int index) const { return skins[static_cast<std::size_t>(index)]; }
    // The first skin whose unlock level is exactly _lvl, or none.
    std::shared_ptr<Skin> Get_SkinByLevel(int _lvl) const;
    // The skin with the smallest unlock level at or above _lvl (locked or not), or none.
    std::shared_ptr<Skin> Get_SkinByLevelRange(int _lvl) const;
    std::shared_ptr<Skin> Get_RandomLockedSkin() const;
    const std::vector<std::shared_ptr<Skin>>& Get_Skins() const { return skins; }

private:
    void MakeCurrent(const std::shared_ptr<Skin>& skin, bool updateListeners);
};

}  // namespace game
