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
#include "game/ui/UI_Controller.h"

namespace content {

namespace {

using eng::GameObject;
using eng::Rgba;
using eng::Vec2;

const Rgba kInk = Rgba::Hex(0x1d1d2c);
const Rgba kGrey = Rgba::Hex(0x6b6b7b);
const Rgba kCard = Rgba::Hex(0xfbfaf7, 0.96f);
const Rgba kShade = Rgba::Hex(0x1d1d2c, 0.72f);  // HUD pills over the shop
const Rgba kOrange = Rgba::Hex(0xff8a00);
const Rgba kGreen = Rgba::Hex(0x2eb872);
const Rgba kRed = Rgba::Hex(0xe5484d);
const Rgba kGold = Rgba::Hex(0xffd23f);
const Rgba kRingBack = Rgba::Hex(0xdedbe6);

constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kTop{0.5f, 1.0f};
constexpr Vec2 kBottom{0.5f, 0.0f};

// The progress bar is laid out in the controller's units (2600 full, 2800 at a finish, 60 high)
// and drawn at this scale.
constexpr float kProgressScale = 0.32f;

GameObject& Element(GameObject& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot = kCentre) {
    GameObject& go = parent.CreateChild(name);
    go.AddComponent<eng::RectTransform>().Place(anchor, pivot, position, size);
    return go;
}

GameObject& Stretched(GameObject& parent, const char* name) {
    GameObject& go = parent.CreateChild(name);
    go.AddComponent<eng::RectTransform>().Stretch();
    return go;
}

// A rounded rectangle of `radius` canvas units at the corners.
eng::Image& Rounded(GameObject& go, const Rgba& colour, float radius) {
    auto& img = go.AddComponent<eng::Image>();
    img.SetSprite(eng::ui::RoundedRect());
    img.SetSliced(eng::ui::kRoundedRadius, radius / eng::ui::kRoundedRadius);
    img.SetColor(colour);
    return img;
}

eng::Text& Label(GameObject& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size, const char* text,
                 float fontSize, const Rgba& colour, eng::TextAlignment alignment = eng::TextAlignment::Center,
                 Vec2 pivot = kCentre) {
    auto& t = Element(parent, name, anchor, position, size, pivot).AddComponent<eng::Text>();
    t.SetText(text);
    t.SetFontSize(fontSize);
    t.SetColor(colour);
    t.SetAlignment(alignment);
    t.SetWrap(false);
    return t;
}

eng::PanelGroup& Group(GameObject& go, float alpha, bool blocksInput) {
    auto& g = go.AddComponent<eng::PanelGroup>();
    g.SetAlpha(alpha);
    g.SetBlocksInput(blocksInput);
    return g;
}

// A plain button: a rounded face that takes the touch, with its caption.
eng::Button& FaceButton(GameObject& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size, const char* caption,
                        float fontSize, const Rgba& face, eng::ButtonShortcut shortcut) {
    GameObject& go = Element(parent, name, anchor, position, size);
    Rounded(go, face, size.y * 0.5f);
    auto& button = go.AddComponent<eng::Button>();
    button.SetShortcut(shortcut);
    Label(go, "label", kCentre, {0.0f, 0.0f}, size, caption, fontSize, Rgba::White());
    return button;
}

// A result button whose first child is the face that pulses (scale 1.8 to 2.1): the button's own
// rectangle is an invisible touch area of the full size, the face is laid out at a 1/1.95 of it.
eng::Button& PulseButton(GameObject& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size, const char* caption,
                         const Rgba& face) {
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
    Label(pulse, "label", kCentre, {0.0f, 0.0f}, faceSize, caption, faceSize.y * 0.46f, Rgba::White());
    return button;
}

std::shared_ptr<eng::Texture> Picture(int size, const char* name, float (*coverage)(float x, float y, float px)) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4, 255);
    const float px = 2.0f / static_cast<float>(size);  // one pixel in the picture's -1..1 space
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) * px - 1.0f;
            const float v = (static_cast<float>(y) + 0.5f) * px - 1.0f;
            const float a = eng::Clamp01(coverage(u, v, px));
            rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4 + 3] =
                static_cast<std::uint8_t>(std::lround(a * 255.0f));
        }
    auto texture = std::make_shared<eng::Texture>(size, size, std::move(rgba), name);
    texture->SetWrap(eng::TextureWrap::Clamp);
    return texture;
}

// A white ring (outer radius 1, inner 0.7) with smooth edges: the timer's picture.
const eng::SpritePtr& RingSprite() {
    static const eng::SpritePtr sprite = eng::Sprite::Create(Picture(192, "ui-ring", [](float x, float y, float px) {
        const float r = std::sqrt(x * x + y * y);
        return std::min((1.0f - r) / px, (r - 0.7f) / px) + 0.5f;
    }));
    return sprite;
}

