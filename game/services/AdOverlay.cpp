/*
 * Draws two ad panels, a bottom banner and a full-screen card, that follow an ad service's state.
 * Awake builds both once, hidden, and keeps handles to the parts that change; Update then polls
 * the service and copies its state into them. The close button changes nothing on screen itself:
 * it asks the service to close the ad, and the panel goes when a later Update finds no ad shown.
 * Locate answers from the same service state, but needs the panel to be up as well.
 */
#include "game/services/AdOverlay.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/services/LocalAdService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/contract/SceneNames.h"
#include "game/services/OverlayParts.h"

namespace game {

namespace {

using eng::Rgba;
using eng::Vec2;
using namespace overlay;

constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kBottom{0.5f, 0.0f};
constexpr Vec2 kTopRight{1.0f, 1.0f};

// Stands in when no house ads are authored, and gives Build its first colours. Being a function
// static, it can be returned by reference.
const AdOverlay::HouseAd& Fallback() {
    static const AdOverlay::HouseAd ad{"PLINKORA", "Knock it all off the shelves!", Rgba::Hex(0x2f6fde),
                                       Rgba::Hex(0xffd23f)};
    return ad;
}

// The house ad's picture over a swatch: three quarters of it, shown only when the ad has one.
eng::Image& Picture(eng::GameObject& swatch) {
    // The picture keeps a margin inside the swatch: a side of 420 gives 302.4, a side of 110 gives
    // 79.2.
    const eng::Vec2 size = swatch.GetComponent<eng::RectTransform>()->sizeDelta() * 0.72f;
    auto& image = Box(swatch, "picture", {0.5f, 0.5f}, {0.0f, 0.0f}, size).AddComponent<eng::Image>();
    image.SetEnabled(false);
    return image;
}

// Used for both the banner and the card. The image is switched off without a picture, so the
// swatch shows plain, and a picture left from the previous ad doesn't stay visible.
void ShowPicture(eng::Image& image, const AdOverlay::HouseAd& ad) {
    image.SetEnabled(ad.picture != nullptr);
    image.SetSprite(ad.picture);
    image.SetColor(ad.colour);
}

// Rounds up, so 2.3 left reads as 3 and 0 is reached only at the end. The small subtraction
// absorbs float noise: 3.00005 reads as 3, not 4.
int Seconds(float remaining) { return static_cast<int>(std::ceil(remaining - 1e-4f)); }

}  // namespace

void AdOverlay::Awake() {
    instance = this;
    Build();
}

// Clears the pointer only if it is still this overlay's, so destroying an old one can't unhook
// another that woke later.
void AdOverlay::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Wraps the service's number round the list: with 3 ads, creative 7 picks index 1. The empty check
// must come first, since a modulo by zero is undefined. The reference points into `houseAds`, so
// don't keep it across a change to that list.
const AdOverlay::HouseAd& AdOverlay::Creative(unsigned creative) const {
    return houseAds.empty() ? Fallback() : houseAds[creative % houseAds.size()];
}

void AdOverlay::Build() {
    OverlayCanvas(gameObject(), kSortOrder);

    // The banner: 320x50 points at three pixels a point.
    eng::GameObject& banner = Box(gameObject(), "banner", kBottom, {0.0f, 75.0f}, {960.0f, 150.0f});
    Rounded(banner, Rgba::White(), 18.0f);
    eng::GameObject& bannerSwatch = Box(banner, "swatch", {0.0f, 0.5f}, {85.0f, 0.0f}, {110.0f, 110.0f});
    bannerSwatch_ = &Rounded(bannerSwatch, Fallback().accent, 24.0f);
    bannerPicture_ = &Picture(bannerSwatch);
    bannerTitle_ = &Label(banner, "title", kCentre, {70.0f, 28.0f}, {760.0f, 60.0f}, "", 44.0f, kInk);
    bannerLine_ = &Label(banner, "line", kCentre, {70.0f, -32.0f}, {760.0f, 50.0f}, "", 32.0f, Rgba::Hex(0x6b6b7b));
    Label(banner, "adTag", {1.0f, 1.0f}, {-34.0f, -22.0f}, {60.0f, 30.0f}, "AD", 22.0f, Rgba::Hex(0x9a9aa8));
    // Hidden until Update finds a banner that is both loaded and shown.
    banner.SetActive(false);
    banner_ = &banner;

    // The full-screen ad: an opaque backdrop that takes every touch, the card, the count, the close.
    eng::GameObject& full = Fill(gameObject(), "fullScreenAd");
    auto& backdrop = full.AddComponent<eng::Image>();
    backdrop.SetColor(Rgba::Hex(0x101018));
    auto& group = full.AddComponent<eng::PanelGroup>();
    group.SetBlocksInput(true);
    eng::GameObject& card = Box(full, "card", kCentre, {0.0f, 40.0f}, {860.0f, 1240.0f});
    cardImage_ = &Rounded(card, Fallback().colour, 56.0f);
    tag_ = &Label(card, "tag", {0.0f, 1.0f}, {190.0f, -60.0f}, {320.0f, 50.0f}, "AD", 34.0f, Rgba{1.0f, 1.0f, 1.0f, 0.85f});
    eng::GameObject& swatch = Box(card, "swatch", kCentre, {0.0f, 180.0f}, {420.0f, 420.0f});
    swatchImage_ = &Rounded(swatch, Fallback().accent, 90.0f);
    picture_ = &Picture(swatch);
    title_ = &Label(card, "title", kCentre, {0.0f, -170.0f}, {780.0f, 150.0f}, "", 68.0f, Rgba::White());
    line_ = &Label(card, "line", kCentre, {0.0f, -320.0f}, {760.0f, 120.0f}, "", 42.0f, Rgba{1.0f, 1.0f, 1.0f, 0.9f});
    eng::GameObject& bar = Box(card, "bar", kBottom, {0.0f, 90.0f}, {700.0f, 28.0f});
    Rounded(bar, Rgba{1.0f, 1.0f, 1.0f, 0.3f}, 14.0f);
    eng::GameObject& fill = Fill(bar, "fill");
    auto& barFill = fill.AddComponent<eng::Image>();
    barFill.SetColor(Rgba::White());
    barFill.SetFilled(eng::FillMethod::Horizontal, eng::FillOrigin::Left, 0.0f);
    barFill_ = &barFill;
    bar_ = &bar;
    countdown_ = &Label(full, "countdown", {0.5f, 1.0f}, {0.0f, -110.0f}, {700.0f, 80.0f}, "", 50.0f, Rgba::White());
    note_ = &Label(full, "note", kBottom, {0.0f, 110.0f}, {900.0f, 80.0f}, "", 36.0f, Rgba{1.0f, 1.0f, 1.0f, 0.7f});
    close_ = &CloseButton(full, names::overlay::kAdClose, kTopRight, {-100.0f, -110.0f});
    // The service is looked up at press time, not captured now, so it may be set or cleared after
    // Build.
    close_->OnPress.Subscribe(*this, [this] {
        if (service) service->CloseShownAd();
    });
    full.SetActive(false);
    full_ = &full;
    card_ = &card;
    swatch_ = &swatch;
}

void AdOverlay::Update() {
    // Without a service both panels stay as they are; `full_` is empty until Build has finished.
    if (!service || !full_) return;

    // Banner.
    const eng::LocalAdService::Banner* shownBanner = nullptr;
    // No early exit: if several banners qualify, the last one in the list is drawn.
    for (const auto& b : service->banners())
        if (b.loaded && b.shown) shownBanner = &b;
    if (shownBanner) {
        const HouseAd& ad = Creative(shownBanner->creative);
        bannerTitle_->SetText(ad.title);
        bannerLine_->SetText(ad.line);
        bannerSwatch_->SetColor(ad.accent);
        ShowPicture(*bannerPicture_, ad);
    }
    if (banner_->activeSelf() != (shownBanner != nullptr)) banner_->SetActive(shownBanner != nullptr);

    // Full-screen ad.
    const eng::LocalAdService::ShownAd* ad = service->shownAd();
    if (!ad) {
        if (full_->activeSelf()) full_->SetActive(false);
        // Forgetting the key makes the next ad refill the card, even if it is the same unit and
        // creative.
        shownKey_.clear();
        return;
    }
    const bool rewarded = ad->kind == eng::AdUnitKind::RewardedVideo;
    // Unit and creative together identify the card's contents, for example "unit#2". Time and
    // progress are left out, because those are refreshed every frame further down.
    const std::string key = ad->unit + "#" + std::to_string(ad->creative);
    // The texts and colours are set once per ad. The inactive check also refills a panel that was
    // switched off while its key stayed the same.
    if (key != shownKey_ || !full_->activeSelf()) {
        shownKey_ = key;
        const HouseAd& house = Creative(ad->creative);
        cardImage_->SetColor(house.colour);
        swatchImage_->SetColor(house.accent);
        ShowPicture(*picture_, house);
        title_->SetText(house.title);
        line_->SetText(house.line);
        tag_->SetText(rewarded ? "AD - REWARD" : "AD");
        bar_->SetActive(rewarded);
        full_->SetActive(true);
    }
    // The card's swatch breathes and the bar fills on the ad's own clock.
    const float t = ad->elapsed;
    // The scale swings between 0.92 and 1.08, about once every 1.5 seconds of ad time. Because it
    // reads `elapsed`, it holds still whenever the service's clock does.
    swatch_->transform().SetLocalScale(eng::Vec3(1.0f + 0.08f * std::sin(t * 4.2f)));
    // The blend towards white runs from 0 to 0.5 at half the rate of the scale. It starts from the
    // ad's accent each frame, not from the current colour, so it can't drift to white.
    swatchImage_->SetColor(eng::Lerp(Creative(ad->creative).accent, Rgba::White(), 0.25f + 0.25f * std::sin(t * 2.1f)));
    if (rewarded) {
        // A length of 0 counts as full, which avoids the division; otherwise 15 of 30 seconds
        // fills half the bar.
        barFill_->SetFillAmount(ad->length > 0.0f ? t / ad->length : 1.0f);
        countdown_->SetText(ad->done() ? "Reward earned!" : "Reward in " + std::to_string(Seconds(ad->remaining())));
        note_->SetText(ad->done() ? "Close to go on" : "Closing now forfeits the reward");
    } else {
        countdown_->SetText(ad->closable() ? "" : "Close in " + std::to_string(Seconds(ad->remaining())));
        note_->SetText("");
    }
    // The service alone decides when closing is allowed; the button is switched only when that
    // answer changes.
    if (close_->gameObject().activeSelf() != ad->closable()) close_->gameObject().SetActive(ad->closable());
}

// Needs the service's ad and the visible panel together, so an ad that started since the last
// Update isn't found until the panel is up.
std::optional<eng::Vec2> AdOverlay::Locate(const std::string& command) const {
    const eng::LocalAdService::ShownAd* ad = service ? service->shownAd() : nullptr;
    if (!ad || !full_ || !full_->activeInHierarchy()) return std::nullopt;
    if (command == names::overlay::kAd) return eng::Vec2{0.0f, 0.0f};  // shown: where does not matter
    if (command == names::overlay::kAdClose) return PressableAt(close_.get());
    // Before the ad is done this falls through to no position, even if the close button is already
    // there.
    if (command == names::overlay::kAdDone && ad->done()) return PressableAt(close_.get());
    return std::nullopt;
}

}  // namespace game
