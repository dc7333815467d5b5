#include "content/GameUiBuilder.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/physics/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectViewport.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiShapes.h"
#include "game/contract/SceneNames.h"
#include "content/UiIcons.h"
#include "content/UiKit.h"
#include "content/MenuPanels.h"
#include "game/ui/UI_Controller.h"

namespace content {

namespace {

using namespace content::ui;

// The progress bar is laid out in the controller's units (2600 full, 2800 at a finish, 60 high)
// and drawn at this scale.
constexpr float kProgressScale = 0.32f;

// A result button whose first child is the face that pulses (scale 1.8 to 2.1): the button's own
// rectangle is an invisible touch area of the full size, the face is laid out at a 1/1.95 of it.
eng::Button& PulseButton(GameObject& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size, const char* caption,
                         const Rgba& face, const eng::SpritePtr& icon) {
    GameObject& go = Element(parent, name, anchor, position, size);
    go.AddComponent<eng::HitZone>();
    auto& button = go.AddComponent<eng::Button>();
    button.SetShortcut(eng::ButtonShortcut::Submit);
    const Vec2 faceSize = size / 1.95f;
    GameObject& pulse = Element(go, "pulse", kCentre, {0.0f, 0.0f}, faceSize);
    pulse.transform().SetLocalScale(eng::Vec3(1.8f));
    eng::Image& img = Rounded(pulse, face, faceSize.y * 0.5f);
    img.SetRaycastTarget(false);  // the touch area is the button's own, whatever the pulse's size
    button.SetTargetGraphic(&img);
    IconCaption(pulse, faceSize, caption, faceSize.y * 0.46f, icon, Rgba::White());
    return button;
}

eng::Canvas& MakeCanvas(eng::Scene& scene, GameObject& holder, const char* name, int order) {
    GameObject& go = scene.CreateObject(name, &holder);
    auto& canvas = go.AddComponent<eng::Canvas>();
    canvas.SetReferenceResolution(eng::Canvas::kDefaultReference);
    // The whole portrait layout on any screen: a wide window shows it whole, with the side buttons
    // at its edges; a tall or narrow phone keeps the full width.
    canvas.SetExpands(true);
    canvas.SetSortOrder(order);
    return canvas;
}

// ---- the in-run canvas ----------------------------------------------------------------------------

void BuildInGame(GameObject& root, game::UI_Controller& ui, const GameUiOptions& options) {
    // Level caption.
    GameObject& level = Element(root, "level", kTop, {0.0f, -100.0f}, {440.0f, 96.0f});
    Rounded(level, kShade, 48.0f).SetRaycastTarget(false);
    ui.txtLevel = &Label(level, "txtLevel", kCentre, {0.0f, 0.0f}, {440.0f, 96.0f}, "LEVEL 1", 56.0f, Rgba::White());

    // Progress bar: a track exactly as wide as the finished bar, the fill growing from its left edge.
    GameObject& progress = Element(root, "progress", kTop, {0.0f, -188.0f}, {2800.0f, 60.0f});
    progress.transform().SetLocalScale({kProgressScale, kProgressScale, 1.0f});
    ui.cgProgress = &Group(progress, 1.0f, false);
    GameObject& frame = Element(progress, "frame", kCentre, {0.0f, 0.0f}, {2860.0f, 120.0f});
    Rounded(frame, kShade, 60.0f);
    GameObject& track = Element(progress, "track", kCentre, {0.0f, 0.0f}, {2800.0f, 60.0f});
    Rounded(track, Rgba(1.0f, 1.0f, 1.0f, 0.35f), 30.0f);
    GameObject& fill = Element(progress, "fill", {0.0f, 0.5f}, {0.0f, 0.0f}, {0.0f, 60.0f}, {0.0f, 0.5f});
    Rounded(fill, kGold, 30.0f);
    ui.rectProgress = fill.GetComponent<eng::RectTransform>();

    // Money spent of the budget: "350" and "/1200", side by side, meeting at the middle.
    GameObject& money = Element(root, "money", kTop, {0.0f, -282.0f}, {560.0f, 100.0f});
    ui.cgMoney = &Group(money, 1.0f, false);
    Rounded(money, kShade, 50.0f);
    ui.txtMoneyCurrent = &Label(money, "txtMoneyCurrent", kCentre, {-4.0f, 0.0f}, {270.0f, 100.0f}, "0", 64.0f,
                                Rgba::White(), eng::TextAlignment::Right, {1.0f, 0.5f});
    ui.txtMoneyMax = &Label(money, "txtMoneyMax", kCentre, {4.0f, 0.0f}, {270.0f, 100.0f}, "/0", 64.0f,
                            Rgba::Hex(0xd9d7e4), eng::TextAlignment::Left, {0.0f, 0.5f});
    ui.colorMoneyCurrent = Rgba::White();
    ui.colorMoneyMax = Rgba::Hex(0x7cf29a);

    // Lives pop-up: one slot per life image, centred; each heart sits at (0, 0) of its slot.
    const int lives = std::max(1, options.lifeImages);
    constexpr float kSlot = 104.0f;
    GameObject& life = Element(root, "lives", kTop, {0.0f, -560.0f}, {kSlot * static_cast<float>(lives) + 40.0f, 110.0f});
    ui.cgLife = &Group(life, 0.0f, false);
    Rounded(life, kShade, 55.0f);
    ui.imgLivesArray.clear();
    for (int i = 0; i < lives; ++i) {
        const float x = (static_cast<float>(i) - static_cast<float>(lives - 1) * 0.5f) * kSlot;
        GameObject& slot = Element(life, "slot", kCentre, {x, 0.0f}, {kSlot, 100.0f});
        auto& heart = Element(slot, "life", kCentre, {0.0f, 0.0f}, {80.0f, 80.0f}).AddComponent<eng::Image>();
        heart.SetSprite(icons::Heart());
        heart.SetColor(kRed);
        ui.imgLivesArray.push_back(&heart);
    }

    // Quest bar: the items the quest still wants, under the money; each slot by child index a white
    // back (flashed as an item is counted), the icon, the count, the check.
    const int questSlots = std::max(1, options.questSlots);
    constexpr float kBarSlot = 128.0f, kBarGap = 16.0f;
    GameObject& bar = Element(root, "questBar", kTop, {0.0f, -410.0f},
                              {kBarSlot * static_cast<float>(questSlots) + kBarGap * static_cast<float>(questSlots - 1), kBarSlot});
    ui.cgQuestBar = &Group(bar, 0.0f, false);
    ui.colorQuestBarItem = kGold;
    ui.rectQuestBarItems.clear();
    for (int i = 0; i < questSlots; ++i) {
        const float x = (static_cast<float>(i) - static_cast<float>(questSlots - 1) * 0.5f) * (kBarSlot + kBarGap);
        GameObject& slot = Element(bar, "slot", kCentre, {x, 0.0f}, {kBarSlot, kBarSlot});
        Rounded(Stretched(slot, "back"), Rgba::White(), 32.0f).SetRaycastTarget(false);
        Element(slot, "icon", kCentre, {0.0f, 8.0f}, {92.0f, 92.0f}).AddComponent<eng::Image>().SetRaycastTarget(false);
        Label(slot, "count", kBottomRight, {-10.0f, 4.0f}, {80.0f, 44.0f}, "1", 38.0f, kInk, eng::TextAlignment::Right,
              {1.0f, 0.0f});
        GameObject& check = Element(slot, "check", kCentre, {0.0f, 0.0f}, {84.0f, 84.0f});
        Picture(check, icons::CheckBadge(), kGreen);
        slot.SetActive(false);
        ui.rectQuestBarItems.emplace_back(slot.GetComponent<eng::RectTransform>());
    }

    // Second-chance offer over the stopped run (and under its backdrop, the HUD above).
    GameObject& offer = Stretched(root, "secondChance");
    ui.cgSecondChance = &Group(offer, 0.0f, true);
    Stretched(offer, "backdrop").AddComponent<eng::Image>().SetColor(Rgba(0.0f, 0.0f, 0.0f, 0.55f));
    GameObject& card = Element(offer, "card", kCentre, {0.0f, -60.0f}, {860.0f, 1080.0f});  // under the quest bar
    Rounded(card, kCard, 56.0f);
    Label(card, "title", kTop, {0.0f, -110.0f}, {800.0f, 100.0f}, "SECOND CHANCE", 76.0f, kInk);
    Label(card, "hint", kTop, {0.0f, -200.0f}, {800.0f, 60.0f}, "WATCH A VIDEO TO GO ON", 40.0f, kGrey);
    GameObject& ring = Element(card, "timer", kCentre, {0.0f, 90.0f}, {380.0f, 380.0f});
    auto& ringBack = ring.AddComponent<eng::Image>();
    ringBack.SetSprite(icons::Ring());
    ringBack.SetColor(kRingBack);
    auto& timer = Element(ring, "fill", kCentre, {0.0f, 0.0f}, {380.0f, 380.0f}).AddComponent<eng::Image>();
    timer.SetSprite(icons::Ring());
    timer.SetColor(kGreen);
    timer.SetFilled(eng::FillMethod::Radial360, eng::FillOrigin::Top, 0.0f);
    ui.imgTimer = &timer;
    auto& bonus = Element(ring, "life", kCentre, {0.0f, 0.0f}, {150.0f, 150.0f}).AddComponent<eng::Image>();
    bonus.SetSprite(icons::Heart());
    bonus.SetColor(kRed);
    ui.btnSecondChance = &FaceButton(card, "btnSecondChance", kCentre, {0.0f, -250.0f}, {620.0f, 170.0f}, "CONTINUE", 66.0f,
                                     kGreen, eng::ButtonShortcut::Submit, icons::Play());
    GameObject& skip = Element(card, "btnSkip", kCentre, {0.0f, -420.0f}, {320.0f, 110.0f});
    skip.AddComponent<eng::HitZone>();
    ui.btnSkip = &skip.AddComponent<eng::Button>();
    ui.btnSkip->SetShortcut(eng::ButtonShortcut::Cancel);
    auto& skipLabel = Label(skip, "label", kCentre, {0.0f, 0.0f}, {320.0f, 110.0f}, "SKIP", 50.0f, kGrey);
    ui.btnSkip->SetTargetGraphic(&skipLabel);
    offer.SetActive(false);

    // The touch arrows at the right edge: they take touches during a run and show on level 1.
    GameObject& arrows = Stretched(root, "arrows");
    ui.cgArrows = &Group(arrows, 0.0f, false);
    for (const bool up : {true, false}) {
        eng::Button& b = RoundIconButton(arrows, up ? "btnUp" : "btnDown", kBottomRight, {-124.0f, up ? 660.0f : 460.0f},
                                         164.0f, kShade, up ? icons::ArrowUp() : icons::ArrowDown());
        b.OnPress.Subscribe(b, [up] {
            if (game::UI_Controller* c = game::UI_Controller::instance) up ? c->UpTouch() : c->DownTouch();
        });
    }

    // The swipe tutorial: a hand that strokes up and down over the lower half, with a streak along
    // its way; it takes no touches.
    GameObject& tutor = Stretched(root, "tutor");
    ui.cgTutor = &Group(tutor, 0.0f, false);
    GameObject& caption = Element(tutor, "caption", kCentre, {0.0f, 230.0f}, {760.0f, 96.0f});  // under the lives
    Rounded(caption, kShade, 48.0f).SetRaycastTarget(false);  // readable over a bright shop
    Label(caption, "label", kCentre, {0.0f, 0.0f}, {760.0f, 96.0f}, "SWIPE TO CHANGE SHELF", 48.0f, Rgba::White());
    GameObject& hand = Element(tutor, "hand", kCentre, {120.0f, 0.0f}, {220.0f, 220.0f});
    Group(hand, 0.0f, false);
    GameObject& trail = Element(hand, "trail", kCentre, {-20.0f, 0.0f}, {44.0f, 420.0f});
    Rounded(trail, Rgba(1.0f, 1.0f, 1.0f, 0.45f), 22.0f).SetRaycastTarget(false);
    Picture(Element(hand, "shadow", kCentre, {8.0f, -8.0f}, {220.0f, 220.0f}), icons::Pointer(), Rgba::Hex(0x1d1d2c, 0.35f));
    Picture(Element(hand, "picture", kCentre, {0.0f, 0.0f}, {220.0f, 220.0f}), icons::Pointer(), Rgba::White());

    // The flash over everything; it never stands between a finger and a button.
    auto& flash = Stretched(root, "imgFadeScreen").AddComponent<eng::Image>();
    flash.SetColor(Rgba(1.0f, 1.0f, 1.0f, 0.0f));
    flash.SetRaycastTarget(false);
    flash.SetEnabled(false);
    ui.imgFadeScreen = &flash;
}

// ---- the main canvas ------------------------------------------------------------------------------

// A result card: panel group (transparent, taking no touches: the buttons are in the main group),
// the card, its title.
GameObject& ResultPanel(GameObject& root, const char* name, eng::Handle<eng::PanelGroup>& field) {
    GameObject& panel = Stretched(root, name);
    field = &Group(panel, 0.0f, false);
    // Under the HUD's quest bar, which stays up through the result screens.
    GameObject& card = Element(panel, "card", kCentre, {0.0f, 140.0f}, {880.0f, 640.0f});
    Rounded(card, kCard, 56.0f);
    return card;
}

void BuildMain(GameObject& root, game::UI_Controller& ui, const MenuPanelsOptions& menu) {
    // Finish: the praise word rocks and pulses at scale 1.8 to 2 (set by the controller).
    GameObject& finish = ResultPanel(root, "finish", ui.cgFinish);
    ui.txtFinishWord = &Label(finish, "txtFinishWord", kCentre, {0.0f, 150.0f}, {440.0f, 80.0f}, "NICE", 62.0f, kOrange);
    ui.txtFinishWord->transform().SetLocalScale(eng::Vec3(1.8f));
    Label(finish, "caption", kCentre, {0.0f, -10.0f}, {800.0f, 60.0f}, "LEVEL COMPLETE", 46.0f, kGrey);
    ui.txtMoneyFinish = &Label(finish, "txtMoneyFinish", kCentre, {0.0f, -150.0f}, {800.0f, 110.0f}, "0/0", 88.0f, kInk);

    // Fail: the money spent against the budget, the spent part coloured by whether it was reached.
    GameObject& fail = ResultPanel(root, "fail", ui.cgFail);
    Label(fail, "title", kCentre, {0.0f, 150.0f}, {800.0f, 110.0f}, "LEVEL FAILED", 84.0f, kRed);
    Label(fail, "caption", kCentre, {0.0f, -10.0f}, {800.0f, 60.0f}, "SPENT", 46.0f, kGrey);
    ui.txtMoneyCurrent_Fail = &Label(fail, "txtMoneyCurrent_Fail", kCentre, {-4.0f, -150.0f}, {390.0f, 110.0f}, "0", 88.0f,
                                     kRed, eng::TextAlignment::Right, {1.0f, 0.5f});
    ui.txtMoneyMax_Fail = &Label(fail, "txtMoneyMax_Fail", kCentre, {4.0f, -150.0f}, {390.0f, 110.0f}, "/0", 88.0f, kInk,
                                 eng::TextAlignment::Left, {0.0f, 0.5f});
    ui.colorMoneyLess_Fail = kRed;
    ui.colorMoneyMore_Fail = kGreen;

    // The main buttons: START on the menu, NEXT on the finish screen, REPLAY on the fail screen, all
    // on one spot; the transitions switch them.
    GameObject& buttons = Stretched(root, "buttons");
    ui.cgButtons = &Group(buttons, 1.0f, true);
    constexpr Vec2 kSpot{0.0f, 560.0f};
    constexpr Vec2 kSize{680.0f, 210.0f};
    eng::Button& start =
        FaceButton(buttons, "btnStart", kBottom, kSpot, kSize, "START", 100.0f, kOrange, eng::ButtonShortcut::Submit,
                   icons::Play());
    GameObject& hint = Element(start.gameObject(), "hint", kCentre, {0.0f, -190.0f}, {720.0f, 80.0f});
    Rounded(hint, kShade, 40.0f).SetRaycastTarget(false);
    Label(hint, "label", kCentre, {0.0f, 0.0f}, {720.0f, 80.0f}, "SWIPE UP AND DOWN", 40.0f, Rgba::White());
    ui.btnStart = &start;
    ui.btnNext = &PulseButton(buttons, "btnNext", kBottom, kSpot, kSize, "NEXT", kGreen, icons::Next());
    ui.btnReplay = &PulseButton(buttons, "btnReplay", kBottom, kSpot, kSize, "REPLAY", kOrange, icons::Replay());
    ui.btnNext->gameObject().SetActive(false);
    ui.btnReplay->gameObject().SetActive(false);
    BuildSideButtons(buttons, ui);
    BuildQuestPopup(root, ui, menu);
    BuildLevelField(root);
}

// ---- the pop-up canvas ----------------------------------------------------------------------------

// The quest reward's layout, as shares of the canvas's height so that it reads in portrait (1920
// units high) and in landscape (1080): the card at the top, the stage the 3D item turns in below it,
// the close button under the stage.
constexpr float kRewardCardAt = 0.84f;
constexpr float kRewardStageBottom = 0.27f, kRewardStageTop = 0.74f;
constexpr float kRewardCloseAt = 0.16f;

// The reward's two clips, on the pop-up: the entrance (the card pops in, then the rays open behind
// the stage as the item pops up at 1.8 s; its length is the controller's 2.167 s before the idle),
// and the idle loop (the rays turn, the title breathes).
void AddRewardClips(eng::ClipPlayer& player) {
    using eng::KeyInterpolation;
    const char* card = "card";
    const char* title = "card/title";
    const char* rays = "stage/rays";
    const char* back = "stage/raysBack";
    constexpr float kIntro = 2.167f;
    eng::ClipBuilder intro(game::names::ui::kQuestRewardClip, kIntro, false);
    intro.Scale(card, 0.0f, eng::Vec3(0.0f)).Scale(card, 0.3f, eng::Vec3(1.08f)).Scale(card, 0.45f, eng::Vec3(1.0f));
    intro.Scale(title, 0.0f, eng::Vec3(1.0f)).Scale(title, 0.45f, eng::Vec3(1.0f)).Scale(title, 0.6f, eng::Vec3(1.15f));
    intro.Scale(title, 0.8f, eng::Vec3(1.0f));
    intro.Scale(rays, 0.0f, eng::Vec3(0.0f)).Scale(rays, 1.6f, eng::Vec3(0.0f)).Scale(rays, 1.95f, eng::Vec3(1.12f));
    intro.Scale(rays, kIntro, eng::Vec3(1.0f));
    intro.Rotate(rays, 0.0f, {0.0f, 0.0f, 0.0f}, KeyInterpolation::Linear).Rotate(rays, kIntro, {0.0f, 0.0f, 30.0f});
    intro.Scale(back, 0.0f, eng::Vec3(0.0f)).Scale(back, 1.7f, eng::Vec3(0.0f)).Scale(back, 2.0f, eng::Vec3(1.08f));
    intro.Scale(back, kIntro, eng::Vec3(1.0f));
    intro.Rotate(back, 0.0f, {0.0f, 0.0f, 0.0f}, KeyInterpolation::Linear).Rotate(back, kIntro, {0.0f, 0.0f, -20.0f});
    player.AddClip(intro.Build());

    // The idle goes on from the entrance's last pose and ends where it starts (a quarter turn a key:
    // a long turn needs keys in between).
    constexpr float kLoop = 12.0f;
    eng::ClipBuilder idle(game::names::ui::kQuestRewardIdleClip, kLoop, true);
    for (int k = 0; k <= 4; ++k) {
        const float t = kLoop * static_cast<float>(k) / 4.0f;
        idle.Rotate(rays, t, {0.0f, 0.0f, 30.0f + 90.0f * static_cast<float>(k)}, KeyInterpolation::Linear);
        idle.Rotate(back, t, {0.0f, 0.0f, -20.0f - 90.0f * static_cast<float>(k)}, KeyInterpolation::Linear);
    }
    for (int k = 0; k <= 12; ++k)
        idle.Scale(title, static_cast<float>(k), eng::Vec3(k % 2 ? 1.05f : 1.0f));
    player.AddClip(idle.Build());
}

// Returns the stage: the rectangle the reward item is drawn into.
GameObject& BuildPopUps(GameObject& root, game::UI_Controller& ui, const MenuPanelsOptions& menu) {
    BuildZonePopUps(root, ui, menu);
    // The quest reward over a dimmed screen: the card, the stage with its rays (the item and its
    // sparkles are drawn in front of the whole pop-up by a camera of their own), the close button.
    // The backdrop keeps presses from reaching anything below while it is up.
    GameObject& reward = Stretched(root, "questReward");
    ui.cgQuestReward = &Group(reward, 0.0f, false);
    GameObject& backdrop = Stretched(reward, "backdrop");
    backdrop.AddComponent<eng::Image>().SetColor(Rgba(0.05f, 0.04f, 0.1f, 0.72f));
    backdrop.AddComponent<eng::HitZone>();

    GameObject& stage = Element(reward, "stage", kCentre, {0.0f, 0.0f}, {0.0f, 0.0f});
    auto* stageRect = stage.GetComponent<eng::RectTransform>();
    stageRect->SetAnchors({0.0f, kRewardStageBottom}, {1.0f, kRewardStageTop});
    stageRect->SetSizeDelta({0.0f, 0.0f});
    GameObject& back = Element(stage, "raysBack", kCentre, {0.0f, 0.0f}, {1000.0f, 1000.0f});
    Picture(back, icons::Rays(), Rgba::Hex(0xffffff, 0.10f));
    GameObject& rays = Element(stage, "rays", kCentre, {0.0f, 0.0f}, {820.0f, 820.0f});
    Picture(rays, icons::Rays(), Rgba::Hex(0xffd23f, 0.3f));

    GameObject& card = Element(reward, "card", {0.5f, kRewardCardAt}, {0.0f, 0.0f}, {860.0f, 240.0f});
    Rounded(card, kCard, 56.0f);
    Label(card, "title", kCentre, {0.0f, 40.0f}, {800.0f, 100.0f}, "QUEST COMPLETE", 76.0f, kInk);
    Label(card, "caption", kCentre, {0.0f, -62.0f}, {800.0f, 60.0f}, "YOUR REWARD", 44.0f, kGrey);

    eng::Button& close = FaceButton(reward, "btnCloseReward", {0.5f, kRewardCloseAt}, {0.0f, 0.0f}, {560.0f, 170.0f},
                                    "CLOSE", 66.0f, kGreen, eng::ButtonShortcut::SubmitAndCancel, icons::Check());
    close.transform().SetLocalScale(eng::Vec3(0.0f));
    ui.btnCloseReward = &close;

    ui.animReward = &reward.AddComponent<eng::ClipPlayer>();
    AddRewardClips(*ui.animReward);
    return stage;
}

// The camera that draws the reward item over the pop-up: a child of the main camera drawing only
// the interface's layer (which the main camera no longer draws) into the stage's rectangle, the
// pivot in front of it at the distance where a copy one unit across fills 85 % of the
// stage's height, the aura behind it and the sparkles around it.
void BuildRewardStage(eng::Scene& scene, eng::Transform& parent, GameObject& stage, game::UI_Controller& ui) {
    constexpr int kLayer = eng::Layers::kUI;
    constexpr float kFieldOfView = 30.0f;
    const float distance = 1.0f / (0.85f * 2.0f * std::tan(kFieldOfView * 0.5f * 3.14159265f / 180.0f));
    if (auto* main = parent.gameObject().GetComponent<eng::Camera>())
        main->SetCullingMask(main->cullingMask() & ~eng::Layers::Bit(kLayer));

    GameObject& go = scene.CreateObject("rewardCamera", &parent.gameObject());
    go.SetLayer(kLayer);
    auto& camera = go.AddComponent<eng::Camera>();
    camera.SetFieldOfView(kFieldOfView);
    camera.SetClipPlanes(0.1f, 10.0f);
    camera.SetClearFlags(eng::CameraClearFlags::Depth);
    camera.SetCullingMask(eng::Layers::Bit(kLayer));
    camera.SetDrawsOverInterface(true);
    go.AddComponent<eng::RectViewport>().target = stage.GetComponent<eng::RectTransform>();

    GameObject& pivot = scene.CreateObject("pivot3D", &go);
    pivot.SetLayer(kLayer);
    pivot.transform().SetLocalPosition({0.0f, 0.0f, distance});
    ui.pivot3D = &pivot.transform();

    // The aura gathers behind the item while it is about to pop up: warm motes rising.
    GameObject& aura = scene.CreateObject("psAura", &go);
    aura.SetLayer(kLayer);
    aura.transform().SetLocalPosition({0.0f, -0.1f, distance + 0.45f});
    eng::ParticleSettings a = eng::ParticleSettings::Aura(Rgba::Hex(0xffc83d));
    a.playOnAwake = false;
    a.worldSpace = false;
    a.radius = 0.42f;
    a.startSpeed = {0.15f, 0.35f};
    a.startSize = {0.08f, 0.2f};
    a.startLifetime = {0.7f, 1.2f};
    a.startColors = {Rgba::Hex(0xffc83d), Rgba::Hex(0xfff0a8), Rgba::Hex(0xff9b3d)};
    a.rateOverTime = 70.0f;
    a.maxParticles = 120;
    a.bursts = {{0.0f, 24}};
    a.seed = 14;
    ui.psAura = &aura.AddComponent<eng::ParticleSystem>(a);

    // The idle sparkle: small white glints appearing and shrinking around the item.
    GameObject& idle = scene.CreateObject("psIdle", &go);
    idle.SetLayer(kLayer);
    idle.transform().SetLocalPosition({0.0f, 0.0f, distance});
    eng::ParticleSettings i = eng::ParticleSettings::Aura(Rgba::White());
    i.playOnAwake = false;
    i.worldSpace = false;
    i.radius = 0.6f;
    i.startSpeed = {0.02f, 0.08f};
    i.startSize = {0.06f, 0.15f};
    i.startLifetime = {0.6f, 1.2f};
    i.startColors = {Rgba::White(), Rgba::Hex(0xfff3b0), Rgba::Hex(0xffd23f)};
    i.colorOverLifetimeStart = {1.0f, 1.0f, 1.0f, 1.0f};
    i.sizeOverLifetimeEnd = 0.1f;
    i.rateOverTime = 22.0f;
    i.maxParticles = 40;
    i.seed = 15;
    ui.psIdle = &idle.AddComponent<eng::ParticleSystem>(i);
}

}  // namespace

void BuildGameUi(eng::Scene& scene, game::UI_Controller& ui, const GameUiOptions& options) {
    assert(!ui.gameObject().activeInHierarchy() && "author the screen controller before it wakes");
    GameObject& holder = ui.gameObject();

    eng::Canvas& main = MakeCanvas(scene, holder, "CanvasMain", 0);
    ui.canvasMain = &main;
    MenuPanelsOptions menu;
    menu.skinIds = options.skinIds;
    menu.questIds = options.questIds;
    menu.questSlots = options.questSlots;
    BuildMain(main.gameObject(), ui, menu);

    eng::Canvas& inGame = MakeCanvas(scene, holder, "CanvasInGame", 1);
    ui.canvasInGame = &inGame;
    BuildInGame(inGame.gameObject(), ui, options);

    eng::Canvas& popUps = MakeCanvas(scene, holder, "CanvasPopUps", 2);
    ui.canvasPopUps = &popUps;
    GameObject& stage = BuildPopUps(popUps.gameObject(), ui, menu);
    popUps.SetEnabled(false);

    if (eng::Transform* camera = options.rewardPivotParent) BuildRewardStage(scene, *camera, stage, ui);
}

}  // namespace content
