#include "content/GameUiBuilder.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiShapes.h"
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
    canvas.SetMatchWidthOrHeight(0.5f);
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

    // Second-chance offer over the stopped run.
    GameObject& offer = Stretched(root, "secondChance");
    ui.cgSecondChance = &Group(offer, 0.0f, true);
    Stretched(offer, "backdrop").AddComponent<eng::Image>().SetColor(Rgba(0.0f, 0.0f, 0.0f, 0.55f));
    GameObject& card = Element(offer, "card", kCentre, {0.0f, 40.0f}, {860.0f, 1080.0f});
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
    Label(tutor, "caption", kCentre, {0.0f, 330.0f}, {900.0f, 80.0f}, "SWIPE TO CHANGE SHELF", 52.0f, Rgba::White());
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
    GameObject& card = Element(panel, "card", kCentre, {0.0f, 260.0f}, {880.0f, 640.0f});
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

void BuildPopUps(GameObject& root, game::UI_Controller& ui, const MenuPanelsOptions& menu) {
    BuildZonePopUps(root, ui, menu);
    // The quest reward: the middle stays clear for the 3D item drawn under the interface; an
    // invisible touch area keeps presses from reaching anything below while it is up.
    GameObject& reward = Stretched(root, "questReward");
    ui.cgQuestReward = &Group(reward, 0.0f, false);
    Stretched(reward, "blocker").AddComponent<eng::HitZone>();
    GameObject& card = Element(reward, "card", kTop, {0.0f, -560.0f}, {860.0f, 300.0f});  // under the HUD
    Rounded(card, kCard, 56.0f);
    Label(card, "title", kCentre, {0.0f, 50.0f}, {800.0f, 100.0f}, "QUEST COMPLETE", 76.0f, kInk);
    Label(card, "caption", kCentre, {0.0f, -60.0f}, {800.0f, 60.0f}, "YOUR REWARD", 44.0f, kGrey);
    eng::Button& close = FaceButton(reward, "btnCloseReward", kBottom, {0.0f, 420.0f}, {560.0f, 170.0f}, "CLOSE", 66.0f,
                                    kGreen, eng::ButtonShortcut::SubmitAndCancel, icons::Check());
    close.transform().SetLocalScale(eng::Vec3(0.0f));
    ui.btnCloseReward = &close;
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
    BuildPopUps(popUps.gameObject(), ui, menu);
    popUps.SetEnabled(false);

    if (eng::Transform* camera = options.rewardPivotParent) {
        GameObject& pivot = scene.CreateObject("pivot3D", &camera->gameObject());
        pivot.transform().SetLocalPosition({0.0f, -0.05f, 2.2f});
        ui.pivot3D = &pivot.transform();
    }
}

}  // namespace content
