#pragma once
// UI_Controller: the screens and the in-run display. Every press of a command button goes through
// BtnClick; the transitions between the menu, the run and the result screens set the panels they
// need (the screen in front is what the panels show; `screen` mirrors it for readers); the in-run
// display follows the run controller's events.
//
// Start-up: creation (Awake) binds the thirteen command buttons and subscribes to the run
// controller, the active quest and the ad service, so GameManager, QuestManager (with its active
// quest) and Monetization_System must be created before it, and every authored field below must be
// set before it wakes (add it to an inactive object, author, activate). The first frame (Start)
// sets the first level up under the menu; GameManager::Start must have run by then (create
// GameManager first).
//
// Authored panels may be missing (a scene without an interface, the tests of other subsystems):
// every operation then leaves out what it would do to them.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Math.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "engine/tween/DelayedCall.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/progression/Quest.h"
#include "game/ui/UISkin.h"

namespace game {

// What to do when the quest-reward pop-up closes (no arguments, no result).
using RewardDel = std::function<void()>;
// The screen now in front, by name.
using ScreenDel = eng::Event<const std::string&>;

class UI_Controller : public eng::Component {
public:
    static inline UI_Controller* instance = nullptr;

    // The screen in front.
    enum class Screen { Menu, Game, Finish, Fail, SecondChance, QuestReward, Skins, Collections };
    // "menu", "game", "finish", "fail", "secondChance", "questReward", "skins", "collections".
    static const char* ScreenName(Screen s);

    // The praise words of the finish screen, one picked at random each time it shows.
    static constexpr const char* kPraiseWords[] = {"FANTASTIC", "GOOD", "NICE"};

    // ---- authored: the main canvas (menu and result screens) ----
    eng::Handle<eng::Image> imgFadeScreen;  // full-screen flash; takes no touches
    eng::Handle<eng::Canvas> canvasMain;
    eng::Handle<eng::PanelGroup> cgButtons;  // start, replay and next, and the side buttons
    eng::Handle<eng::PanelGroup> cgSettings;  // the settings drawer's contents: open while above 0.5
    eng::Handle<eng::PanelGroup> cgSocials;   // the socials drawer's contents: open while above 0.5
    eng::Handle<eng::PanelGroup> cgFail;
    eng::Handle<eng::PanelGroup> cgFinish;
    eng::Handle<eng::PanelGroup> cgTutor;       // the swipe tutorial; a child "hand" with a rectangle
    eng::Handle<eng::PanelGroup> cgQuestPopup;  // the quest pop-up of the menu
    eng::Handle<eng::Button> btnStart;          // "start"
    eng::Handle<eng::Button> btnReplay;         // "replay"; its first child pulses on the fail screen
    eng::Handle<eng::Button> btnNext;           // "next"; its first child pulses on the finish screen
    eng::Handle<eng::Button> btnVibro;          // "vibro", in the settings drawer
    eng::Handle<eng::Button> btnAudio;          // "audio", the sound switch beside it
    eng::Handle<eng::Button> btnPrivacy;        // the privacy policy, in the settings drawer (bound by the scene)
    eng::Handle<eng::Button> btnSettings;       // "settings" (side button)
    eng::Handle<eng::Button> btnSocials;        // "socials" (side button)
    eng::Handle<eng::Button> btnSkins;          // "skins" (side button)
    eng::Handle<eng::Button> btnCollections;    // "collect" (side button)
    // The three social-network buttons of the socials drawer (bound by the scene).
    eng::Handle<eng::Button> btnFB;
    eng::Handle<eng::Button> btnTW;
    eng::Handle<eng::Button> btnINST;
    eng::Handle<eng::RectTransform> rectQuestPopup;  // slid to x 0 (in) or 600 (out)
    eng::Handle<eng::RectTransform> rectSettingsBack;  // the drawer's back: width 435 open, 0 closed
    eng::Handle<eng::RectTransform> rectSocialsBack;   // width 545 open, 0 closed
    // The quest pop-up's slots, one per required item; children "icon", "count" and "check".
    std::vector<eng::Handle<eng::RectTransform>> rectQuestPopupItems;
    eng::Handle<eng::GameObject> goNotifySkin;     // the dot on the skins button
    eng::Handle<eng::GameObject> goNotifyCollect;  // the dot on the collections button
    eng::Handle<eng::Image> imgVibro;
    eng::Handle<eng::Image> imgSocial;  // the socials button's icon, hidden while its drawer is open
    eng::SpritePtr spVibroEnabled;
    eng::SpritePtr spVibroDisabled;
    eng::Handle<eng::Image> imgAudio;
    eng::SpritePtr spAudioEnabled;
    eng::SpritePtr spAudioDisabled;

