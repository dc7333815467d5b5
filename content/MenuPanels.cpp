#include "content/MenuPanels.h"

#include "content/UiIcons.h"
#include "content/UiKit.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "game/services/Monetization_System.h"
#include "game/ui/LevelTest.h"
#include "game/ui/SocialFlipAnim.h"
#include "game/ui/UISkin.h"
#include "game/ui/UI_Controller.h"

namespace content {

namespace {

using namespace content::ui;

constexpr float kSide = 136.0f;        // side buttons; the drawers' height
constexpr float kSideX = 104.0f;       // their centres from the screen's edge
constexpr float kUpperY = -720.0f;     // settings and skins, from the top
constexpr float kLowerY = -930.0f;     // socials and collections, their discs clear of the captions above
constexpr float kDrawerInset = 14.0f;  // from the button's rim to the drawer's first button
const Rgba kDrawer = Rgba::Hex(0xfbfaf7, 0.94f);
const Rgba kSideFace = Rgba::Hex(0xfbfaf7);
const Rgba kFacebook = Rgba::Hex(0x3b5bdb);
const Rgba kTwitter = Rgba::Hex(0x1da1f2);
const Rgba kInstagram = Rgba::Hex(0xd6249f);

// A side button: a white disc with a coloured icon and a caption under it.
eng::Button& SideButton(GameObject& parent, const char* name, Vec2 anchor, Vec2 at, const eng::SpritePtr& icon,
                        const Rgba& colour, const char* caption, eng::Image** iconOut = nullptr) {
    // A rim round the disc and a shade under the caption: both read over a bright floor, and both
    // are the button's own children, shown and hidden with it.
    eng::Button& b = RoundIconButton(parent, name, anchor, at, kSide, kSideFace, icon, iconOut);
    if (eng::GameObject* i = b.gameObject().FindChild("icon")) i->GetComponent<eng::Image>()->SetColor(colour);
    Picture(Element(b.gameObject(), "rim", kCentre, {0.0f, 0.0f}, Vec2(kSide)), icons::Rim(), Rgba::Hex(0x1d1d2c, 0.25f));
    // As wide as the button's distance from the edge allows ("COLLECTION" fits).
    GameObject& pill = Element(b.gameObject(), "caption", kBottom, {0.0f, -26.0f}, {188.0f, 40.0f});
    Rounded(pill, kShade, 20.0f).SetRaycastTarget(false);
    Label(pill, "label", kCentre, {0.0f, 0.0f}, {188.0f, 40.0f}, caption, 26.0f, Rgba::White());
    return b;
}

// A drawer beside a side button: its back grows to the right from the button's centre (drawn under
// the button), and its contents sit right of the button's rim.
struct Drawer {
    eng::RectTransform* back;
    GameObject* contents;
};
Drawer MakeDrawer(GameObject& parent, const char* name, Vec2 buttonAt, float openWidth, eng::Handle<eng::PanelGroup>& group) {
    GameObject& back = Element(parent, name, kTopLeft, buttonAt, {0.0f, kSide}, {0.0f, 0.5f});
    Rounded(back, kDrawer, kSide * 0.5f).SetRaycastTarget(false);
    const float left = buttonAt.x + kSide * 0.5f + kDrawerInset;
    GameObject& contents = Element(parent, "contents", kTopLeft, {left, buttonAt.y},
                                   {openWidth - kSide * 0.5f - kDrawerInset, kSide}, {0.0f, 0.5f});
    group = &Group(contents, 0.0f, true);
    return {back.GetComponent<eng::RectTransform>(), &contents};
}

// A drawer's button in slot i of `size` with `gap` between them; inactive until the drawer opens.
eng::Button& DrawerButton(GameObject& contents, const char* name, int slot, float size, float gap, const Rgba& face,
                          const eng::SpritePtr& icon, eng::Image** iconOut = nullptr) {
    const float x = size * 0.5f + static_cast<float>(slot) * (size + gap);
    eng::Button& b = RoundIconButton(contents, name, kLeft, {x, 0.0f}, size, face, icon, iconOut);
    b.gameObject().SetActive(false);
    return b;
}

template <void (game::Monetization_System::*Link)()>
void BindLink(eng::Button& b) {
    b.OnPress.Subscribe(b, [] {
        if (game::Monetization_System* ms = game::Monetization_System::instance) (ms->*Link)();
    });
}

}  // namespace

void BuildSideButtons(GameObject& buttons, game::UI_Controller& ui) {
    // Settings: vibration, sound, the privacy policy.
    constexpr Vec2 settingsAt{kSideX, kUpperY};
    const Drawer settings = MakeDrawer(buttons, "settingsBack", settingsAt, 435.0f, ui.cgSettings);
    ui.rectSettingsBack = settings.back;
    ui.btnSettings = &SideButton(buttons, "btnSettings", kTopLeft, settingsAt, icons::Gear(), kInk, "SETTINGS");
    constexpr float kSettingsSlot = 104.0f, kSettingsGap = 12.0f;
    // An on/off switch: its button, the icon image it swaps, and the icons for on and off.
    const auto toggle = [&](const char* name, int slot, const Rgba& face, const eng::SpritePtr& on, const eng::SpritePtr& off,
                            eng::Handle<eng::Image>& image, eng::SpritePtr& spOn, eng::SpritePtr& spOff) {
        eng::Image* icon = nullptr;
        eng::Button& b = DrawerButton(*settings.contents, name, slot, kSettingsSlot, kSettingsGap, face, on, &icon);
        image = icon;
        spOn = on;
        spOff = off;
        return &b;
    };
    ui.btnVibro = toggle("btnVibro", 0, kOrange, icons::VibroOn(), icons::VibroOff(), ui.imgVibro, ui.spVibroEnabled,
                         ui.spVibroDisabled);
    ui.btnAudio = toggle("btnAudio", 1, kBlue, icons::SoundOn(), icons::SoundOff(), ui.imgAudio, ui.spAudioEnabled,
                         ui.spAudioDisabled);
    ui.btnPrivacy = &DrawerButton(*settings.contents, "btnPrivacy", 2, kSettingsSlot, kSettingsGap, kGreen, icons::Shield());
    BindLink<&game::Monetization_System::Privacy>(*ui.btnPrivacy);

    // Socials: the three networks; the button's own icon cycles through them while it is shut.
    constexpr Vec2 socialsAt{kSideX, kLowerY};
    const Drawer socials = MakeDrawer(buttons, "socialsBack", socialsAt, 545.0f, ui.cgSocials);
    ui.rectSocialsBack = socials.back;
    eng::Image* socialIcon = nullptr;
    ui.btnSocials = &SideButton(buttons, "btnSocials", kTopLeft, socialsAt, icons::Share(), kInk, "FOLLOW", &socialIcon);
    ui.imgSocial = socialIcon;
    constexpr float kSocialSlot = 136.0f, kSocialGap = 14.0f;
    ui.btnFB = &DrawerButton(*socials.contents, "btnFB", 0, kSocialSlot, kSocialGap, kFacebook, icons::LetterF());
    ui.btnTW = &DrawerButton(*socials.contents, "btnTW", 1, kSocialSlot, kSocialGap, kTwitter, icons::Bird());
    ui.btnINST = &DrawerButton(*socials.contents, "btnINST", 2, kSocialSlot, kSocialGap, kInstagram, icons::Camera());
    BindLink<&game::Monetization_System::TO_FB_Vorrund>(*ui.btnFB);
    BindLink<&game::Monetization_System::TO_TW_Vorrund>(*ui.btnTW);
    BindLink<&game::Monetization_System::TO_INSTAGRAM_Vorrund>(*ui.btnINST);
    auto& flip = socialIcon->gameObject().AddComponent<game::SocialFlipAnim>();
    flip.imgIcon = socialIcon;
    flip.sprites = {icons::LetterF(), icons::Bird(), icons::Camera()};

    // Skins and collections on the right, each with its dot.
    ui.btnSkins = &SideButton(buttons, "btnSkins", kTopRight, {-kSideX, kUpperY}, icons::Glove(), kOrange, "SKINS");
    ui.goNotifySkin = &NotifyDot(ui.btnSkins->gameObject(), 46.0f, {-14.0f, -14.0f});
    ui.btnCollections =
        &SideButton(buttons, "btnCollections", kTopRight, {-kSideX, kLowerY}, icons::Star(), kGold, "COLLECTION");
    ui.goNotifyCollect = &NotifyDot(ui.btnCollections->gameObject(), 46.0f, {-14.0f, -14.0f});
}

void BuildQuestPopup(GameObject& mainRoot, game::UI_Controller& ui, const MenuPanelsOptions& options) {
    // Flush with the right edge at x 0; at x 600 it is out of view.
    GameObject& popup = Element(mainRoot, "questPopup", kTopRight, {0.0f, -350.0f}, {600.0f, 250.0f}, {1.0f, 1.0f});
    ui.cgQuestPopup = &Group(popup, 1.0f, false);
    ui.rectQuestPopup = popup.GetComponent<eng::RectTransform>();
    GameObject& card = Element(popup, "card", kLeft, {16.0f, 0.0f}, {568.0f, 250.0f}, {0.0f, 0.5f});
    Rounded(card, kCard, 44.0f).SetRaycastTarget(false);
    GameObject& title = Element(card, "title", kTop, {0.0f, -42.0f}, {500.0f, 56.0f});
    IconCaption(title, {500.0f, 56.0f}, "COLLECT", 40.0f, icons::Star(), kOrange);
    ui.rectQuestPopupItems.clear();
    const int slots = std::max(1, options.questSlots);
    constexpr float kSlot = 150.0f, kGap = 20.0f;
    for (int i = 0; i < slots; ++i) {
        const float x = (static_cast<float>(i) - static_cast<float>(slots - 1) * 0.5f) * (kSlot + kGap);
        GameObject& slot = Element(card, "slot", kBottom, {x, 92.0f}, {kSlot, 140.0f});
        Rounded(slot, kCell, 30.0f).SetRaycastTarget(false);
        auto& icon = Element(slot, "icon", kCentre, {0.0f, 8.0f}, {104.0f, 104.0f}).AddComponent<eng::Image>();
        icon.SetRaycastTarget(false);
        Label(slot, "count", kBottomRight, {-10.0f, 6.0f}, {110.0f, 44.0f}, "X 1", 34.0f, kInk, eng::TextAlignment::Right,
              {1.0f, 0.0f});
        GameObject& check = Element(slot, "check", kTopRight, {-6.0f, -6.0f}, {56.0f, 56.0f}, {1.0f, 1.0f});
        Picture(check, icons::CheckBadge(), kGreen);
        slot.SetActive(false);
        ui.rectQuestPopupItems.emplace_back(slot.GetComponent<eng::RectTransform>());
    }
}

void BuildLevelField(GameObject& mainRoot) {
    // Top left: the bottom belongs to the ad banner from level 2 on.
    GameObject& go = Element(mainRoot, "levelField", {0.0f, 1.0f}, {28.0f, -28.0f}, {230.0f, 80.0f}, {0.0f, 1.0f});
    Rounded(go, kShade, 40.0f);
    auto& field = go.AddComponent<eng::InputField>();
    field.SetCharacterLimit(8);
    eng::Text& text = Label(go, "text", kCentre, {0.0f, 0.0f}, {190.0f, 80.0f}, "", 38.0f, Rgba::White());
    field.SetTextComponent(&text);
    eng::Text& hint = Label(go, "placeholder", kCentre, {0.0f, 0.0f}, {190.0f, 80.0f}, "GO TO LEVEL", 28.0f,
                            Rgba(1.0f, 1.0f, 1.0f, 0.6f));
    field.SetPlaceholder(&hint);
    go.AddComponent<game::LevelTest>().input = &field;
}

namespace {

// A pop-up card: centred, out of view to the right and transparent until it is opened; its child
// "items" holds the cells.
GameObject& PopUpCard(GameObject& root, const char* name, const char* title, const eng::SpritePtr& icon, const Rgba& colour,
                      eng::Handle<eng::PanelGroup>& field) {
    GameObject& popup = Element(root, name, kCentre, {1100.0f, -40.0f}, {1000.0f, 1560.0f});
    field = &Group(popup, 0.0f, false);
    Rounded(popup, kCard, 60.0f);
    GameObject& head = Element(popup, "title", kTop, {0.0f, -96.0f}, {800.0f, 100.0f});
    IconCaption(head, {800.0f, 100.0f}, title, 72.0f, icon, colour);
    Element(popup, "items", kTop, {0.0f, -190.0f}, {960.0f, 1340.0f}, {0.5f, 1.0f});
    return popup;
}

// The top-left corner of cell i of a 3-column grid of cells of `size` with `gap` between them.
Vec2 GridCell(int i, Vec2 size, float gap) {
    const int column = i % 3, row = i / 3;
    return {(static_cast<float>(column) - 1.0f) * (size.x + gap), -static_cast<float>(row) * (size.y + gap) - size.y * 0.5f};
}

}  // namespace

void BuildZonePopUps(GameObject& popUpsRoot, game::UI_Controller& ui, const MenuPanelsOptions& options) {
    const Rgba outlineOff = Rgba::Hex(0xdedbe6);

    GameObject& skins = PopUpCard(popUpsRoot, "skins", "SKINS", icons::Glove(), kOrange, ui.cgSkins);
    GameObject& skinItems = *skins.FindChild("items");
    constexpr Vec2 kSkinCell{286.0f, 316.0f};
    for (std::size_t i = 0; i < options.skinIds.size(); ++i) {
        GameObject& go = Element(skinItems, "skin", kTop, GridCell(static_cast<int>(i), kSkinCell, 28.0f), kSkinCell);
        auto& cell = go.AddComponent<game::UISkin>();
        cell.ID = options.skinIds[i];
        GameObject& outline = Stretched(go, "outline");
        cell.imgOutline = &Rounded(outline, outlineOff, 44.0f);
        GameObject& back = Element(go, "back", kCentre, {0.0f, 0.0f}, kSkinCell - Vec2(16.0f));
        cell.imgBack = &Rounded(back, kCell, 36.0f);
        auto& button = go.AddComponent<eng::Button>();
        button.SetTargetGraphic(cell.imgBack.get());
        auto picture = [&go](const char* name) -> eng::Image& {
            auto& img = Element(go, name, kCentre, {0.0f, 12.0f}, {230.0f, 230.0f}).AddComponent<eng::Image>();
            img.SetRaycastTarget(false);
            return img;
        };
        cell.imgIcon = &picture("icon");
        cell.imgSilhouette = &picture("silhouette");
        // The cover of a locked skin: a veil, a lock and the level that unlocks it.
        GameObject& front = Element(go, "front", kCentre, {0.0f, 0.0f}, kSkinCell - Vec2(16.0f));
        Rounded(front, Rgba::Hex(0x1d1d2c, 0.28f), 36.0f).SetRaycastTarget(false);
        Picture(Element(front, "lock", kTop, {0.0f, -54.0f}, {70.0f, 70.0f}), icons::Lock(), Rgba::White());
        GameObject& pill = Element(front, "pill", kBottom, {0.0f, 40.0f}, {170.0f, 56.0f});
        Rounded(pill, kInk, 28.0f).SetRaycastTarget(false);
        cell.txtLevel = &Label(pill, "txtLevel", kCentre, {0.0f, 0.0f}, {170.0f, 56.0f}, "1 LVL", 34.0f, Rgba::White());
        cell.goFront = &front;
        cell.colorActiveOutline = kOrange;
        cell.colorInactiveOutline = outlineOff;
        cell.colorActiveSkin = Rgba::White();
        cell.colorInactiveSkin = kGrey;
        cell.goNotify = &NotifyDot(go, 50.0f, {-6.0f, -6.0f});
    }

    GameObject& collections = PopUpCard(popUpsRoot, "collections", "COLLECTION", icons::Star(), kAmber, ui.cgCollections);
    GameObject& collectItems = *collections.FindChild("items");
    constexpr Vec2 kCollectCell{286.0f, 286.0f};
    for (std::size_t i = 0; i < options.questIds.size(); ++i) {
        GameObject& go =
            Element(collectItems, "quest", kTop, GridCell(static_cast<int>(i), kCollectCell, 28.0f), kCollectCell);
        auto& cell = go.AddComponent<game::UICollectItem>();
        cell.ID = options.questIds[i];
        Rounded(go, kCell, 40.0f).SetRaycastTarget(false);
        auto picture = [&go](const char* name) -> eng::Image& {
            auto& img = Element(go, name, kCentre, {0.0f, 0.0f}, {220.0f, 220.0f}).AddComponent<eng::Image>();
            img.SetRaycastTarget(false);
            return img;
        };
        cell.imgIcon = &picture("icon");
        cell.imgSilhouette = &picture("silhouette");
        cell.goNotify = &NotifyDot(go, 50.0f, {-6.0f, -6.0f});
    }

    // The close button both pop-ups share, at the cards' top right corner; shown while either is open.
    eng::Button& close =
        RoundIconButton(popUpsRoot, "btnCloseZonePopUp", kCentre, {430.0f, 650.0f}, 120.0f, kInk, icons::Cross());
    close.SetShortcut(eng::ButtonShortcut::Cancel);
    auto& closeGroup = Group(close.gameObject(), 0.0f, true);
    closeGroup.SetInteractable(false);
    ui.btnCloseZonePopUp = &close;
}

}  // namespace content