// A white heart, point down, with smooth edges: one life.
const eng::SpritePtr& HeartSprite() {
    static const eng::SpritePtr sprite = eng::Sprite::Create(Picture(128, "ui-heart", [](float x, float y, float px) {
        // (x^2 + y^2 - 1)^3 - x^2 y^3 <= 0, scaled to fill the square; the edge softened over about
        // a pixel through the field's gradient.
        const float sx = x * 1.22f, sy = y * 1.3f + 0.15f;
        const float q = sx * sx + sy * sy - 1.0f;
        const float f = q * q * q - sx * sx * sy * sy * sy;
        const float gx = 6.0f * sx * q * q - 2.0f * sx * sy * sy * sy;
        const float gy = 6.0f * sy * q * q - 3.0f * sx * sx * sy * sy;
        const float g = std::max(1e-4f, std::sqrt(gx * gx * 1.22f * 1.22f + gy * gy * 1.3f * 1.3f));
        return 0.5f - f / (g * px);
    }));
    return sprite;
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
    GameObject& life = Element(root, "lives", kTop, {0.0f, -400.0f}, {kSlot * static_cast<float>(lives) + 40.0f, 110.0f});
    ui.cgLife = &Group(life, 0.0f, false);
    Rounded(life, kShade, 55.0f);
    ui.imgLivesArray.clear();
    for (int i = 0; i < lives; ++i) {
        const float x = (static_cast<float>(i) - static_cast<float>(lives - 1) * 0.5f) * kSlot;
        GameObject& slot = Element(life, "slot", kCentre, {x, 0.0f}, {kSlot, 100.0f});
        auto& heart = Element(slot, "life", kCentre, {0.0f, 0.0f}, {80.0f, 80.0f}).AddComponent<eng::Image>();
        heart.SetSprite(HeartSprite());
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
    ringBack.SetSprite(RingSprite());
    ringBack.SetColor(kRingBack);
    auto& timer = Element(ring, "fill", kCentre, {0.0f, 0.0f}, {380.0f, 380.0f}).AddComponent<eng::Image>();
    timer.SetSprite(RingSprite());
    timer.SetColor(kGreen);
    timer.SetFilled(eng::FillMethod::Radial360, eng::FillOrigin::Top, 0.0f);
    ui.imgTimer = &timer;
    auto& bonus = Element(ring, "life", kCentre, {0.0f, 0.0f}, {150.0f, 150.0f}).AddComponent<eng::Image>();
    bonus.SetSprite(HeartSprite());
    bonus.SetColor(kRed);
    ui.btnSecondChance = &FaceButton(card, "btnSecondChance", kCentre, {0.0f, -250.0f}, {620.0f, 170.0f}, "CONTINUE", 66.0f,
                                     kGreen, eng::ButtonShortcut::Submit);
    GameObject& skip = Element(card, "btnSkip", kCentre, {0.0f, -420.0f}, {320.0f, 110.0f});
    skip.AddComponent<eng::HitZone>();
    ui.btnSkip = &skip.AddComponent<eng::Button>();
    ui.btnSkip->SetShortcut(eng::ButtonShortcut::Cancel);
    auto& skipLabel = Label(skip, "label", kCentre, {0.0f, 0.0f}, {320.0f, 110.0f}, "SKIP", 50.0f, kGrey);
    ui.btnSkip->SetTargetGraphic(&skipLabel);
    offer.SetActive(false);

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

void BuildMain(GameObject& root, game::UI_Controller& ui) {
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
        FaceButton(buttons, "btnStart", kBottom, kSpot, kSize, "START", 100.0f, kOrange, eng::ButtonShortcut::Submit);
    GameObject& hint = Element(start.gameObject(), "hint", kCentre, {0.0f, -190.0f}, {720.0f, 80.0f});
    Rounded(hint, kShade, 40.0f).SetRaycastTarget(false);
    Label(hint, "label", kCentre, {0.0f, 0.0f}, {720.0f, 80.0f}, "SWIPE UP AND DOWN", 40.0f, Rgba::White());
    ui.btnStart = &start;
    ui.btnNext = &PulseButton(buttons, "btnNext", kBottom, kSpot, kSize, "NEXT", kGreen);
    ui.btnReplay = &PulseButton(buttons, "btnReplay", kBottom, kSpot, kSize, "REPLAY", kOrange);
    ui.btnNext->gameObject().SetActive(false);
    ui.btnReplay->gameObject().SetActive(false);
}

// ---- the pop-up canvas ----------------------------------------------------------------------------

void BuildPopUps(GameObject& root, game::UI_Controller& ui) {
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
                                    kGreen, eng::ButtonShortcut::SubmitAndCancel);
    close.transform().SetLocalScale(eng::Vec3(0.0f));
    ui.btnCloseReward = &close;
}

}  // namespace

void BuildGameUi(eng::Scene& scene, game::UI_Controller& ui, const GameUiOptions& options) {
    assert(!ui.gameObject().activeInHierarchy() && "author the screen controller before it wakes");
    GameObject& holder = ui.gameObject();

    eng::Canvas& main = MakeCanvas(scene, holder, "CanvasMain", 0);
    ui.canvasMain = &main;
    BuildMain(main.gameObject(), ui);

    eng::Canvas& inGame = MakeCanvas(scene, holder, "CanvasInGame", 1);
    ui.canvasInGame = &inGame;
    BuildInGame(inGame.gameObject(), ui, options);

    eng::Canvas& popUps = MakeCanvas(scene, holder, "CanvasPopUps", 2);
    ui.canvasPopUps = &popUps;
    BuildPopUps(popUps.gameObject(), ui);
    popUps.SetEnabled(false);

    if (eng::Transform* camera = options.rewardPivotParent) {
        GameObject& pivot = scene.CreateObject("pivot3D", &camera->gameObject());
        pivot.transform().SetLocalPosition({0.0f, -0.05f, 2.2f});
        ui.pivot3D = &pivot.transform();
    }
}

}  // namespace content