    // ---- authored: the in-run canvas ----
    eng::Handle<eng::Canvas> canvasInGame;  // held for the scene
    eng::Handle<eng::PanelGroup> cgProgress;
    eng::Handle<eng::PanelGroup> cgLife;
    eng::Handle<eng::PanelGroup> cgMoney;
    eng::Handle<eng::PanelGroup> cgQuestBar;
    eng::Handle<eng::PanelGroup> cgArrows;  // the up and down touch arrows
    eng::Handle<eng::PanelGroup> cgSecondChance;
    eng::Handle<eng::Button> btnSecondChance;  // "secondChance"
    eng::Handle<eng::Button> btnSkip;          // "skip"
    // The progress bar's fill: width progress x 2600 (2800 at a finish), height 60, in its own
    // units (the scene scales and clips the bar to fit).
    eng::Handle<eng::RectTransform> rectProgress;
    // One image per life, at least as many as the most lives of any level; each sits at anchored
    // position (0, 0) of its own slot, and the first ones are lost first.
    std::vector<eng::Handle<eng::Image>> imgLivesArray;
    eng::Handle<eng::Image> imgTimer;  // the second-chance timer, drawn by its fill amount
    // The quest bar's slots; by child index 0 a background image, 1 an icon, 2 a count, 3 a check.
    std::vector<eng::Handle<eng::RectTransform>> rectQuestBarItems;
    eng::Rgba colorQuestBarItem = eng::Rgba::White();  // a slot's flash as an item is counted
    eng::Rgba colorMoneyMax = eng::Rgba::White();
    eng::Rgba colorMoneyCurrent = eng::Rgba::White();
    eng::Rgba colorMoneyLess_Fail = eng::Rgba::White();
    eng::Rgba colorMoneyMore_Fail = eng::Rgba::White();
    eng::Handle<eng::Text> txtMoneyMax;      // "/" and the budget
    eng::Handle<eng::Text> txtMoneyCurrent;  // the money spent
    eng::Handle<eng::Text> txtMoneyCurrent_Fail;
    eng::Handle<eng::Text> txtMoneyMax_Fail;
    eng::Handle<eng::Text> txtMoneyFinish;
    eng::Handle<eng::Text> txtFinishWord;
    eng::Handle<eng::Text> txtLevel;

    // ---- authored: the pop-up canvas ----
    eng::Handle<eng::Canvas> canvasPopUps;
    eng::Handle<eng::PanelGroup> cgSkins;        // a child "items" whose children carry UISkin
    eng::Handle<eng::PanelGroup> cgCollections;  // a child "items" whose children carry UICollectItem
    eng::Handle<eng::PanelGroup> cgQuestReward;
    eng::Handle<eng::Button> btnCloseZonePopUp;  // "closeZonePP"
    eng::Handle<eng::Button> btnCloseReward;     // "closeReward"; grows in 5 s after the reward shows
    // Where the 3D reward item is shown (in front of the main camera); no children of its own.
    eng::Handle<eng::Transform> pivot3D;
    eng::Handle<eng::ParticleSystem> psAura;
    eng::Handle<eng::ParticleSystem> psIdle;
    eng::Handle<eng::ClipPlayer> animReward;  // clips "QuestRewardAnim" and "QuestRewardAnim2"
    // ---- built at creation ----
    std::vector<eng::Handle<UISkin>> uiSkins;           // the skins pop-up's cells, in child order
    std::vector<eng::Handle<UICollectItem>> uiCollItems;  // the collections pop-up's cells
    std::vector<eng::Handle<eng::Text>> txtQuestBarItemCount;
    std::vector<eng::Handle<eng::Image>> imgQuestBarItemIcon;
    std::vector<eng::Handle<eng::Image>> imgQuestBarItemCheck;
    std::vector<eng::Handle<eng::Image>> imgQuestBarItemBack;
    std::vector<eng::Handle<eng::Text>> txtQuestPopupItemCount;
    std::vector<eng::Handle<eng::Image>> imgQuestPopupItemIcon;
    std::vector<eng::Handle<eng::Image>> imgQuestPopupItemCheck;
    // Where collected quest items fly while no quest bar is authored (a scene without screens).
    eng::Handle<eng::Transform> trQuestBar;

    RewardDel RewardComplete;

    // Raised with ScreenName(screen) each time a screen is brought to the front (after its panels
    // are set), also when the same screen is shown again (the second-chance offer after a video
    // closed without its reward). Not raised for the menu the game launches into.
    ScreenDel OnScreenChange;
    // Raised with "settings" or "socials" and whether the drawer is now opening (true) or closing.
    eng::Event<const std::string&, bool> OnDrawer;

    // The screen in front.
    Screen screen = Screen::Menu;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The command dispatcher: every command button's press comes here with its fixed command. Exact,
    // case-sensitive commands; any other text does nothing.
    void BtnClick(const std::string& str);

    // Where the command button with that command is, as a finger would find it: the centre of its
    // rectangle in screen pixels (y upwards), when it is shown, can be seen (the panel groups above
    // it are not faded out entirely), is pressable now and is not covered by another touch target
    // at that point. Nothing otherwise, and for a command no button has.
    // Besides the thirteen commands, the buttons the scene binds are found by these names: "up" and
    // "down" (the touch arrows), "privacy", "facebook", "twitter", "instagram", "level" (the debug
    // level field) and "skin:" followed by a skin cell's ID.
    std::optional<eng::Vec2> CommandButtonScreenPosition(const std::string& command) const;

