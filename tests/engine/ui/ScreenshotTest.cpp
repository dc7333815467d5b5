// The interface drawn by the GL renderer: a test canvas with panels, text, a button and a radial
// image filled by half, read back and checked pixel by pixel, and saved as a PNG to look at.
//
// Runs wherever a GL 3.3 / ES 3.0 context can be made: under X (xvfb-run in CI, see
// tests/CMakeLists.txt) or with SDL's offscreen driver and Mesa. Without either it is skipped,
// unless PLINKORA_REQUIRE_DISPLAY is set (the xvfb run), where that is a failure.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "engine/platform/Input.h"
#include "engine/platform/Window.h"
#include "engine/render/GlBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDeviceDialogs.h"
#include "engine/ui/UiRenderer.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

using namespace eng;

struct Pixel {
    int r, g, b;
};

class Picture {
public:
    Picture(int w, int h, std::vector<std::uint8_t> px) : w_(w), h_(h), px_(std::move(px)) {}
    // y from the bottom, as the interface measures it.
    Pixel At(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w_) + static_cast<std::size_t>(x)) * 4;
        return {px_[i], px_[i + 1], px_[i + 2]};
    }
    template <class Pred>
    int Count(int x0, int y0, int x1, int y1, Pred pred) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (pred(At(x, y))) ++n;
        return n;
    }
    std::size_t DistinctColours() const {
        std::set<int> seen;
        for (std::size_t i = 0; i + 3 < px_.size(); i += 4) seen.insert(px_[i] << 16 | px_[i + 1] << 8 | px_[i + 2]);
        return seen.size();
    }

private:
    int w_, h_;
    std::vector<std::uint8_t> px_;
};

bool Near(Pixel p, Rgba c, int tolerance = 6) {
    const auto d = [](int a, float b) { return std::abs(a - static_cast<int>(b * 255.0f + 0.5f)); };
    return d(p.r, c.r) <= tolerance && d(p.g, c.g) <= tolerance && d(p.b, c.b) <= tolerance;
}

const Rgba kBackground = Rgba::Hex(0x2b3a67);
const Rgba kCard = Rgba::Hex(0xf4f1ea);
const Rgba kInk = Rgba::Hex(0x1d1d2c);
const Rgba kOrange = Rgba::Hex(0xff8a00);
const Rgba kGreen = Rgba::Hex(0x2eb872);
const Rgba kTrack = Rgba::Hex(0xc9c6d6);

GameObject& Element(GameObject& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size) {
    GameObject& go = parent.CreateChild(name);
    go.AddComponent<RectTransform>().Place(anchor, {0.5f, 0.5f}, position, size);
    return go;
}

// A white ring (outer radius 1, inner 0.6 of the half size) with smooth edges, as a timer's picture.
TexturePtr Ring(int size) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4, 255);
    const float half = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float r = glm::length(Vec2(static_cast<float>(x) + 0.5f - half, static_cast<float>(y) + 0.5f - half)) / half;
            const float a = Clamp01((1.0f - r) * half) * Clamp01((r - 0.6f) * half);
            px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4 + 3] =
                static_cast<std::uint8_t>(a * 255.0f);
        }
    return std::make_shared<Texture>(size, size, std::move(px), "ring");
}

