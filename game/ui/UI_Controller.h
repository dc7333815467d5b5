#pragma once
// UI_Controller: the screens and the in-run display. It listens to the run controller's events and
// keeps what the screens show (progress, money, level, lives pop-up, the screen in front), and it
// decides between the second-chance offer and the fail screen.
//
// Creation subscribes to the run controller, the active quest and the ad service, so GameManager,
// QuestManager (with its active quest) and Monetization_System must be created before it; the first
// frame sets the first level up under the menu (GameManager::Start must have run by then).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "game/progression/Quest.h"
#include "game/ui/UISkin.h"

namespace game {

// What to do when the quest-reward pop-up closes (no arguments, no result).
using RewardDel = std::function<void()>;

class UI_Controller : public eng::Component {
public:
    static inline UI_Controller* instance = nullptr;

    // The screen in front.
    enum class Screen { Menu, Game, Finish, Fail, SecondChance, QuestReward };

    std::vector<eng::Handle<UISkin>> uiSkins;       // authored cells of the skins screen
    eng::Handle<eng::Transform> trQuestBar;         // authored: the world point under the quest bar
    RewardDel RewardComplete;

    // What the display shows.
    Screen screen = Screen::Menu;
    float progressShown = 0.0f;
    int moneyShown = 0;
    int levelShown = 0;
    int lifePopUpLife = 0;      // lives shown by the last lives pop-up (held before the loss)
    int lifePopUpLifeMax = 0;
    bool progressFilled = false;  // the bar drawn at its finish width
    bool notifySkins = false;
    bool notifyCollect = false;
    int initQuestCount = 0;       // quest displays refilled
    std::vector<CollectItem> questBarUpdates;  // items counted, as the quest bar received them

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // HUD.
    void UpdateProgress(float _percent);
    void UpdateMoney(int _money);
    void UpdateLevel(int _level);
    void UpdateLifePP(int _life, int _lifeMax);
    void FillProgress();
    void InitQuest();
    void QuestBarUpdate(const CollectItem& item, bool complete);
    // The world point a collected quest item flies to.
    eng::Vec3 GetQuestBarWorldPos(const eng::SpritePtr& _sprite) const;

    // Screens.
    void MainToGame();
    void GameToFinish();
    // The second-chance offer when progress is at least 0.5 and no continue was used; else the fail screen.
    void GameToFail();
    void ShowQuestReward();
    void HideQuestReward();
    void Continue();

    UISkin* GetUISkin(const std::string& _ID) const;
    void SetNotifySkins(bool b);
    void SetNotifyCollect(bool b);
};

}  // namespace game
