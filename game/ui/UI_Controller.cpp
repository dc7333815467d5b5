#include "game/ui/UI_Controller.h"

#include "game/hand/Player.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/Random.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTweens.h"
#include "game/contract/SceneNames.h"
#include "game/feedback/Vibro_Controller.h"
#include "game/progression/QuestManager.h"
#include "game/run/GameManager.h"
#include "game/save/SavedState.h"
#include "game/services/Monetization_System.h"

namespace game {

namespace {

using eng::Ease;

// The twelve command buttons and their fixed commands: bound at creation, found by the lookup.
struct CommandButton {
    const char* command;
    eng::Handle<eng::Button> UI_Controller::*button;
};
constexpr CommandButton kCommandButtons[] = {
    {names::command::kStart, &UI_Controller::btnStart},
    {names::command::kReplay, &UI_Controller::btnReplay},
    {names::command::kNext, &UI_Controller::btnNext},
    {names::command::kSkins, &UI_Controller::btnSkins},
    {names::command::kCollect, &UI_Controller::btnCollections},
    {names::command::kVibro, &UI_Controller::btnVibro},
    {names::command::kSettings, &UI_Controller::btnSettings},
    {names::command::kSocials, &UI_Controller::btnSocials},
    {names::command::kCloseZonePopUp, &UI_Controller::btnCloseZonePopUp},
    {names::command::kCloseReward, &UI_Controller::btnCloseReward},
    {names::command::kSecondChance, &UI_Controller::btnSecondChance},
    {names::command::kSkip, &UI_Controller::btnSkip},
};

constexpr float kPanelFade = 0.3f;       // panels, buttons, HUD parts
constexpr float kProgressWidth = 2600.0f;  // the bar at progress 1
constexpr float kProgressFinishWidth = 2800.0f;
constexpr float kProgressHeight = 60.0f;
constexpr float kSecondChanceSeconds = 4.0f;

// Fades a panel group, when there is one; `done` runs when the fade completes (not when the group
// is destroyed first).
void Fade(const eng::Handle<eng::PanelGroup>& group, float alpha, float seconds, std::function<void()> done = {}) {
    eng::PanelGroup* g = group.get();
    if (!g) return;
    auto tween = eng::tween::Fade(*g, alpha, seconds).SetEase(Ease::OutCubic);
    if (done) tween.OnComplete(std::move(done));
}

template <class T>
void Activate(const eng::Handle<T>& h, bool active) {
    if (T* c = h.get()) c->gameObject().SetActive(active);
}

void Write(const eng::Handle<eng::Text>& label, const std::string& text) {
    if (eng::Text* t = label.get()) t->SetText(text);
}

std::string TextOf(const eng::Handle<eng::Text>& label) { return label ? label->text() : std::string(); }

void ShowCanvas(const eng::Handle<eng::Canvas>& canvas, bool shown) {
    if (eng::Canvas* c = canvas.get()) c->SetEnabled(shown);
}

// The graphic that pulses on a result screen: the button's first child.
eng::Transform* PulseOf(const eng::Handle<eng::Button>& button) {
    const eng::Button* b = button.get();
    if (!b || b->gameObject().childCount() == 0) return nullptr;
    return &b->gameObject().child(0).transform();
}

void StartPulse(const eng::Handle<eng::Button>& button) {
    eng::Transform* pulse = PulseOf(button);
    if (!pulse) return;
    pulse->SetLocalScale(eng::Vec3(1.8f));
    eng::tween::Scale(*pulse, 2.1f, 0.5f).SetEase(Ease::OutCubic).SetLoops(-1, eng::LoopType::Yoyo);
}

void StopPulse(const eng::Handle<eng::Button>& button) {
    if (eng::Transform* pulse = PulseOf(button)) eng::tween::KillTweensOf(*pulse);
}

}  // namespace

const char* UI_Controller::ScreenName(Screen s) {
    switch (s) {
        case Screen::Menu: return "menu";
        case Screen::Game: return "game";
        case Screen::Finish: return "finish";
        case Screen::Fail: return "fail";
        case Screen::SecondChance: return "secondChance";
        case Screen::QuestReward: return "questReward";
    }
    return "menu";
}

// ---- lifecycle --------------------------------------------------------------------------------

void UI_Controller::Awake() {
    instance = this;
    // Each press reaches BtnClick with the button's fixed command; the subscription ends with this
    // controller.
    for (const CommandButton& cb : kCommandButtons) {
        if (eng::Button* b = (this->*cb.button).get()) {
            const std::string command = cb.command;
            b->OnPress.Subscribe(*this, [this, command] { BtnClick(command); });
        }
    }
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
    DropQuestDisplaysWhenAllDone();
}

void UI_Controller::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void UI_Controller::SetScreen(Screen s) {
    screen = s;
    OnScreenChange.Raise(ScreenName(s));
}

void UI_Controller::DropQuestDisplaysWhenAllDone() {
    const QuestManager* qm = QuestManager::instance;
    if (!qm || qm->GetLockedQuestCount() != 0) return;
    Activate(cgQuestPopup, false);
    Activate(cgQuestBar, false);
}

void UI_Controller::HideMainCanvasLater() {
    eng::tween::DelayedCall(*this, 0.5f, [this] { ShowCanvas(canvasMain, false); });
}

// ---- commands -----------------------------------------------------------------------------------

void UI_Controller::BtnClick(const std::string& str) {
    if (str == names::command::kStart) {
        MainToGame();
    } else if (str == names::command::kReplay) {
        Replay();
    } else if (str == names::command::kNext) {
        Next();
    } else if (str == names::command::kVibro) {
        SwitchVibro();
    } else if (str == names::command::kCloseReward) {
        HideQuestReward();
    } else if (str == names::command::kSecondChance) {
        // Nothing else: without a ready video nothing happens and the offer's timer runs on.
        if (Monetization_System* ms = Monetization_System::instance) ms->Show_RewardVideo();
    } else if (str == names::command::kSkip) {
        HideSecondChance();
        ShowFail();
    }
    // "skins" and "collect" (hide the main buttons, then open their pop-up), "settings" and
    // "socials" (open or close their drawer) and "closeZonePP" (close the pop-ups, show the main
    // buttons) belong to screens the scene does not have: they do nothing, so the menu is never left
    // without its buttons behind a pop-up that does not exist.
}

std::optional<eng::Vec2> UI_Controller::CommandButtonScreenPosition(const std::string& command) const {
    for (const CommandButton& cb : kCommandButtons) {
        if (command != cb.command) continue;
        const eng::Button* b = (this->*cb.button).get();
        if (!b || !b->IsPressable()) return std::nullopt;
        if (eng::ui::GroupStateOf(b->gameObject()).alpha <= 0.0f) return std::nullopt;
        const auto frame = eng::ui::FrameOf(b->gameObject());
        const eng::UiSystem* ui = scene().FindSystem<eng::UiSystem>();
        if (!frame || !ui) return std::nullopt;
        const eng::Vec2 centre = eng::TransformPoint2D(frame->toScreen, frame->rect.center());
        if (ui->PressTargetAt(centre) != b) return std::nullopt;
        return centre;
    }
    return std::nullopt;
}

// ---- screens ------------------------------------------------------------------------------------

void UI_Controller::MainToGame() {
    if (RunInPlay()) return;
    HideButtons();
    HideQuestPopUp();
    ShowQuestBar();
    HideMainCanvasLater();
    GameManager* gm = GameManager::instance;
    if (gm) {
        gm->StartGame();
        // The session count is read after the start has counted this run.
        if (gm->GetSessionCount() <= 3 && gm->level == 1) ShowTutor();
    }
    SetScreen(Screen::Game);
}

bool UI_Controller::RunInPlay() {
    const GameManager* gm = GameManager::instance;
    return gm && gm->IsReady();
}

void UI_Controller::GameToFinish() {
    ShowCanvas(canvasMain, true);
    Activate(btnNext, true);
    Activate(btnStart, false);
    Activate(btnReplay, false);
    HideProgress();
    HideMoney();
    ShowButtons(false);
    ShowFinish();
}

void UI_Controller::GameToFail() {
    const GameManager* gm = GameManager::instance;
    if (gm && gm->Get_LevelProgress() >= 0.5f && !gm->continueUsed)
        ShowSecondChance();
    else
        ShowFail();
}

void UI_Controller::Next() {
    if (RunInPlay()) return;
    SetUpAgain(true);
    HideButtons();
    HideFinish();
    HideQuestPopUp();
    HideMainCanvasLater();
    ShowSetUpAgain(Screen::Game);
}

void UI_Controller::Replay() {
    SetUpAgain(false);
    Activate(btnStart, true);
    Activate(btnNext, false);
    Activate(btnReplay, false);
    ShowButtons(true);
    ShowQuestPopUp();
    HideFail();
    HideQuestBar();
    ShowSetUpAgain(Screen::Menu);
}

void UI_Controller::SetUpAgain(bool start) {
    GameManager* gm = GameManager::instance;
    if (!gm) return;
    gm->CleanUP();
    gm->InitGame();
    if (start) gm->StartGame();
}

void UI_Controller::ShowSetUpAgain(Screen s) {
    ShowProgress();
    ShowMoney();
    FadeScreen();
    DropQuestDisplaysWhenAllDone();
    if (Monetization_System* ms = Monetization_System::instance) ms->Check_Inter(false);
    SetScreen(s);
}

void UI_Controller::Continue() {
    Activate(btnReplay, false);
    HideFail();
    ShowMoney();
    FadeScreen();
    HideSecondChance();
    SetScreen(Screen::Game);
}

void UI_Controller::FadeScreen() {
    eng::Image* flash = imgFadeScreen.get();
    if (!flash) return;
    flash->SetEnabled(true);
    const eng::Handle<eng::Image> h = flash;
    eng::tween::Fade(*flash, 1.0f, 0.07f).SetEase(Ease::OutCubic).OnComplete([h] {
        if (!h) return;
        eng::tween::Fade(*h, 0.0f, 0.4f).SetEase(Ease::OutCubic).OnComplete([h] {
            if (h) h->SetEnabled(false);
        });
    });
}

void UI_Controller::ShowButtons(bool _left) {
    const eng::Handle<eng::PanelGroup> group = cgButtons;
    // Pressable only once the fade-in has completed.
    Fade(group, 1.0f, kPanelFade, [group] {
        if (group) group->SetInteractable(true);
    });
    for (const auto* side : {&btnSkins, &btnCollections, &btnSettings, &btnSocials}) Activate(*side, _left);
}

void UI_Controller::HideButtons() {
    const eng::Handle<eng::PanelGroup> group = cgButtons;
    // The buttons still take presses until the fade-out has completed.
    Fade(group, 0.0f, kPanelFade, [group] {
        if (group) group->SetInteractable(false);
    });
}

void UI_Controller::ShowQuestPopUp() {
    if (eng::RectTransform* r = rectQuestPopup.get())
        eng::tween::AnchorPosX(*r, 0.0f, kPanelFade).SetEase(Ease::OutCubic);
}

void UI_Controller::HideQuestPopUp() {
    if (eng::RectTransform* r = rectQuestPopup.get())
        eng::tween::AnchorPosX(*r, 600.0f, kPanelFade).SetEase(Ease::OutCubic);
}

// ---- result screens -----------------------------------------------------------------------------

void UI_Controller::ShowFinish() {
    Fade(cgFinish, 1.0f, kPanelFade);
    Write(txtMoneyFinish, TextOf(txtMoneyCurrent) + TextOf(txtMoneyMax));
    StartPulse(btnNext);
    const auto word = static_cast<std::size_t>(eng::Random::Global().Range(0, 3));
    if (eng::Text* label = txtFinishWord.get()) {
        label->SetText(kPraiseWords[word]);
        // The word rocks between +5 and -5 degrees and pulses between 1.8 and 2; an earlier showing's
        // rocking is stopped first.
        eng::Transform& t = label->transform();
        eng::tween::KillTweensOf(t);
        t.SetLocalScale(eng::Vec3(1.8f));
        t.SetLocalEulerAngles({0.0f, 0.0f, 5.0f});
        eng::tween::LocalRotate(t, {0.0f, 0.0f, -5.0f}, 0.6f).SetEase(Ease::InOutSine).SetLoops(-1, eng::LoopType::Yoyo);
        eng::tween::Scale(t, 2.0f, 0.3f).SetEase(Ease::InSine).SetLoops(-1, eng::LoopType::Yoyo);
    }
    SetScreen(Screen::Finish);
}

void UI_Controller::HideFinish() {
    Fade(cgFinish, 0.0f, kPanelFade);
    StopPulse(btnNext);
}

void UI_Controller::ShowFail() {
    Fade(cgFail, 1.0f, kPanelFade);
    Write(txtMoneyCurrent_Fail, TextOf(txtMoneyCurrent));
    Write(txtMoneyMax_Fail, TextOf(txtMoneyMax));
    if (eng::Text* spent = txtMoneyCurrent_Fail.get()) {
        const GameManager* gm = GameManager::instance;
        const bool under = gm && gm->moneySpent < gm->moneyMax;
        spent->SetColor(under ? colorMoneyLess_Fail : colorMoneyMore_Fail);
    }
    StartPulse(btnReplay);
    ShowCanvas(canvasMain, true);
    Activate(btnNext, false);
    Activate(btnStart, false);
    Activate(btnReplay, true);
    HideMoney();
    ShowButtons(false);
    SetScreen(Screen::Fail);
}

void UI_Controller::HideFail() {
    Fade(cgFail, 0.0f, kPanelFade);
    StopPulse(btnReplay);
}

void UI_Controller::ShowSecondChance() {
    if (eng::PanelGroup* g = cgSecondChance.get()) {
        g->gameObject().SetActive(true);
        g->SetAlpha(0.0f);
        eng::tween::Fade(*g, 1.0f, 0.2f);
    }
    // The timer: whichever showing's timer ends first hides the offer (stopping every timer) and
    // shows the fail screen.
    const eng::Handle<UI_Controller> self = this;
    auto timeout = [self] {
        if (!self) return;
        self->HideSecondChance();
        self->ShowFail();
    };
    if (eng::Image* timer = imgTimer.get()) {
        timer->SetFillAmount(0.0f);
        eng::tween::FillAmount(*timer, 1.0f, kSecondChanceSeconds).SetEase(Ease::Linear).OnComplete(timeout);
    } else {
        secondChanceTimeouts_.push_back(eng::tween::DelayedCall(*this, kSecondChanceSeconds, timeout));
    }
    SetScreen(Screen::SecondChance);
}

void UI_Controller::HideSecondChance() {
    // A stopped timer does not run its end.
    if (eng::Image* timer = imgTimer.get()) eng::tween::KillTweensOf(*timer);
    for (const eng::DelayedCallHandle& h : secondChanceTimeouts_) h.Kill();
    secondChanceTimeouts_.clear();
    if (eng::PanelGroup* g = cgSecondChance.get()) {
        g->SetAlpha(0.0f);
        g->gameObject().SetActive(false);
    }
}

namespace {
void PlayClip(const eng::Handle<eng::ClipPlayer>& player, const char* clip) {
    // An animation player authored without the clip plays nothing.
    if (eng::ClipPlayer* p = player.get(); p && p->HasClip(clip)) p->Play(clip);
}
void PlayEffect(const eng::Handle<eng::ParticleSystem>& ps, bool play) {
    if (eng::ParticleSystem* p = ps.get()) {
        if (play)
            p->Play();
        else
            p->Stop();
    }
}
eng::Transform* CloseButtonOf(const eng::Handle<eng::Button>& button) {
    return button ? &button->transform() : nullptr;
}
}  // namespace

void UI_Controller::ShowQuestReward() {
    ShowCanvas(canvasPopUps, true);
    if (eng::PanelGroup* g = cgQuestReward.get()) g->SetBlocksInput(true);
    Fade(cgQuestReward, 1.0f, kPanelFade);

    // A copy of the reward item of the quest just fulfilled (still the active one), grown from 0.
    eng::Handle<eng::GameObject> item;
    const GameManager* gm = GameManager::instance;
    const QuestManager* qm = QuestManager::instance;
    if (pivot3D && gm && qm && qm->questActive) {
        if (const eng::GameObject* prefab = gm->GetItemFromDB(qm->questActive->rewardItemID)) {
            eng::GameObject& copy = scene().Instantiate(*prefab, &pivot3D->gameObject());
            copy.transform().SetLocalPosition(eng::Vec3(0.0f));
            copy.transform().SetLocalScale(eng::Vec3(0.0f));
            item = &copy;
        }
    }
    // At scale 0 the close button cannot be pressed.
    if (eng::Transform* close = CloseButtonOf(btnCloseReward)) close->SetLocalScale(eng::Vec3(0.0f));

    eng::tween::DelayedCall(*this, 0.0f, [this] {
        PlayEffect(psAura, true);
        PlayEffect(psIdle, false);
        PlayClip(animReward, names::ui::kQuestRewardClip);
    });
    eng::tween::DelayedCall(*this, 1.8f, [item] {
        if (!item) return;
        eng::tween::Scale(item->transform(), 1.0f, 0.6f).SetEase(Ease::OutElastic);
        eng::tween::RotateBy(item->transform(), {0.0f, 360.0f, 0.0f}, 2.0f).SetEase(Ease::OutExpo);
    });
    eng::tween::DelayedCall(*this, 2.167f, [this] {
        PlayEffect(psAura, false);
        PlayEffect(psIdle, true);
        PlayClip(animReward, names::ui::kQuestRewardIdleClip);
    });
    eng::tween::DelayedCall(*this, 5.0f, [this] {
        if (eng::Transform* close = CloseButtonOf(btnCloseReward))
            eng::tween::Scale(*close, 1.0f, 0.4f).SetEase(Ease::OutElastic);
    });
    SetScreen(Screen::QuestReward);
}

void UI_Controller::HideQuestReward() {
    PlayEffect(psAura, false);
    PlayEffect(psIdle, false);
    if (eng::Transform* close = CloseButtonOf(btnCloseReward))
        eng::tween::Scale(*close, 0.0f, kPanelFade).SetEase(Ease::OutElastic);
    const eng::Handle<UI_Controller> self = this;
    Fade(cgQuestReward, 0.0f, kPanelFade, [self] {
        if (!self) return;
        if (eng::ClipPlayer* anim = self->animReward.get()) anim->Stop();
        if (eng::Transform* pivot = self->pivot3D.get(); pivot && pivot->childCount() > 0)
            self->scene().Destroy(pivot->GetChild(0).gameObject());
        ShowCanvas(self->canvasPopUps, false);
        if (eng::PanelGroup* g = self->cgQuestReward.get()) g->SetBlocksInput(false);
    });
    // RewardComplete keeps its value; the run controller sets it again after every showing.
    if (RewardComplete) RewardComplete();
}

// ---- in-run display -----------------------------------------------------------------------------

void UI_Controller::UpdateProgress(float _percent) {
    if (eng::RectTransform* r = rectProgress.get()) r->SetSizeDelta({_percent * kProgressWidth, kProgressHeight});
}

void UI_Controller::FillProgress() {
    if (eng::RectTransform* r = rectProgress.get()) r->SetSizeDelta({kProgressFinishWidth, kProgressHeight});
}

void UI_Controller::ShowProgress() { Fade(cgProgress, 1.0f, kPanelFade); }
void UI_Controller::HideProgress() { Fade(cgProgress, 0.0f, kPanelFade); }

void UI_Controller::UpdateMoney(int _money) {
    const int budget = GameManager::instance ? GameManager::instance->moneyMax : 0;
    Write(txtMoneyMax, "/" + std::to_string(budget));
    Write(txtMoneyCurrent, std::to_string(_money));
    if (eng::Text* spent = txtMoneyCurrent.get()) spent->SetColor(_money >= budget ? colorMoneyMax : colorMoneyCurrent);
}

void UI_Controller::ShowMoney() { Fade(cgMoney, 1.0f, kPanelFade); }
void UI_Controller::HideMoney() { Fade(cgMoney, 0.0f, kPanelFade); }

void UI_Controller::UpdateLevel(int _level) {
    Write(txtLevel, "LEVEL " + std::to_string(_level));
}

void UI_Controller::UpdateLifePP(int _life, int _lifeMax) {
    const int images = std::min(_lifeMax, static_cast<int>(imgLivesArray.size()));
    if (_life <= 0 || _life > _lifeMax) {
        HideLifePopUp();  // no life to send off: the pop-up is not left showing
        return;
    }
    Fade(cgLife, 1.0f, 0.2f);
    for (int i = 0; i < images; ++i) {
        eng::Image* img = imgLivesArray[static_cast<std::size_t>(i)].get();
        if (!img) continue;
        img->SetEnabled(i >= _lifeMax - _life);  // the lives held before this loss
        if (eng::RectTransform* r = img->GetComponent<eng::RectTransform>()) r->SetAnchoredPosition({0.0f, 0.0f});
        img->SetAlpha(1.0f);
    }
    const int lost = _lifeMax - _life;
    if (lost < images) {
        if (eng::Image* img = imgLivesArray[static_cast<std::size_t>(lost)].get()) {
            if (eng::RectTransform* r = img->GetComponent<eng::RectTransform>())
                eng::tween::AnchorPosY(*r, 130.0f, 0.2f).SetEase(Ease::OutCubic).SetDelay(0.4f);
            eng::tween::Fade(*img, 0.0f, 0.2f).SetEase(Ease::OutCubic).SetDelay(0.4f);
        }
    }
    eng::tween::DelayedCall(*this, 1.5f, [this] { HideLifePopUp(); });
}

void UI_Controller::HideLifePopUp() { Fade(cgLife, 0.0f, 0.2f); }

// No quest pop-up or quest bar is drawn: nothing to refill or to count on.
void UI_Controller::InitQuest() {}
void UI_Controller::QuestBarUpdate(const CollectItem& /*item*/, bool /*complete*/) {}

eng::Vec3 UI_Controller::GetQuestBarWorldPos(const eng::SpritePtr& /*_sprite*/) const {
    return trQuestBar ? trQuestBar->position() : eng::Vec3(0.0f);
}

void UI_Controller::ShowQuestBar() { Fade(cgQuestBar, 1.0f, kPanelFade); }
void UI_Controller::HideQuestBar() { Fade(cgQuestBar, 0.0f, kPanelFade); }

// ---- settings and tutorial ----------------------------------------------------------------------

void UI_Controller::SwitchVibro() {
    Vibro_Controller* vibro = Vibro_Controller::instance;
    if (!vibro) return;
    eng::Image* icon = imgVibro.get();
    if (vibro->Is_Muted()) {
        vibro->Vibrate_ON();
        vibro->Vibrate_Medium();  // one vibration as feedback
        if (icon) icon->SetSprite(spVibroEnabled);
    } else {
        vibro->Vibrate_OFF();
        if (icon) icon->SetSprite(spVibroDisabled);
    }
}

void UI_Controller::ShowTutor() {
    eng::PanelGroup* tutor = cgTutor.get();
    if (!tutor) return;
    eng::tween::Fade(*tutor, 1.0f, 0.5f).SetEase(Ease::OutCubic);
    if (eng::GameObject* hand = tutor->gameObject().FindChild(names::ui::kTutorHand)) {
        if (eng::RectTransform* r = hand->GetComponent<eng::RectTransform>())
            r->SetAnchoredPosition({r->anchoredPosition().x, -550.0f});
        TutorStroke(0.0f);
    }
    // Up, down, up, down, up: one stroke every 0.8 s after the first.
    const float strokes[][2] = {{0.8f, -550.0f}, {1.6f, 0.0f}, {2.4f, -550.0f}, {3.2f, 0.0f}};
    for (const auto& s : strokes) {
        const float y = s[1];
        eng::tween::DelayedCall(*this, s[0], [this, y] { TutorStroke(y); });
    }
    eng::tween::DelayedCall(*this, 5.0f, [this] { Fade(cgTutor, 0.0f, 0.5f); });
}

void UI_Controller::TutorStroke(float y) {
    eng::PanelGroup* tutor = cgTutor.get();
    eng::GameObject* hand = tutor ? tutor->gameObject().FindChild(names::ui::kTutorHand) : nullptr;
    if (!hand) return;
    eng::TrailRenderer* trail = hand->GetComponentInChildren<eng::TrailRenderer>(true);
    if (trail) trail->SetTime(0.3f);
    if (eng::PanelGroup* g = hand->GetComponent<eng::PanelGroup>()) {
        eng::tween::Fade(*g, 1.0f, 0.2f).SetEase(Ease::OutCubic);
        eng::tween::Fade(*g, 0.0f, 0.2f).SetEase(Ease::OutCubic).SetDelay(0.25f);
    }
    if (eng::RectTransform* r = hand->GetComponent<eng::RectTransform>()) {
        const eng::Handle<eng::TrailRenderer> t = trail;
        eng::tween::AnchorPosY(*r, y, 0.35f).SetEase(Ease::InQuart).OnComplete([t] {
            if (t) t->SetTime(0.0f);
        });
    }
}

// ---- skins and collections ----------------------------------------------------------------------

UISkin* UI_Controller::GetUISkin(const std::string& _ID) const {
    for (const auto& h : uiSkins)
        if (h && h->ID == _ID) return h.get();
    return nullptr;
}

// Each stores the flag of its button's notification dot.
void UI_Controller::SetNotifySkins(bool b) { SavedState::Store().SetInt(SavedState::kNotifySkins, b ? 1 : 0); }

void UI_Controller::SetNotifyCollect(bool b) { SavedState::Store().SetInt(SavedState::kNotifyCollect, b ? 1 : 0); }

void UI_Controller::UpTouch() {
    if (Player* p = Player::instance) p->MoveHand(1, false);
}

void UI_Controller::DownTouch() {
    if (Player* p = Player::instance) p->MoveHand(-1, false);
}

}  // namespace game