// The test canvas, in the game's reference resolution (1080x1920, so half size on a 540x960 screen).
void BuildTestCanvas(Scene& scene) {
    GameObject& root = scene.CreateObject("canvas");
    root.AddComponent<Canvas>();
    GameObject& background = root.CreateChild("background");
    background.AddComponent<RectTransform>().Stretch();
    background.AddComponent<Image>().SetColor(kBackground);

    GameObject& card = Element(root, "card", {0.5f, 0.5f}, {0, 0}, {900, 1400});
    card.AddComponent<Image>().SetColor(kCard);
    card.AddComponent<PanelGroup>();

    Text& title = Element(card, "title", {0.5f, 1.0f}, {0, -120}, {800, 140}).AddComponent<Text>();
    title.SetText("PLINKORA");
    title.SetFontSize(120);
    title.SetColor(kInk);
    Text& message = Element(card, "message", {0.5f, 1.0f}, {0, -300}, {760, 200}).AddComponent<Text>();
    message.SetText("Knock the items off the shelves and spend the budget!");
    message.SetFontSize(52);
    message.SetColor(kInk);

    // The timer: a grey ring with a green one over it, filled clockwise from the top by half.
    const SpritePtr ring = Sprite::Create(Ring(128));
    GameObject& timer = Element(card, "timer", {0.5f, 0.5f}, {0, 40}, {360, 360});
    Image& back = timer.AddComponent<Image>();
    back.SetColor(kTrack);
    back.SetSprite(ring);
    Image& fill = Element(timer, "fill", {0.5f, 0.5f}, {0, 0}, {360, 360}).AddComponent<Image>();
    fill.SetColor(kGreen);
    fill.SetSprite(ring);
    fill.SetFilled(FillMethod::Radial360, FillOrigin::Top, 0.5f);

    // A progress bar filled by half from the left, in a half-transparent group.
    GameObject& bar = Element(card, "bar", {0.5f, 0.5f}, {0, -260}, {700, 50});
    bar.AddComponent<Image>().SetColor(kTrack);
    Image& barFill = Element(bar, "fill", {0.5f, 0.5f}, {0, 0}, {700, 50}).AddComponent<Image>();
    barFill.SetColor(kInk);
    barFill.SetFilled(FillMethod::Horizontal, FillOrigin::Left, 0.5f);
    bar.AddComponent<PanelGroup>().SetAlpha(0.5f);

    GameObject& button = Element(card, "start", {0.5f, 0.0f}, {0, 200}, {600, 160});
    button.AddComponent<Image>().SetColor(kOrange);
    button.AddComponent<Button>();
    GameObject& label = button.CreateChild("label");
    label.AddComponent<RectTransform>().Stretch();
    Text& caption = label.AddComponent<Text>();
    caption.SetText("START");
    caption.SetFontSize(90);
    caption.SetColor(Rgba::White());
}

