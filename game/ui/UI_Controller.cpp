/*
 * Runs the game's interface: button presses arrive as command strings in BtnClick, which starts
 * the matching screen change. Screen changes are built from small show and hide steps, mostly
 * tweens, and end in SetScreen, which records the screen and notifies listeners. Events from the
 * run, quest and reward managers, subscribed in Awake, update the in-run display. Start sets up
 * the first level once those subscriptions are in place. Work that must follow a fade runs in its
 * completion callback or a delayed call, with handles checked first where the target may be gone.
 */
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
#include "game/feedback/Audio_Manager.h"
#include "game/feedback/Vibro_Controller.h"
#include "game/progression/QuestManager.h"
#include "game/progression/SkinManager.h"
#include "game/ui/LevelTest.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/run/GameManager.h"
#include "game/save/SavedState.h"
#include "game/services/Monetization_System.h"

namespace game {

namespace {

using eng::Ease;

// The thirteen command buttons and their fixed commands: bound at creation, found by the lookup.
struct CommandButton {
    const char* command;
    // A pointer to member, so one constant table serves any controller through this->*button, both
    // for binding in Awake and for lookup in FindPressable.
    eng::Handle<eng::Button> UI_Controller::*button;
};
constexpr CommandButton kCommandButtons[] = {
    {names::command::kStart, &UI_Controller::btnStart},
    {names::command::kReplay, &UI_Controller::btnReplay},
    {names::command::kNext, &UI_Controller::btnNext},
    {names::command::kSkins, &UI_Controller::btnSkins},
    {names::command::kCollect, &UI_Controller::btnCollections},
    {names::command::kVibro, &UI_Controller::btnVibro},
    {names::command::kAudio, &UI_Controller::btnAudio},
    {names::command::kSettings, &UI_Controller::btnSettings},
    {names::command::kSocials, &UI_Controller::btnSocials},
    {names::command::kCloseZonePopUp, &UI_Controller::btnCloseZonePopUp},
    {names::command::kCloseReward, &UI_Controller::btnCloseReward},
    {names::command::kSecondChance, &UI_Controller::btnSecondChance},
    {names::command::kSkip, &UI_Controller::btnSkip},
};

// The buttons the scene binds itself, found by name for scripts and tests.
struct NamedButton {
    const char* name;
    eng::Handle<eng::Button> UI_Controller::*button;
};
constexpr NamedButton kSceneButtons[] = {
    {"privacy", &UI_Controller::btnPrivacy},
    {"facebook", &UI_Controller::btnFB},
    {"twitter", &UI_Controller::btnTW},
    {"instagram", &UI_Controller::btnINST},
};

constexpr float kPanelFade = 0.3f;       // panels, buttons, HUD parts
constexpr float kPopUpSlide = 0.2f;      // the skins and collections pop-ups
constexpr float kPopUpOut = 1100.0f;     // their anchored x out of view
// Height shared by the settings and socials drawers; closing one animates its width to 0 and
// leaves this height.
constexpr float kDrawerHeight = 136.0f;
constexpr float kSettingsWidth = 435.0f;
constexpr float kSocialsWidth = 545.0f;
constexpr float kQuestBarDepth = 8.0f;  // world units in front of the camera
constexpr float kProgressWidth = 2600.0f;  // the bar at progress 1
// Wider than the width at progress 1; FillProgress uses it to stretch the bar past its normal full
// length.
constexpr float kProgressFinishWidth = 2800.0f;
constexpr float kProgressHeight = 60.0f;
constexpr float kSecondChanceSeconds = 4.0f;

// Fades a panel group, when there is one; `done` runs when the fade completes (not when the group
// is destroyed first).
void Fade(const eng::Handle<eng::PanelGroup>& group, float alpha, float seconds, std::function<void()> done = {}) {
    eng::PanelGroup* g = group.get();
    if (!g) return;
    auto tween = eng::tween::Fade(*g, alpha, seconds).SetEase(Ease::OutCubic);
    // Calling an empty std::function throws, so a callback is attached only when one was given.
    if (done) tween.OnComplete(std::move(done));
}

// Switches the component's whole object, unlike ShowCanvas, which switches only the canvas
// component.
template <class T>
void Activate(const eng::Handle<T>& h, bool active) {
    if (T* c = h.get()) c->gameObject().SetActive(active);
}
void Activate(const eng::Handle<eng::GameObject>& h, bool active) {
    if (eng::GameObject* go = h.get()) go->SetActive(active);
}

void Write(const eng::Handle<eng::Text>& label, const std::string& text) {
    if (eng::Text* t = label.get()) t->SetText(text);
}

// A missing label reads as an empty string, so results can be joined without a check.
std::string TextOf(const eng::Handle<eng::Text>& label) { return label ? label->text() : std::string(); }

void ShowCanvas(const eng::Handle<eng::Canvas>& canvas, bool shown) {
    // Disabling the component leaves its object active, so hiding a canvas does not deactivate the
    // objects below it.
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
    // The starting size is set first, so a new showing begins at 1.8 whatever size the last one
    // stopped at. The pulse then swings between 1.8 and 2.1 without end until StopPulse kills it.
    pulse->SetLocalScale(eng::Vec3(1.8f));
    eng::tween::Scale(*pulse, 2.1f, 0.5f).SetEase(Ease::OutCubic).SetLoops(-1, eng::LoopType::Yoyo);
}

void StopPulse(const eng::Handle<eng::Button>& button) {
    if (eng::Transform* pulse = PulseOf(button)) eng::tween::KillTweensOf(*pulse);
}

}  // namespace

// These are the strings OnScreenChange carries for real screens. The drawers and the tutorial
// raise strings of their own and leave `screen` unchanged.
const char* UI_Controller::ScreenName(Screen s) {
    switch (s) {
        case Screen::Menu: return "menu";
        case Screen::Game: return "game";
        case Screen::Finish: return "finish";
        case Screen::Fail: return "fail";
        case Screen::SecondChance: return "secondChance";
        case Screen::QuestReward: return "questReward";
        case Screen::Skins: return "skins";
        case Screen::Collections: return "collections";
    }
    // Reached for a value outside the enumeration; such a value is reported as the menu.
    return "menu";
}

// ---- lifecycle --------------------------------------------------------------------------------

void UI_Controller::Awake() {
    instance = this;
    // Each press reaches BtnClick with the button's fixed command; the subscription ends with this
    // controller.
    for (const CommandButton& cb : kCommandButtons) {
        if (eng::Button* b = (this->*cb.button).get()) {
            // The command is copied into the handler, so each button carries its own string.
            const std::string command = cb.command;
            b->OnPress.Subscribe(*this, [this, command] { BtnClick(command); });
        }
    }
    eng::PreferenceStore& store = SavedState::Store();
    // The setter both stores and shows, so this puts the saved badge on screen. Anything but 1
    // counts as off and is written back as 0.
    SetNotifySkins(store.GetInt(SavedState::kNotifySkins, 0) == 1);
    SetNotifyCollect(store.GetInt(SavedState::kNotifyCollect, 0) == 1);
    BuildCells();
    BuildQuestSlots();
    // Subscriptions are made once, here, so a manager must already have set its instance when this
    // runs; for one that has not, the matching display gets no updates from this block.
    if (GameManager* gm = GameManager::instance) {
        gm->OnProgressUpdate.Subscribe(this, &UI_Controller::UpdateProgress);
        gm->OnMoneySpend.Subscribe(this, &UI_Controller::UpdateMoney);
        gm->OnLifeUpdate.Subscribe(this, &UI_Controller::UpdateLifePP);
        gm->OnLevelUp.Subscribe(this, &UI_Controller::UpdateLevel);
    }
    // The subscription is made on the quest that is active now, not on the quest manager.
    if (QuestManager* qm = QuestManager::instance)
        if (qm->questActive) qm->questActive->OnUpdate.Subscribe(this, &UI_Controller::QuestBarUpdate);
    if (Monetization_System* ms = Monetization_System::instance)
        ms->OnRewardFail.Subscribe(this, &UI_Controller::GameToFail);
}

void UI_Controller::BuildCells() {
    // Cleared first so that building again does not leave duplicates. Children without a cell
    // component are passed over, so list positions need not match child positions.
    uiSkins.clear();
    uiCollItems.clear();
    if (eng::PanelGroup* g = cgSkins.get())
        if (eng::GameObject* items = g->gameObject().FindChild(names::ui::kCells))
            for (std::size_t i = 0; i < items->childCount(); ++i)
                if (UISkin* cell = items->child(i).GetComponent<UISkin>()) uiSkins.emplace_back(cell);
    if (eng::PanelGroup* g = cgCollections.get())
        if (eng::GameObject* items = g->gameObject().FindChild(names::ui::kCells))
            for (std::size_t i = 0; i < items->childCount(); ++i)
                if (UICollectItem* cell = items->child(i).GetComponent<UICollectItem>()) uiCollItems.emplace_back(cell);
}

// Builds parallel lists in which index i means the same slot throughout. An entry is pushed even
// when a part is missing, as an empty handle, because skipping one would shift the later slots out
// of step.
void UI_Controller::BuildQuestSlots() {
    auto imageOn = [](eng::GameObject* go) { return eng::Handle<eng::Image>(go ? go->GetComponent<eng::Image>() : nullptr); };
    auto textOn = [](eng::GameObject* go) { return eng::Handle<eng::Text>(go ? go->GetComponent<eng::Text>() : nullptr); };
    txtQuestBarItemCount.clear();
    imgQuestBarItemIcon.clear();
    imgQuestBarItemCheck.clear();
    imgQuestBarItemBack.clear();
    for (const auto& slot : rectQuestBarItems) {
        eng::GameObject* go = slot ? &slot->gameObject() : nullptr;
        // Bar slots are read by child order: background, icon, count, check. Reordering these
        // children in the scene breaks the lookup. A slot with too few children yields null for
        // the absent parts.
        auto child = [go](std::size_t i) { return go && go->childCount() > i ? &go->child(i) : nullptr; };
        imgQuestBarItemBack.push_back(imageOn(child(0)));
        imgQuestBarItemIcon.push_back(imageOn(child(1)));
        txtQuestBarItemCount.push_back(textOn(child(2)));
        imgQuestBarItemCheck.push_back(imageOn(child(3)));
    }
    txtQuestPopupItemCount.clear();
    imgQuestPopupItemIcon.clear();
    imgQuestPopupItemCheck.clear();
    for (const auto& slot : rectQuestPopupItems) {
        // Pop-up slots are read by child name instead, so their order is free.
        eng::GameObject* go = slot ? &slot->gameObject() : nullptr;
        imgQuestPopupItemIcon.push_back(imageOn(go ? go->FindChild(names::ui::kSlotIcon) : nullptr));
        txtQuestPopupItemCount.push_back(textOn(go ? go->FindChild(names::ui::kSlotCount) : nullptr));
        imgQuestPopupItemCheck.push_back(imageOn(go ? go->FindChild(names::ui::kSlotCheck) : nullptr));
    }
}

void UI_Controller::Start() {
    Load_AudioVibro();
    // Done here rather than in Awake, so that events raised while the level is set up reach the
    // handlers Awake subscribed.
    if (GameManager::instance) GameManager::instance->InitGame();
    DropQuestDisplaysWhenAllDone();
}

void UI_Controller::OnDestroy() {
    // Another controller may have taken over the pointer by now; it is cleared only if it still
    // refers to this one.
    if (instance == this) instance = nullptr;
}

void UI_Controller::SetScreen(Screen s) {
    // Set before the event is raised, so a listener that reads `screen` sees the new value.
    screen = s;
    OnScreenChange.Raise(ScreenName(s));
}

void UI_Controller::DropQuestDisplaysWhenAllDone() {
    const QuestManager* qm = QuestManager::instance;
    // Without a quest manager the displays stay as they are. They are switched off as whole
    // objects, so later fades of the quest bar change nothing visible.
    if (!qm || qm->GetLockedQuestCount() != 0) return;
    Activate(cgQuestPopup, false);
    Activate(cgQuestBar, false);
}

void UI_Controller::HideMainCanvasLater() {
    // The 0.5 s outlasts the 0.3 s panel fades started alongside it, so those finish before the
    // canvas goes.
    eng::tween::DelayedCall(*this, 0.5f, [this] { ShowCanvas(canvasMain, false); });
}

// ---- commands -----------------------------------------------------------------------------------

void UI_Controller::BtnClick(const std::string& str) {
    // Commands are compared one after another; a string that matches none of them does nothing.
    if (str == names::command::kStart) {
        MainToGame();
    } else if (str == names::command::kReplay) {
        Replay();
    } else if (str == names::command::kNext) {
        Next();
    } else if (str == names::command::kSkins) {
        HideButtons();
        ShowSkins();
    } else if (str == names::command::kCollect) {
        HideButtons();
        ShowCollections();
    } else if (str == names::command::kVibro) {
        SwitchVibro();
    } else if (str == names::command::kAudio) {
        SwitchAudio();
    } else if (str == names::command::kSettings) {
        SwitchSettings();
    } else if (str == names::command::kSocials) {
        SwitchSocials();
    } else if (str == names::command::kCloseZonePopUp) {
        // One close button serves both pop-ups. Each hide call returns at once when its own pop-up
        // is already transparent, so calling both closes whichever is open.
        HideSkins();
        HideCollections();
        ShowButtons(true);
        SetScreen(Screen::Menu);
    } else if (str == names::command::kCloseReward) {
        HideQuestReward();
    } else if (str == names::command::kSecondChance) {
        // Nothing else: without a ready video nothing happens and the offer's timer runs on.
        if (Monetization_System* ms = Monetization_System::instance) ms->Show_RewardVideo();
    } else if (str == names::command::kSkip) {
        // Hiding first stops the offer's timer, whose end would otherwise open the fail screen a
        // second time.
        HideSecondChance();
        ShowFail();
    }
}

// Tries the fixed commands, then the scene's own buttons, the level field, the arrows and last the
// prefixed cell names. Fixed names are matched first, so they win over a cell. The result is null
// for an unknown name and for a known one whose control is absent.
const eng::Selectable* UI_Controller::FindPressable(const std::string& name) const {
    for (const CommandButton& cb : kCommandButtons)
        if (name == cb.command) return (this->*cb.button).get();
    for (const NamedButton& nb : kSceneButtons)
        if (name == nb.name) return (this->*nb.button).get();
    if (name == "level") {
        const LevelTest* field = LevelTest::instance;
        return field ? field->input.get() : nullptr;
    }
    if (name == "up" || name == "down") {
        const eng::PanelGroup* arrows = cgArrows.get();
        const eng::GameObject* arrow = arrows ? arrows->gameObject().FindChild(name == "up" ? names::ui::kArrowUp : names::ui::kArrowDown) : nullptr;
        return arrow ? arrow->GetComponent<eng::Button>() : nullptr;
    }
    const auto cellOf = [&name](const char* prefix, const auto& cells) -> const eng::Selectable* {
        const std::string p = prefix;
        // For "skin:abc" the first five characters match the prefix and the remaining "abc" is
        // compared with the cell IDs. A name shorter than the prefix cannot compare equal, so the
        // later substr stays within range.
        if (name.compare(0, p.size(), p) != 0) return nullptr;
        for (const auto& cell : cells)
            if (cell && cell->ID == name.substr(p.size())) return cell->template GetComponent<eng::Button>();
        return nullptr;
    };
    if (const eng::Selectable* b = cellOf("skin:", uiSkins)) return b;
    return cellOf("collect:", uiCollItems);
}

std::optional<eng::Vec2> UI_Controller::CommandButtonScreenPosition(const std::string& command) const {
    const eng::Selectable* b = FindPressable(command);
    const eng::UiSystem* ui = scene().FindSystem<eng::UiSystem>();
    // An unknown name and a scene without a UI system both give no position.
    if (!b || !ui) return std::nullopt;
    return ui->PressPointOf(*b);
}

// ---- screens ------------------------------------------------------------------------------------

void UI_Controller::MainToGame() {
    // The buttons still take presses while they fade out, so a second press can arrive after the
    // run has begun; this check drops it.
    if (RunInPlay()) return;
    HideButtons();
    HideQuestPopUp();
    ShowQuestBar();
    HideMainCanvasLater();
    GameManager* gm = GameManager::instance;
    SetScreen(Screen::Game);
    ShowArrows();
    if (gm) {
        gm->StartGame();
        // The session count is read after the start has counted this run.
        if (gm->GetSessionCount() <= 3 && gm->level == 1) ShowTutor();
    }
}

bool UI_Controller::RunInPlay() {
    const GameManager* gm = GameManager::instance;
    // Without a game manager no run counts as in play, so the guards built on this let the screens
    // change.
    return gm && gm->IsReady();
}

void UI_Controller::GameToFinish() {
    // The canvas was switched off shortly after the run began, so it has to return before its
    // buttons can be seen.
    ShowCanvas(canvasMain, true);
    Activate(btnNext, true);
    Activate(btnStart, false);
    Activate(btnReplay, false);
    HideProgress();
    HideMoney();
    HideArrows();
    // Passing false keeps the skins, collections, settings and socials buttons off on a result
    // screen.
    ShowButtons(false);
    ShowFinish();
}

void UI_Controller::GameToFail() {
    HideArrows();
    const GameManager* gm = GameManager::instance;
    // The offer needs at least half the level and an unused continue: progress 0.5 qualifies, 0.49
    // goes straight to the fail screen. Without a game manager the fail screen follows too.
    if (gm && gm->Get_LevelProgress() >= 0.5f && !gm->continueUsed)
        ShowSecondChance();
    else
        ShowFail();
}

void UI_Controller::Next() {
    // Drops a repeated press that lands while the next run is already in play, which would
    // otherwise tear that run down.
    if (RunInPlay()) return;
    // Sets up and starts the next run at once, without passing through the menu. The quest bar
    // needs no fade-in here because the finish path does not fade it out.
    SetUpAgain(true);
    HideButtons();
    HideFinish();
    HideQuestPopUp();
    HideMainCanvasLater();
    ShowSetUpAgain(Screen::Game);
    // Reads the level number to decide on visibility, so it comes after the setup.
    ShowArrows();
}

void UI_Controller::Replay() {
    // Rebuilds without starting, so the player lands in the menu. There is no check for a run in
    // play: the debug level field also calls this, and the setup cleans up whatever is there.
    SetUpAgain(false);
    Activate(btnStart, true);
    Activate(btnNext, false);
    Activate(btnReplay, false);
    ShowButtons(true);
    ShowQuestPopUp();
    HideFail();
    HideQuestBar();
    HideArrows();
    ShowSetUpAgain(Screen::Menu);
}

void UI_Controller::SetUpAgain(bool start) {
    GameManager* gm = GameManager::instance;
    if (!gm) return;
    // The order matters: the old level is cleared before the new one is built, and a start needs a
    // level that has been set up.
    gm->CleanUP();
    gm->InitGame();
    if (start) gm->StartGame();
}

void UI_Controller::ShowSetUpAgain(Screen s) {
    ShowProgress();
    ShowMoney();
    FadeScreen();
    // Checked again after each setup, since the quest just finished may have been the last one.
    DropQuestDisplaysWhenAllDone();
    if (Monetization_System* ms = Monetization_System::instance) ms->Check_Inter(false);
    SetScreen(s);
}

void UI_Controller::Continue() {
    // Resumes the present run: unlike Next and Replay there is no cleanup or setup. Both the fail
    // screen and the offer are hidden, so it works from either.
    ShowArrows();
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
    // The image is enabled just for the flash: 0.07 s up to opaque, 0.4 s back, then off again
    // after about 0.47 s. The callbacks hold a handle because the image may be destroyed in
    // between.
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
    // Runs at once, not after the fade, so the side buttons are already right when the group
    // becomes visible. The list holds pointers to avoid copying the handles.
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
    // Anchored x 0 is the resting place in view; HideQuestPopUp slides the panel to 600.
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
    // UpdateMoney already puts the slash in front of the budget, so "120" and "/500" join to
    // "120/500".
    Write(txtMoneyFinish, TextOf(txtMoneyCurrent) + TextOf(txtMoneyMax));
    StartPulse(btnNext);
    // Drawn before the label is checked, so the random sequence moves on equally with or without a
    // label. The index runs from 0 to 2.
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
    // The praise word's looping tweens are not stopped here; the next ShowFinish kills them before
    // it starts new ones.
    Fade(cgFinish, 0.0f, kPanelFade);
    StopPulse(btnNext);
}

void UI_Controller::ShowFail() {
    HideArrows();
    Fade(cgFail, 1.0f, kPanelFade);
    // The texts are copied from the in-run display, so they show what the player last saw there.
    Write(txtMoneyCurrent_Fail, TextOf(txtMoneyCurrent));
    Write(txtMoneyMax_Fail, TextOf(txtMoneyMax));
    if (eng::Text* spent = txtMoneyCurrent_Fail.get()) {
        const GameManager* gm = GameManager::instance;
        // Strictly below the budget counts as under: 499 of 500 takes the "less" colour, 500 of
        // 500 the "more" colour, as does a missing game manager.
        const bool under = gm && gm->moneySpent < gm->moneyMax;
        spent->SetColor(under ? colorMoneyLess_Fail : colorMoneyMore_Fail);
    }
    StartPulse(btnReplay);
    ShowCanvas(canvasMain, true);
    // The three main buttons share the canvas, so the two that do not belong to this screen are
    // switched off explicitly.
    Activate(btnNext, false);
    Activate(btnStart, false);
    Activate(btnReplay, true);
    HideMoney();
    ShowButtons(false);
    SetScreen(Screen::Fail);
}

void UI_Controller::HideFail() {
    Fade(cgFail, 0.0f, kPanelFade);
    // The pulse loops without end and would keep running behind the hidden screen.
    StopPulse(btnReplay);
}

void UI_Controller::ShowSecondChance() {
    if (eng::PanelGroup* g = cgSecondChance.get()) {
        // HideSecondChance deactivates the object, so it is activated again and made transparent
        // before the fade-in.
        g->gameObject().SetActive(true);
        g->SetAlpha(0.0f);
        eng::tween::Fade(*g, 1.0f, 0.2f);
    }
    // The timer: whichever showing's timer ends first hides the offer (stopping every timer) and
    // shows the fail screen.
    const eng::Handle<UI_Controller> self = this;
    // Captures a handle rather than the bare pointer, because the timer's tween belongs to the
    // image and may end after the controller is gone.
    auto timeout = [self] {
        if (!self) return;
        self->HideSecondChance();
        self->ShowFail();
    };
    if (eng::Image* timer = imgTimer.get()) {
        // The filling ring is the timer itself: it goes from empty to full at a steady rate in 4
        // s, and its completion is the timeout.
        timer->SetFillAmount(0.0f);
        eng::tween::FillAmount(*timer, 1.0f, kSecondChanceSeconds).SetEase(Ease::Linear).OnComplete(timeout);
    } else {
        // Without a ring image a plain delayed call keeps the time. Its handle is stored so that
        // HideSecondChance can stop it.
        secondChanceTimeouts_.push_back(eng::tween::DelayedCall(*this, kSecondChanceSeconds, timeout));
    }
    SetScreen(Screen::SecondChance);
}

void UI_Controller::HideSecondChance() {
    // A stopped timer does not run its end.
    if (eng::Image* timer = imgTimer.get()) eng::tween::KillTweensOf(*timer);
    // The calls are killed before the list is cleared, since the handles are what reaches them.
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
// The reward copy goes on the pivot's layer (what the camera showing the pop-up's item sees) and is
// centred on the pivot, the pivot scaled so the copy's bounding sphere at full size is one unit
// across: a flat ring and a tall cup fill the pop-up alike.
void FitRewardToPivot(eng::Transform& pivot, eng::GameObject& copy) {
    // Expects the copy at local position zero and full size, as ShowQuestReward places it just
    // before the call.
    copy.SetLayerRecursively(pivot.gameObject().layer());
    // Reset to 1 so that the scale left by an earlier reward does not enter the measurement.
    pivot.SetLocalScale(eng::Vec3(1.0f));
    eng::Bounds bounds;
    // Renderers that are disabled or inactive are left out, as they would enlarge the bounds
    // without being seen. If none remains, the pivot stays at scale 1.
    for (const eng::Renderer* r : copy.GetComponentsInChildren<eng::Renderer>())
        if (r->isActiveAndEnabled()) bounds.Encapsulate(r->worldBounds());
    if (bounds.empty()) return;
    // World sizes are divided by the pivot's world scale to get sizes in its own units. With a
    // bounding radius of 3 and a world scale of 2 the diameter is 3, so the pivot is scaled to
    // 1/3. The lower limit prevents division by zero.
    const float scale = std::max(1e-6f, pivot.lossyScale().x);
    const float diameter = 2.0f * bounds.radius() / scale;
    if (diameter <= 1e-6f) return;
    // Moving the copy by the negative of its centre, measured in the pivot's space, puts that
    // centre on the pivot even when the model's origin is off to one side.
    copy.transform().SetLocalPosition(-pivot.InverseTransformPoint(bounds.center()));
    pivot.SetLocalScale(eng::Vec3(1.0f / diameter));
}
}  // namespace

void UI_Controller::ShowQuestReward() {
    HideArrows();  // the run is over: the finish screen that follows would hide them too late
    ShowCanvas(canvasPopUps, true);
    // From here until the pop-up has faded out again, the panel takes the input over whatever lies
    // behind it.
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
            // The copy is measured at full size and only then shrunk to 0; in the reverse order
            // its bounds would have no extent to fit.
            copy.transform().SetLocalScale(eng::Vec3(1.0f));
            FitRewardToPivot(*pivot3D, copy);
            copy.transform().SetLocalScale(eng::Vec3(0.0f));
            item = &copy;
        }
    }
    // At scale 0 the close button cannot be pressed.
    if (eng::Transform* close = CloseButtonOf(btnCloseReward)) close->SetLocalScale(eng::Vec3(0.0f));

    // The sequence runs on delayed calls: aura and opening clip at once, the item growing at 1.8
    // s, idle effect and clip at 2.167 s, and the close button at 5 s. As the button starts at
    // scale 0, the pop-up cannot be closed with it before then.
    eng::tween::DelayedCall(*this, 0.0f, [this] {
        PlayEffect(psAura, true);
        PlayEffect(psIdle, false);
        PlayClip(animReward, names::ui::kQuestRewardClip);
    });
    // The item is held by handle because closing the pop-up destroys it, and this call may still
    // be pending.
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
    // The teardown waits for the fade so that the item and canvas do not vanish while still
    // visible. RewardComplete, called below, does not wait for it and runs while the pop-up is
    // fading.
    Fade(cgQuestReward, 0.0f, kPanelFade, [self] {
        if (!self) return;
        if (eng::ClipPlayer* anim = self->animReward.get()) anim->Stop();
        // The reward copy is taken to be the pivot's first child, so the pivot must not carry
        // other children ahead of it.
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
    // The width grows linearly with progress: 0.25 gives 650 units. The value is not clamped here.
    if (eng::RectTransform* r = rectProgress.get()) r->SetSizeDelta({_percent * kProgressWidth, kProgressHeight});
}

void UI_Controller::FillProgress() {
    // Sets the finishing width directly, without a tween; the next progress update replaces it.
    if (eng::RectTransform* r = rectProgress.get()) r->SetSizeDelta({kProgressFinishWidth, kProgressHeight});
}

void UI_Controller::ShowProgress() { Fade(cgProgress, 1.0f, kPanelFade); }
void UI_Controller::HideProgress() { Fade(cgProgress, 0.0f, kPanelFade); }

void UI_Controller::UpdateMoney(int _money) {
    // Without a game manager the budget counts as 0, so any amount from 0 up takes the "max"
    // colour.
    const int budget = GameManager::instance ? GameManager::instance->moneyMax : 0;
    Write(txtMoneyMax, "/" + std::to_string(budget));
    Write(txtMoneyCurrent, std::to_string(_money));
    // Reaching the budget exactly already changes the colour: 500 of 500 is shown as full.
    if (eng::Text* spent = txtMoneyCurrent.get()) spent->SetColor(_money >= budget ? colorMoneyMax : colorMoneyCurrent);
}

void UI_Controller::ShowMoney() { Fade(cgMoney, 1.0f, kPanelFade); }
void UI_Controller::HideMoney() { Fade(cgMoney, 0.0f, kPanelFade); }

void UI_Controller::UpdateLevel(int _level) {
    Write(txtLevel, "LEVEL " + std::to_string(_level));
}

void UI_Controller::UpdateLifePP(int _life, int _lifeMax) {
    // Limits the work to the images that exist when the maximum is larger, and leaves images
    // beyond the maximum untouched when it is smaller.
    const int images = std::min(_lifeMax, static_cast<int>(imgLivesArray.size()));
    if (_life <= 0 || _life > _lifeMax) {
        HideLifePopUp();  // no life to send off: the pop-up is not left showing
        return;
    }
    Fade(cgLife, 1.0f, 0.2f);
    for (int i = 0; i < images; ++i) {
        eng::Image* img = imgLivesArray[static_cast<std::size_t>(i)].get();
        if (!img) continue;
        // Lives are used up from the front of the list. With a maximum of 3 and _life 2, image 0
        // is off and images 1 and 2 are on. Position and alpha are reset below because an earlier
        // loss left its image raised and transparent.
        img->SetEnabled(i >= _lifeMax - _life);  // the lives held before this loss
        if (eng::RectTransform* r = img->GetComponent<eng::RectTransform>()) r->SetAnchoredPosition({0.0f, 0.0f});
        img->SetAlpha(1.0f);
    }
    // The first image still shown is the one sent off: with a maximum of 3 and _life 2 that is
    // image 1. It waits 0.4 s, then rises and fades within 0.2 s.
    const int lost = _lifeMax - _life;
    if (lost < images) {
        if (eng::Image* img = imgLivesArray[static_cast<std::size_t>(lost)].get()) {
            if (eng::RectTransform* r = img->GetComponent<eng::RectTransform>())
                eng::tween::AnchorPosY(*r, 130.0f, 0.2f).SetEase(Ease::OutCubic).SetDelay(0.4f);
            eng::tween::Fade(*img, 0.0f, 0.2f).SetEase(Ease::OutCubic).SetDelay(0.4f);
        }
    }
    // By 1.5 s the lost life has long left, its flight ending at 0.6 s.
    eng::tween::DelayedCall(*this, 1.5f, [this] { HideLifePopUp(); });
}

void UI_Controller::HideLifePopUp() { Fade(cgLife, 0.0f, 0.2f); }

namespace {
template <class T>
T* At(const std::vector<eng::Handle<T>>& v, std::size_t i) {
    // Gives null both for an index past the end and for an empty handle, so callers need one
    // check. This lets a quest have more items than the scene has slots.
    return i < v.size() ? v[i].get() : nullptr;
}
void Show(eng::Graphic* g, bool shown) {
    if (g) g->SetEnabled(shown);
}
void ActivateSlot(const std::vector<eng::Handle<eng::RectTransform>>& slots, std::size_t i, bool active) {
    if (eng::RectTransform* r = At(slots, i)) r->gameObject().SetActive(active);
}
}  // namespace

void UI_Controller::InitQuest() {
    // Slots are switched off before any early return, so without an active or locked quest none is
    // left showing old items.
    for (std::size_t i = 0; i < rectQuestBarItems.size(); ++i) ActivateSlot(rectQuestBarItems, i, false);
    for (std::size_t i = 0; i < rectQuestPopupItems.size(); ++i) ActivateSlot(rectQuestPopupItems, i, false);
    const QuestManager* qm = QuestManager::instance;
    if (!qm || !qm->questActive || qm->GetLockedQuestCount() == 0) return;
    const Quest& q = *qm->questActive;
    std::vector<CollectItem> missing;
    // The pop-up gives record i slot i, finished or not, while the bar lists just the unfinished
    // records, packed from slot 0. With A at 2 of 2 and B at 1 of 3, the pop-up shows A checked
    // and B as "X 2", and bar slot 0 shows B with "2".
    const std::vector<CollectItem> records = q.GetDataAll();
    for (std::size_t i = 0; i < records.size(); ++i) {
        const CollectItem& r = records[i];
        const CollectItem& need = q.GetDataRequire(r.ID);
        const bool done = q.IsItemComplete(r);
        if (!done) missing.push_back(r);
        ActivateSlot(rectQuestPopupItems, i, true);
        Show(At(imgQuestPopupItemCheck, i), done);
        if (eng::Image* icon = At(imgQuestPopupItemIcon, i)) icon->SetSprite(need.Icon);
        eng::Text* count = At(txtQuestPopupItemCount, i);
        Show(count, !done);
        if (count && !done) count->SetText("X " + std::to_string(need.Count - r.Count));
    }
    for (std::size_t j = 0; j < missing.size(); ++j) {
        const CollectItem& m = missing[j];
        const CollectItem& need = q.GetDataRequire(m.ID);
        ActivateSlot(rectQuestBarItems, j, true);
        // Check, icon and count are all put back, because QuestBarComplete may have left this slot
        // showing a check alone.
        Show(At(imgQuestBarItemCheck, j), false);
        eng::Image* icon = At(imgQuestBarItemIcon, j);
        Show(icon, true);
        if (icon) icon->SetSprite(need.Icon);
        eng::Text* count = At(txtQuestBarItemCount, j);
        Show(count, true);
        if (count) count->SetText(std::to_string(need.Count - m.Count));
    }
}

int UI_Controller::QuestBarSlotOf(const eng::SpritePtr& icon) const {
    if (!icon) return -1;
    // Slots are found by sprite, since the packed bar order differs from the quest's record order.
    // If two slots share a sprite the first wins; -1 means no slot has it.
    for (std::size_t i = 0; i < imgQuestBarItemIcon.size(); ++i)
        if (const eng::Image* img = imgQuestBarItemIcon[i].get(); img && img->sprite() == icon) return static_cast<int>(i);
    return -1;
}

void UI_Controller::QuestBarUpdate(const CollectItem& item, bool complete) {
    const QuestManager* qm = QuestManager::instance;
    if (!qm || !qm->questActive) return;
    const CollectItem& need = qm->questActive->GetDataRequire(item.ID);
    const int slot = QuestBarSlotOf(need.Icon);
    // An item that was already complete when the bar was laid out has no slot, so there is nothing
    // to update.
    if (slot < 0) return;
    const auto i = static_cast<std::size_t>(slot);
    // A finished item swaps its count for the check and skips the number and the flash.
    if (complete) {
        QuestBarComplete(slot);
        return;
    }
    // Shows what is still missing: 2 collected of 5 reads "3".
    if (eng::Text* count = At(txtQuestBarItemCount, i)) count->SetText(std::to_string(need.Count - item.Count));
    // The background flashes once per counted item.
    if (eng::Image* back = At(imgQuestBarItemBack, i)) {
        const eng::Handle<eng::Image> h = back;
        eng::tween::Color(*back, colorQuestBarItem, 0.1f).OnComplete([h] {
            if (h) h->SetColor(eng::Rgba::White());
        });
    }
}

void UI_Controller::QuestBarComplete(int _i) {
    const auto i = static_cast<std::size_t>(_i);
    // The icon is hidden but keeps its sprite, so QuestBarSlotOf still finds the slot afterwards.
    Show(At(txtQuestBarItemCount, i), false);
    Show(At(imgQuestBarItemIcon, i), false);
    Show(At(imgQuestBarItemCheck, i), true);
}

eng::Vec3 UI_Controller::GetQuestBarWorldPos(const eng::SpritePtr& _sprite) const {
    const Player* player = Player::instance;
    const eng::Camera* camera = player ? player->camMain.get() : nullptr;
    const eng::RectTransform* bar = cgQuestBar ? cgQuestBar->GetComponent<eng::RectTransform>() : nullptr;
    // Without a camera or an active bar there is no screen position to convert, so the authored
    // stand-by transform is used, or the origin if that is missing too.
    if (!camera || !bar || !cgQuestBar->gameObject().activeInHierarchy())
        return trQuestBar ? trQuestBar->position() : eng::Vec3(0.0f);
    // The bar's centre is the default; the centre of the matching slot's icon replaces it when the
    // sprite is found.
    eng::Vec2 p = bar->ScreenBounds().center();
    if (const int slot = QuestBarSlotOf(_sprite); slot >= 0)
        if (const eng::Image* icon = At(imgQuestBarItemIcon, static_cast<std::size_t>(slot)))
            if (const eng::RectTransform* r = icon->GetComponent<eng::RectTransform>()) p = r->ScreenBounds().center();
    // A screen point fixes just a direction, so a depth of 8 units in front of the camera settles
    // the world point.
    return camera->ScreenToWorldPoint({p.x, p.y, kQuestBarDepth});
}

void UI_Controller::ShowQuestBar() { Fade(cgQuestBar, 1.0f, kPanelFade); }
void UI_Controller::HideQuestBar() { Fade(cgQuestBar, 0.0f, kPanelFade); }

// ---- settings and tutorial ----------------------------------------------------------------------

void UI_Controller::SwitchVibro() {
    Vibro_Controller* vibro = Vibro_Controller::instance;
    if (!vibro) return;
    eng::Image* icon = imgVibro.get();
    if (vibro->Is_Muted()) {
        // Switched on before the test vibration, which is meant to be felt with the setting
        // enabled.
        vibro->Vibrate_ON();
        vibro->Vibrate_Medium();  // one vibration as feedback
        if (icon) icon->SetSprite(spVibroEnabled);
    } else {
        vibro->Vibrate_OFF();
        if (icon) icon->SetSprite(spVibroDisabled);
    }
}

void UI_Controller::SwitchAudio() {
    Audio_Manager* audio = Audio_Manager::instance;
    if (!audio) return;
    // The new state is worked out once and used for both the sound and the icon, so the two agree.
    const bool mute = !audio->Is_Muted();
    audio->Mute(mute);
    if (eng::Image* icon = imgAudio.get()) icon->SetSprite(mute ? spAudioDisabled : spAudioEnabled);
}

namespace {
void ActivateAll(std::initializer_list<const eng::Handle<eng::Button>*> buttons, bool active) {
    for (const auto* b : buttons) Activate(*b, active);
}
}  // namespace

void UI_Controller::SwitchSettings() {
    const eng::Handle<UI_Controller> self = this;
    // The drawer has no open flag; its opacity decides. A press while it is still less than half
    // visible opens it again rather than closing it.
    if (cgSettings && cgSettings->alpha() > 0.5f) {
        // Open: it closes 0.2 s after the press.
        SetScreen(Screen::Menu);
        eng::tween::DelayedCall(*this, 0.2f, [self] {
            if (!self) return;
            if (eng::RectTransform* back = self->rectSettingsBack.get())
                eng::tween::SizeDelta(*back, {0.0f, kDrawerHeight}, 0.2f).SetEase(Ease::OutCubic);
            // The buttons are deactivated after the fade, so they do not disappear from a panel
            // that is still visible.
            Fade(self->cgSettings, 0.0f, kPanelFade, [self] {
                if (self) ActivateAll({&self->btnVibro, &self->btnAudio, &self->btnPrivacy}, false);
            });
        });
        return;
    }
    // Closed, or less than half faded in: it opens (again) at once.
    if (eng::RectTransform* back = rectSettingsBack.get())
        eng::tween::SizeDelta(*back, {kSettingsWidth, kDrawerHeight}, 0.2f).SetEase(Ease::OutCubic);
    ActivateAll({&btnVibro, &btnAudio, &btnPrivacy}, true);
    Fade(cgSettings, 1.0f, kPanelFade);
    // Raises the event directly and leaves `screen` as it was, because the drawer opens over the
    // present screen. Closing goes through SetScreen and reports the menu.
    OnScreenChange.Raise("settings");
}

void UI_Controller::SwitchSocials() {
    const eng::Handle<UI_Controller> self = this;
    // Same opacity rule as the settings drawer. The menu is reported right away, though the
    // closing motion starts 0.2 s later.
    if (cgSocials && cgSocials->alpha() > 0.5f) {
        SetScreen(Screen::Menu);
        eng::tween::DelayedCall(*this, 0.2f, [self] {
            if (!self) return;
            Show(self->imgSocial.get(), true);
            if (eng::RectTransform* back = self->rectSocialsBack.get())
                eng::tween::SizeDelta(*back, {0.0f, kDrawerHeight}, 0.2f).SetEase(Ease::OutCubic);
            Fade(self->cgSocials, 0.0f, kPanelFade, [self] {
                if (self) ActivateAll({&self->btnFB, &self->btnTW, &self->btnINST}, false);
            });
        });
        return;
    }
    // The button's own icon gives way while the drawer is open and returns when closing begins.
    Show(imgSocial.get(), false);
    if (eng::RectTransform* back = rectSocialsBack.get())
        eng::tween::SizeDelta(*back, {kSocialsWidth, kDrawerHeight}, 0.2f).SetEase(Ease::OutCubic);
    ActivateAll({&btnFB, &btnTW, &btnINST}, true);
    Fade(cgSocials, 1.0f, kPanelFade);
    OnScreenChange.Raise("socials");
}

void UI_Controller::Load_AudioVibro() {
    // The sound state comes from the audio manager, so this touches just the icon.
    if (const Audio_Manager* audio = Audio_Manager::instance)
        if (eng::Image* icon = imgAudio.get()) icon->SetSprite(audio->Is_Muted() ? spAudioDisabled : spAudioEnabled);
    Vibro_Controller* vibro = Vibro_Controller::instance;
    if (!vibro) return;
    eng::Image* icon = imgVibro.get();
    // A missing key reads as 0 and leaves vibration off. Unlike SwitchVibro, loading an enabled
    // setting gives no test vibration.
    if (SavedState::Store().GetInt(SavedState::kSettingsVibro, 0) == 1) {
        vibro->Vibrate_ON();
        if (icon) icon->SetSprite(spVibroEnabled);
    } else {
        vibro->Vibrate_OFF();
        if (icon) icon->SetSprite(spVibroDisabled);
    }
}

void UI_Controller::ShowArrows() {
    eng::PanelGroup* arrows = cgArrows.get();
    if (!arrows) return;
    // Input is enabled on any level, but the fade-in happens on level 1 alone; elsewhere the
    // arrows take touches without being faded into view.
    arrows->SetBlocksInput(true);
    if (GameManager::instance && GameManager::instance->level == 1) Fade(cgArrows, 1.0f, kPanelFade);
}

void UI_Controller::HideArrows() {
    eng::PanelGroup* arrows = cgArrows.get();
    if (!arrows) return;
    // Input stops at once, not at the end of the fade, so a late touch cannot steer the hand.
    arrows->SetBlocksInput(false);
    Fade(cgArrows, 0.0f, kPanelFade);
}

void UI_Controller::ShowTutor() {
    eng::PanelGroup* tutor = cgTutor.get();
    if (!tutor) return;
    OnScreenChange.Raise("tutorial");
    eng::tween::Fade(*tutor, 1.0f, 0.5f).SetEase(Ease::OutCubic);
    if (eng::GameObject* hand = tutor->gameObject().FindChild(names::ui::kTutorHand)) {
        if (eng::RectTransform* r = hand->GetComponent<eng::RectTransform>())
            r->SetAnchoredPosition({r->anchoredPosition().x, -550.0f});
        TutorStroke(0.0f);
    }
    // Up, down, up, down, up: one stroke every 0.8 s after the first.
    const float strokes[][2] = {{0.8f, -550.0f}, {1.6f, 0.0f}, {2.4f, -550.0f}, {3.2f, 0.0f}};
    // The strokes alternate between -550 and 0. The last begins at 3.2 s and takes 0.35 s, so it
    // is over well before the panel starts to fade at 5 s.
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
    // The trail is given a length for the stroke and set back to 0 on arrival, so the hand draws a
    // line just while it moves.
    if (trail) trail->SetTime(0.3f);
    if (eng::PanelGroup* g = hand->GetComponent<eng::PanelGroup>()) {
        eng::tween::Fade(*g, 1.0f, 0.2f).SetEase(Ease::OutCubic);
        // Fading out starts at 0.25 s, after the 0.2 s fade-in has ended, so the two tweens do not
        // pull the alpha against each other. The hand is gone at 0.45 s, shortly after the move
        // ends at 0.35 s.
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

namespace {
// Slides a pop-up in (x 0, opaque) or out (x 1100, transparent) over 0.2 s; `done` when the fade completes.
void SlidePopUp(const eng::Handle<eng::PanelGroup>& group, bool in, std::function<void()> done = {}) {
    eng::PanelGroup* g = group.get();
    if (!g) return;
    // Fade and slide last equally long, so the completion callback also marks the end of the
    // movement.
    auto fade = eng::tween::Fade(*g, in ? 1.0f : 0.0f, kPopUpSlide).SetEase(Ease::OutExpo);
    if (done) fade.OnComplete(std::move(done));
    if (eng::RectTransform* r = g->GetComponent<eng::RectTransform>())
        eng::tween::AnchorPosX(*r, in ? 0.0f : kPopUpOut, kPopUpSlide).SetEase(Ease::OutExpo);
}
}  // namespace

void UI_Controller::ShowZoneClose(bool shown) {
    eng::Button* close = btnCloseZonePopUp.get();
    if (!close) return;
    if (eng::PanelGroup* g = close->GetComponent<eng::PanelGroup>()) {
        // Changes at once in both directions, so the button can be pressed from the start of its
        // fade-in and no longer once closing begins.
        g->SetInteractable(shown);
        eng::tween::Fade(*g, shown ? 1.0f : 0.0f, kPopUpSlide).SetEase(Ease::OutExpo);
    }
}

void UI_Controller::OpenPopUp(const eng::Handle<eng::PanelGroup>& group, Screen screen) {
    ShowCanvas(canvasPopUps, true);
    // The group is used without a check, so callers must have made sure it exists, as ShowSkins
    // and ShowCollections do.
    group->SetBlocksInput(true);
    SlidePopUp(group, true);
    ShowZoneClose(true);
    SetScreen(screen);
}

void UI_Controller::ClosePopUp(const eng::Handle<eng::PanelGroup>& group) {
    const eng::Handle<UI_Controller> self = this;
    // Input is released immediately, while the canvas stays until the slide is finished. The
    // screen is not changed here; the close command in BtnClick does that.
    group->SetBlocksInput(false);
    SlidePopUp(group, false, [self] {
        if (self) ShowCanvas(self->canvasPopUps, false);
    });
    ShowZoneClose(false);
}

void UI_Controller::ShowSkins() {
    // Full opacity means already open. During a fade the value lies below 1, so a call then
    // refreshes the cells and slides the pop-up in again.
    if (!cgSkins || cgSkins->alpha() == 1.0f) return;
    // Outlines are cleared first because UpdateSkins adds the outline of the current skin but does
    // not remove an old one.
    DeselectSkinsAll();
    UpdateSkins();
    // Opening the pop-up counts as having seen the news, so the menu badge goes; the dots on the
    // single cells stay until their skins are chosen.
    SetNotifySkins(false);
    OpenPopUp(cgSkins, Screen::Skins);
}

void UI_Controller::HideSkins() {
    // At opacity 0 it is already closed, and returning here keeps the shared canvas and close
    // button undisturbed.
    if (!cgSkins || cgSkins->alpha() == 0.0f) return;
    ClosePopUp(cgSkins);
}

void UI_Controller::UpdateSkins() {
    const SkinManager* sm = SkinManager::instance;
    if (!sm) return;
    for (const auto& h : uiSkins) {
        UISkin* cell = h.get();
        if (!cell) continue;
        const std::shared_ptr<Skin> s = sm->Get_Skin(cell->ID);
        if (!s) continue;
        // The caption names the level to complete, one before the level at which the skin unlocks:
        // levelToUnlock 5 shows "4 LVL".
        cell->Set_Data(s->spIcon, s->spSilhouette, s->levelToUnlock - 1);
        cell->Update_State(s->Is_Locked());
        // Compares the shared pointers, so the current skin must be the same object the manager
        // returns for this ID.
        if (s == sm->skinCurrent) cell->Enable_Selection();
    }
}

void UI_Controller::DeselectSkinsAll() {
    for (const auto& h : uiSkins)
        if (h) h->Disable_Selection();
}

void UI_Controller::SelectSkin(UISkin& uiSkin) {
    SkinManager* sm = SkinManager::instance;
    if (!sm) return;
    const std::shared_ptr<Skin> s = sm->Get_Skin(uiSkin.ID);
    // Unknown, current and locked skins are ignored, and the cell's notification dot then stays as
    // it is.
    if (!s || s == sm->skinCurrent || s->Is_Locked()) return;
    sm->Set_currentSkin(s->ID, true);
    // Outlines are cleared on all cells before this one is marked, so a single cell ends up
    // selected.
    DeselectSkinsAll();
    uiSkin.Remove_Notify();
    uiSkin.Enable_Selection();
}

void UI_Controller::ShowCollections() {
    if (!cgCollections || cgCollections->alpha() == 1.0f) return;
    if (const QuestManager* qm = QuestManager::instance)
        for (const auto& h : uiCollItems) {
            UICollectItem* cell = h.get();
            if (!cell) continue;
            if (const std::shared_ptr<Quest> q = qm->GetQuest(cell->ID)) {
                cell->Set_Data(q->spIcon, q->spSilhouette);
                // A cell whose ID matches no quest skips both calls and keeps the look it had.
                cell->Update_State(q->IsLocked());
            }
        }
    SetNotifyCollect(false);
    OpenPopUp(cgCollections, Screen::Collections);
}

void UI_Controller::HideCollections() {
    // Needed because the close command calls this even when the skins pop-up is the one that was
    // open.
    if (!cgCollections || cgCollections->alpha() == 0.0f) return;
    ClosePopUp(cgCollections);
}

UISkin* UI_Controller::GetUISkin(const std::string& _ID) const {
    for (const auto& h : uiSkins)
        if (h && h->ID == _ID) return h.get();
    return nullptr;
}

void UI_Controller::SetNotifySkins(bool b) {
    // Stored together with the display so that Awake can restore the badge at the next launch.
    SavedState::Store().SetInt(SavedState::kNotifySkins, b ? 1 : 0);
    Activate(goNotifySkin, b);
}

void UI_Controller::SetNotifyCollect(bool b) {
    SavedState::Store().SetInt(SavedState::kNotifyCollect, b ? 1 : 0);
    Activate(goNotifyCollect, b);
}

void UI_Controller::UpTouch() {
    // Up is a step of +1 and down, below, one of -1. Without a player the touch is ignored.
    if (Player* p = Player::instance) p->MoveHand(1, false);
}

void UI_Controller::DownTouch() {
    if (Player* p = Player::instance) p->MoveHand(-1, false);
}

}  // namespace game