    // ---- screens ----
    // MainToGame (start) and Next (next) start a run. Their buttons still take presses for the
    // 0.3 s in which the main buttons fade out: a press while a run is already in play (the run
    // controller is ready) does nothing, so a double tap starts one run, not two.
    void MainToGame();
    void GameToFinish();
    // The second-chance offer when progress is at least 0.5 and no continue was used; else the fail screen.
    void GameToFail();
    void Next();
    void Replay();
    void Continue();
    void FadeScreen();
    void ShowButtons(bool _left);
    void HideButtons();
    void ShowQuestPopUp();
    void HideQuestPopUp();

    // ---- result screens ----
    void ShowFinish();
    void HideFinish();
    void ShowFail();
    void HideFail();
    // The offer with its 4 s timer; when the timer runs out: HideSecondChance, then ShowFail.
    void ShowSecondChance();
    // Stops the timer (its end then shows nothing) and hides the offer.
    void HideSecondChance();
    // The quest-reward pop-up: the reward item pops up and spins 1.8 s in, the close button grows
    // in after 5 s.
    void ShowQuestReward();
    // Closes the pop-up and calls RewardComplete at once (without waiting for the fade).
    void HideQuestReward();

    // ---- in-run display ----
    void UpdateProgress(float _percent);
    void FillProgress();
    void ShowProgress();
    void HideProgress();
    void UpdateMoney(int _money);
    void ShowMoney();
    void HideMoney();
    void UpdateLevel(int _level);
    // The lives pop-up: the lives held before this loss, one of them flying off. A report with no
    // life left (_life 0) has nothing to send off: the pop-up is faded out instead.
    void UpdateLifePP(int _life, int _lifeMax);
    // The arrows take touches (and, on level 1, fade in); HideArrows stops that and fades them out.
    void ShowArrows();
    void HideArrows();
    // The touch arrows (and the arrow keys): the hand one shelf height up or down.
    void UpTouch();
    void DownTouch();
    void HideLifePopUp();
    void InitQuest();
    void QuestBarUpdate(const CollectItem& item, bool complete);
    // Quest bar slot _i done: its count and icon give way to the check; the slot keeps its place.
    void QuestBarComplete(int _i);
    // The world point a collected quest item flies to.
    eng::Vec3 GetQuestBarWorldPos(const eng::SpritePtr& _sprite) const;
    void ShowQuestBar();
    void HideQuestBar();

    // ---- settings, socials and tutorial ----
    // Open a drawer at once, or close it 0.2 s after the press.
    void SwitchSettings();
    void SwitchSocials();
    void SwitchVibro();
    // Sound on or off (Audio_Manager::Mute, which stores "Settings.audio") and its icon. Switched
    // on, the button's own click is heard: the click plays after the switch.
    void SwitchAudio();
    // The vibration setting and both icons from the stored settings (once at start; no vibration,
    // nothing stored).
    void Load_AudioVibro();
    // The swipe tutorial over the first runs of level 1 (cgTutor and its "hand"), 5.5 s long.
    void ShowTutor();

    // ---- skins and collections ----
    void ShowSkins();
    void HideSkins();
    void UpdateSkins();
    void DeselectSkinsAll();
    // A press on a skin cell: an unlocked skin that is not the current one becomes the current one.
    void SelectSkin(UISkin& uiSkin);
    UISkin* GetUISkin(const std::string& _ID) const;
    void SetNotifySkins(bool b);
    void ShowCollections();
    void HideCollections();
    void SetNotifyCollect(bool b);

private:
    // A run is in play: start and next have nothing to start.
    static bool RunInPlay();
    void SetScreen(Screen s);
    // With every quest completed, the quest pop-up and the quest bar are taken out of the scene.
    void DropQuestDisplaysWhenAllDone();
    void HideMainCanvasLater();
    // "next" and "replay": the track torn down and the stored level set up again (and started).
    void SetUpAgain(bool start);
    // Their common end: the in-run display back behind the flash, the interstitial pacing check, and
    // the screen `s` in front.
    void ShowSetUpAgain(Screen s);
    void TutorStroke(float y);
    // The shared close button of the skins and collections pop-ups shows while either is open.
    void ShowZoneClose(bool shown);
    // The skins and collections pop-ups open and close alike: the pop-up canvas, input, slide, close zone.
    void OpenPopUp(const eng::Handle<eng::PanelGroup>& group, Screen screen);
    void ClosePopUp(const eng::Handle<eng::PanelGroup>& group);
    void BuildCells();
    void BuildQuestSlots();
    const eng::Selectable* FindPressable(const std::string& name) const;
    // The first quest bar slot showing that icon, or -1.
    int QuestBarSlotOf(const eng::SpritePtr& icon) const;

    // The offer's timeouts while no timer image is authored (the image's fill tween is the timer
    // otherwise).
    std::vector<eng::DelayedCallHandle> secondChanceTimeouts_;
};

}  // namespace game
