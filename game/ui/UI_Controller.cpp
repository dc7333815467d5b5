#include "game/ui/UI_Controller.h"

#include "game/progression/QuestManager.h"
#include "game/run/GameManager.h"
#include "game/run/SavedState.h"
#include "game/services/Monetization_System.h"

namespace game {

void UI_Controller::Awake() {
    instance = this;
    eng::PreferenceStore& store = SavedState::Store();
    SetNotifySkins(store.GetInt(SavedState::kNotifySkins, 0) == 1);
    SetNotifyCollect(store.GetInt(SavedState::kNotifyCollect, 0) == 1);
    if (GameManager* gm = GameManager::instance) {
        gm->OnProgressUpdate.Subscribe(this, &UI_Controller::UpdateProgress);
        gm->OnMoneySpend.Subscribe(this, &UI_Controller::UpdateMoney);
        gm->OnLifeUpdate.Subscribe(this, &UI_Controller::UpdateLifePP);
        gm->OnLevelUp.Subscribe(this, &UI_Controller::UpdateLevel);
    }
    if (QuestManager* qm = QuestManager::instance)
        if (qm->questActive) qm->questActive->OnUpdate.Subscribe(this, &UI_Controller::QuestBarUpdate);
    if (Monetization_System* ms = Monetization_System::instance)
        ms->OnRewardFail.Subscribe(this, &UI_Controller::GameToFail);
}

void UI_Controller::Start() {
    if (GameManager::instance) GameManager::instance->InitGame();
}

void UI_Controller::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void UI_Controller::UpdateProgress(float _percent) {
    progressShown = _percent;
    progressFilled = false;
}
void UI_Controller::UpdateMoney(int _money) { moneyShown = _money; }
void UI_Controller::UpdateLevel(int _level) { levelShown = _level; }
void UI_Controller::UpdateLifePP(int _life, int _lifeMax) {
    lifePopUpLife = _life;
    lifePopUpLifeMax = _lifeMax;
}
void UI_Controller::FillProgress() { progressFilled = true; }
void UI_Controller::InitQuest() { ++initQuestCount; }
void UI_Controller::QuestBarUpdate(const CollectItem& item, bool /*complete*/) { questBarUpdates.push_back(item); }

eng::Vec3 UI_Controller::GetQuestBarWorldPos(const eng::SpritePtr& /*_sprite*/) const {
    return trQuestBar ? trQuestBar->position() : eng::Vec3(0.0f);
}

void UI_Controller::MainToGame() { screen = Screen::Game; }
void UI_Controller::GameToFinish() { screen = Screen::Finish; }

void UI_Controller::GameToFail() {
    const GameManager* gm = GameManager::instance;
    screen = (gm && gm->Get_LevelProgress() >= 0.5f && !gm->continueUsed) ? Screen::SecondChance : Screen::Fail;
}

void UI_Controller::ShowQuestReward() { screen = Screen::QuestReward; }

void UI_Controller::HideQuestReward() {
    if (RewardComplete) RewardComplete();
}

void UI_Controller::Continue() { screen = Screen::Game; }

UISkin* UI_Controller::GetUISkin(const std::string& _ID) const {
    for (const auto& h : uiSkins)
        if (h && h->ID == _ID) return h.get();
    return nullptr;
}

void UI_Controller::SetNotifySkins(bool b) {
    SavedState::Store().SetInt(SavedState::kNotifySkins, b ? 1 : 0);
    notifySkins = b;
}

void UI_Controller::SetNotifyCollect(bool b) {
    SavedState::Store().SetInt(SavedState::kNotifyCollect, b ? 1 : 0);
    notifyCollect = b;
}

}  // namespace game