TEST(UiScreenshot, TestCanvasDrawsPanelsTextButtonAndHalfFilledTimer) {
#if defined(__SANITIZE_ADDRESS__)
    // Mesa keeps a few small blocks of its GL context past exit (240 bytes, the same in every GL
    // test): not ours to free, so allocations made while the context lives are not leak-checked.
    __lsan::ScopedDisabler mesaKeepsBlocks;
#endif
    const bool required = std::getenv("PLINKORA_REQUIRE_DISPLAY") != nullptr;
    WindowOptions wo;
    wo.hidden = true;
    wo.allowOffscreen = true;
    wo.vsync = false;
    auto created = Window::Create(wo);
    if (!created.window) {
        if (required) FAIL() << created.error;
        GTEST_SKIP() << created.error;
    }
    Window& window = *created.window;
    const int w = window.drawableWidth(), h = window.drawableHeight();
    Screen::SetSize(w, h);
    ASSERT_EQ(w, 540);
    ASSERT_EQ(h, 960);

    Picture picture(0, 0, {}), dialog(0, 0, {}), busy(0, 0, {});
    {
        Scene scene;
        std::string error;
        auto backend = GlBackend::Create(&error);
        ASSERT_TRUE(backend) << error;
        ASSERT_TRUE(backend->SetOffscreenTarget(w, h));
        GlBackend* gl = backend.get();
        scene.System<RenderSystem>().SetBackend(std::move(backend));
        BuildTestCanvas(scene);
        Input::Reset();
        Input::BeginFrame();
        scene.Frame();
        EXPECT_GE(scene.System<UiRenderer>().lastDrawCalls(), 2);  // untextured panels, then glyphs, ...
        auto px = gl->ReadPixels(w, h);
        const std::string path = std::string(PLINKORA_BINARY_DIR) + "/ui-screenshot-" + window.videoDriver() + ".png";
        EXPECT_TRUE(WritePng(path, w, h, px, &error)) << error;
        std::printf("interface screenshot: %s\n", path.c_str());
        picture = Picture(w, h, std::move(px));

        // The same screen under the rate alert; then, the alert closed with Escape, under the busy
        // indicator.
        const auto shoot = [&](const char* name, int frames) {
            for (int i = 0; i < frames; ++i) {
                Input::BeginFrame();
                scene.Frame();
            }
            auto shot = gl->ReadPixels(w, h);
            const std::string file = std::string(PLINKORA_BINARY_DIR) + "/ui-" + name + "-" + window.videoDriver() + ".png";
            EXPECT_TRUE(WritePng(file, w, h, shot, &error)) << error;
            return Picture(w, h, std::move(shot));
        };
        auto& dialogs = scene.CreateObject("dialogs").AddComponent<UiDeviceDialogs>();
        dialogs.ShowAlert({"Enjoying Plinkora ?", "RATE US", "Rate", "Close", ""}, nullptr);
        dialog = shoot("dialog", 12);  // past the fade-in
        Input::SetKey(Key::Escape, true);
        Input::BeginFrame();
        scene.Frame();
        Input::SetKey(Key::Escape, false);
        EXPECT_EQ(dialogs.alertObject(), nullptr);
        dialogs.StartBusyIndicator(BusyIndicatorStyle::Large);
        busy = shoot("busy", 3);
    }

    // Screen pixels are canvas units / 2; the card is centred, 450x700 pixels.
    EXPECT_TRUE(Near(picture.At(10, 10), kBackground));
    EXPECT_TRUE(Near(picture.At(270, 480 + 330), kCard));
    // The timer's centre is at (270, 500), its ring from radius 54 to 90: the right half green, the
    // left half grey, the hole the card.
    for (int deg : {-80, -45, 0, 45, 80}) {
        const float a = static_cast<float>(deg) * kDeg2Rad;
        const int dx = static_cast<int>(72.0f * std::cos(a)), dy = static_cast<int>(72.0f * std::sin(a));
        EXPECT_TRUE(Near(picture.At(270 + dx, 500 + dy), kGreen)) << deg;
        EXPECT_TRUE(Near(picture.At(270 - dx, 500 + dy), kTrack)) << deg;
    }
    EXPECT_TRUE(Near(picture.At(270, 500), kCard));
    // The bar at half opacity over the card: its track mixed half and half with the card, and the
    // ink fill at half over that.
    const auto mix = [](Rgba a, Rgba b) { return Rgba((a.r + b.r) / 2, (a.g + b.g) / 2, (a.b + b.b) / 2); };
    EXPECT_TRUE(Near(picture.At(270 - 100, 480 - 130), mix(kInk, mix(kTrack, kCard))));
    EXPECT_TRUE(Near(picture.At(270 + 100, 480 - 130), mix(kTrack, kCard)));
    // The button (centre at (270, 230), 300x80): orange around a white caption.
    EXPECT_TRUE(Near(picture.At(270 - 140, 230), kOrange));
    const int white = picture.Count(170, 200, 370, 260, [](Pixel p) { return Near(p, Rgba::White(), 40); });
    EXPECT_GT(white, 300);
    EXPECT_LT(white, 200 * 60 / 2);
    // The title: dark glyphs on the card, a good share of its box but far from all of it.
    const int ink = picture.Count(70, 780, 470, 840, [](Pixel p) { return Near(p, kInk, 60); });
    EXPECT_GT(ink, 1500);
    EXPECT_LT(ink, 400 * 60 / 2);
    // The message wraps to more than one line: ink in two bands below the title.
    const int line1 = picture.Count(90, 705, 450, 725, [](Pixel p) { return Near(p, kInk, 80); });
    const int line2 = picture.Count(90, 675, 450, 695, [](Pixel p) { return Near(p, kInk, 80); });
    EXPECT_GT(line1 + line2, 400);
    EXPECT_GT(picture.DistinctColours(), 20u);  // anti-aliased text, not a few flat colours

    // Under the alert: the background dimmed by 45 % black, the card white with the filled
    // positive button (blue) right of the pale negative one.
    const Rgba dimmed(kBackground.r * 0.55f, kBackground.g * 0.55f, kBackground.b * 0.55f);
    EXPECT_TRUE(Near(dialog.At(10, 10), dimmed));
    const int blue = dialog.Count(270, 300, 540, 660, [](Pixel p) { return Near(p, Rgba::Hex(0x2f6fde), 8); });
    const int pale = dialog.Count(0, 300, 270, 660, [](Pixel p) { return Near(p, Rgba::Hex(0xe8eaf0), 8); });
    EXPECT_GT(blue, 3000);
    EXPECT_GT(pale, 3000);

    // The busy indicator: a dark square at the centre with light bars around it, the card's own
    // picture back around that.
    EXPECT_LT(busy.At(270, 480).r, 120);
    const int light = busy.Count(215, 425, 325, 535, [](Pixel p) { return p.r > 150 && p.g > 150 && p.b > 150; });
    EXPECT_GT(light, 400);
    EXPECT_TRUE(Near(busy.At(270, 480 + 330), kCard));
}

}  // namespace
