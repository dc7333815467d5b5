// Deferred textures: known at once, painted the first time anything reads them, with the very bytes
// of a texture painted at once; through every reader (pixels, Pixel, a copy, the GL upload) and
// never by a run that only draws headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/GlBackend.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shapes.h"
#include "engine/render/Texture.h"
#include "engine/platform/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "tests/support/GlTestWindow.h"

namespace {

using eng::Rgba;
using eng::Texture;
using eng::TexturePtr;

// A picture every pixel of which differs, so a byte out of place shows.
std::vector<std::uint8_t> Ramp(int w, int h) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w * h) * 4);
    for (std::size_t i = 0; i < px.size(); ++i) px[i] = static_cast<std::uint8_t>((i * 37 + i / 4) & 0xff);
    return px;
}

// A painter of Ramp(w, h) that counts its runs.
eng::TexturePainter Counted(int w, int h, int& runs) {
    return [w, h, &runs] {
        ++runs;
        return Ramp(w, h);
    };
}

struct Reader {
    const char* name;
    std::function<std::vector<std::uint8_t>(const Texture&)> read;  // the bytes as this reader sees them
};

// The levels of a mip chain, from one channel's values (the other three channels carry the same
// values shifted, to catch a channel mixed up).
TEST(MipLevels, EachTexelIsTheRoundedMeanOfItsBlockRowsFirst) {
    struct Case {
        const char* what;
        int width, height;
        std::vector<int> values;  // bottom row first
        int halfWidth, halfHeight;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"2x2 blocks of a 4x2", 4, 2, {0, 2, 10, 10, 4, 6, 20, 30}, 2, 1, {3, 18}},
        // Rounded per row first: mean(mean(0, 1), mean(0, 0)) = mean(1, 0) = 1 (one rounding would give 0).
        {"half up, rows first", 2, 2, {0, 1, 0, 0}, 1, 1, {1}},
        {"a single column halves along its length", 1, 4, {0, 9, 100, 101}, 1, 2, {5, 101}},
        {"a single row halves along its length", 4, 1, {255, 254, 0, 1}, 2, 1, {255, 1}},
        {"an odd last column and row are left out", 3, 3, {8, 10, 99, 12, 14, 99, 99, 99, 99}, 1, 1, {11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> rgba;
        for (const int v : c.values)
            for (int k = 0; k < 4; ++k) rgba.push_back(static_cast<std::uint8_t>(k == 3 ? 255 - v : v));
        const auto half = eng::HalveTexels(rgba, c.width, c.height);
        ASSERT_EQ(half.size(), static_cast<std::size_t>(c.halfWidth * c.halfHeight * 4));
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(half[i * 4], c.expected[i]) << "texel " << i;
            EXPECT_EQ(half[i * 4 + 2], c.expected[i]) << "texel " << i;
            // 255 - v rounds the other way at .5: the complement of the mean, give or take one.
            EXPECT_NEAR(half[i * 4 + 3], 255 - c.expected[i], 1) << "texel " << i;
        }
    }
}

// The mip chain a texture hands its upload: each level the halving of the one above down to 1x1,
// the same whether worked out at the upload or prepared ahead (on a worker, before the first frame),
// and never the levels of pixels that were replaced since.
TEST(MipLevels, PreparedAheadOrAtTheUploadTheyAreTheHalvingsOfTheCurrentPixels) {
    constexpr int kW = 8, kH = 2;
    const auto halvings = [](std::vector<std::uint8_t> px, int w, int h) {
        std::vector<std::vector<std::uint8_t>> levels;
        while (w > 1 || h > 1) {
            px = eng::HalveTexels(px, w, h);
            levels.push_back(px);
            w = std::max(1, w / 2);
            h = std::max(1, h / 2);
        }
        return levels;
    };
    const auto expected = halvings(Ramp(kW, kH), kW, kH);
    ASSERT_EQ(expected.size(), 3u);  // 4x1, 2x1, 1x1

    int runs = 0;
    auto atUpload = Texture::Deferred(kW, kH, Counted(kW, kH, runs));
    EXPECT_EQ(atUpload->TakeMipLevels(), expected);

    auto prepared = Texture::Deferred(kW, kH, Counted(kW, kH, runs));
    const std::uint64_t version = prepared->version();
    prepared->Prepare();
    EXPECT_TRUE(prepared->painted());
    EXPECT_EQ(prepared->version(), version);  // nothing to upload again
    EXPECT_EQ(prepared->TakeMipLevels(), expected);
    EXPECT_EQ(prepared->TakeMipLevels(), expected) << "taken once, worked out again after";

    // New pixels after preparing: their own levels, not the prepared ones.
    prepared->Prepare();
    std::vector<std::uint8_t> other = Ramp(kW, kH);
    for (auto& b : other) b = static_cast<std::uint8_t>(255 - b);
    prepared->SetPixels(kW, kH, other);
    EXPECT_EQ(prepared->TakeMipLevels(), halvings(other, kW, kH));

    auto linear = Texture::Deferred(kW, kH, Counted(kW, kH, runs));
    linear->SetFilter(eng::TextureFilter::Linear);
    linear->Prepare();
    EXPECT_TRUE(linear->painted());
    EXPECT_TRUE(linear->TakeMipLevels().empty());
    EXPECT_EQ(runs, 3);
}

TEST(DeferredTexture, EveryReaderPaintsOnceAndSeesTheBytesOfAnImmediateTexture) {
    constexpr int kW = 5, kH = 3;
    const Texture immediate(kW, kH, Ramp(kW, kH), "ramp");
    const std::vector<Reader> readers = {
        {"pixels", [](const Texture& t) { return t.pixels(); }},
        {"Pixel",
         [](const Texture& t) {
             std::vector<std::uint8_t> px;
             for (int y = 0; y < t.height(); ++y)
                 for (int x = 0; x < t.width(); ++x) {
                     const Rgba c = t.Pixel(x, y);
                     for (const float v : {c.r, c.g, c.b, c.a}) px.push_back(static_cast<std::uint8_t>(std::lround(v * 255.0f)));
                 }
             return px;
         }},
        {"copy", [](const Texture& t) { return Texture(t).pixels(); }},
    };
    for (const Reader& r : readers) {
        int runs = 0;
        auto t = Texture::Deferred(kW, kH, Counted(kW, kH, runs), "ramp");
        t->SetFilter(eng::TextureFilter::Nearest);
        t->SetWrap(eng::TextureWrap::Clamp);
        const std::uint64_t version = t->version();
        // Its form is known before anything is painted.
        EXPECT_EQ(t->width(), kW) << r.name;
        EXPECT_EQ(t->height(), kH) << r.name;
        EXPECT_EQ(t->name(), "ramp") << r.name;
        EXPECT_FALSE(t->painted()) << r.name;
        EXPECT_EQ(runs, 0) << r.name;

        EXPECT_EQ(r.read(*t), r.read(immediate)) << r.name;
        EXPECT_EQ(runs, 1) << r.name;
        EXPECT_TRUE(t->painted()) << r.name;
        EXPECT_EQ(t->pixels(), immediate.pixels()) << r.name;
        EXPECT_EQ(Texture(*t).pixels(), immediate.pixels()) << r.name;
        EXPECT_EQ(runs, 1) << r.name << ": painted once, however often it is read";
        EXPECT_EQ(t->version(), version) << r.name << ": painting is not a change";
        EXPECT_EQ(t->filter(), eng::TextureFilter::Nearest) << r.name;
        EXPECT_EQ(t->wrap(), eng::TextureWrap::Clamp) << r.name;
    }
}

TEST(DeferredTexture, ACopyOfAnUnpaintedTextureIsPaintedLikeItsSource) {
    int runs = 0;
    auto t = Texture::Deferred(4, 4, Counted(4, 4, runs), "ramp");
    t->SetFilter(eng::TextureFilter::Linear);
    const Texture copy(*t);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(copy.painted());
    EXPECT_EQ(copy.pixels(), Ramp(4, 4));
    EXPECT_EQ(copy.filter(), eng::TextureFilter::Linear);
    EXPECT_EQ(copy.name(), "ramp");
    EXPECT_NE(copy.id(), t->id()) << "a copy has its own GPU copy";
    EXPECT_EQ(runs, 1);
}

TEST(DeferredTexture, SetPixelsBeforePaintingDropsThePainterUnrun) {
    int runs = 0;
    auto t = Texture::Deferred(4, 4, Counted(4, 4, runs));
    const std::uint64_t version = t->version();
    t->SetPixels(2, 1, {1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_TRUE(t->painted());
    EXPECT_EQ(t->pixels(), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(runs, 0);
    EXPECT_GT(t->version(), version);
}

TEST(DeferredTexture, APainterMayReadOtherDeferredTexturesAndLetsGoOfThemOncePainted) {
    int baseRuns = 0;
    TexturePtr base = Texture::Deferred(3, 2, Counted(3, 2, baseRuns), "base");
    std::weak_ptr<Texture> watch = base;
    // Inverts its base: it holds the base until it has painted.
    auto inverted = Texture::Deferred(3, 2, [base] {
        std::vector<std::uint8_t> px = base->pixels();
        for (auto& b : px) b = static_cast<std::uint8_t>(255 - b);
        return px;
    }, "inverted");
    base.reset();
    EXPECT_FALSE(watch.expired()) << "the painter keeps what it reads";
    EXPECT_EQ(baseRuns, 0);

    const auto px = inverted->pixels();
    const auto ramp = Ramp(3, 2);
    ASSERT_EQ(px.size(), ramp.size());
    for (std::size_t i = 0; i < px.size(); ++i) EXPECT_EQ(px[i], 255 - ramp[i]) << i;
    EXPECT_EQ(baseRuns, 1);
    EXPECT_TRUE(watch.expired()) << "the painter and what it held are gone once it has run";
}

TEST(DeferredTexture, ResultsOfTheWrongLengthAreFilledWithWhiteOrCut) {
    struct Case {
        int w, h;
        std::vector<std::uint8_t> given, expected;
    };
    const std::vector<Case> cases = {
        {2, 1, {9, 9, 9, 9}, {9, 9, 9, 9, 255, 255, 255, 255}},                // short: opaque white
        {1, 1, {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4}},                         // long: cut
        {0, -3, {}, {255, 255, 255, 255}},                                      // at least one pixel
    };
    for (const Case& c : cases) {
        auto t = Texture::Deferred(c.w, c.h, [given = c.given] { return given; });
        EXPECT_EQ(t->width() * t->height() * 4, static_cast<int>(c.expected.size()));
        EXPECT_EQ(t->pixels(), c.expected) << c.w << "x" << c.h;
    }
    // No painter at all: a white texture, painted from the start.
    const Texture blank(2, 2, eng::TexturePainter{});
    EXPECT_TRUE(blank.painted());
    EXPECT_EQ(blank.pixels(), std::vector<std::uint8_t>(16, 255));
}

TEST(DeferredTexture, TheGeneratorsPaintOnFirstUseAndAlwaysAlike) {
    const Rgba a(0.9f, 0.2f, 0.1f), b(0.1f, 0.3f, 0.8f, 0.5f);
    const std::vector<std::pair<const char*, std::function<TexturePtr()>>> generators = {
        {"solid", [&] { return Texture::Solid(a, 3); }},
        {"stripes", [&] { return Texture::Stripes(16, 4, a, b, false); }},
        {"checker", [&] { return Texture::Checker(16, 4, a, b); }},
        {"noise", [&] { return Texture::Noise(32, 5.0f, a, b, 11); }},
        {"gradient", [&] { return Texture::Gradient(4, 16, a, b); }},
    };
    for (const auto& [name, make] : generators) {
        const TexturePtr t = make();
        EXPECT_FALSE(t->painted()) << name;
        EXPECT_EQ(t->name(), name);
        EXPECT_EQ(t->pixels(), make()->pixels()) << name << ": deterministic";
        EXPECT_EQ(t->Pixel(0, 0), make()->Pixel(0, 0)) << name;
    }
    const TexturePtr checker = Texture::Checker(4, 2, a, b);
    EXPECT_EQ(checker->Pixel(0, 0), Texture::Solid(a)->Pixel(0, 0));
    EXPECT_EQ(checker->Pixel(2, 0), Texture::Solid(b)->Pixel(0, 0));
    EXPECT_EQ(checker->Pixel(2, 2), Texture::Solid(a)->Pixel(0, 0));
}

// A quad filling the view, textured, under an orthographic camera.
class DeferredTextureDraw : public ::testing::Test {
protected:
    static constexpr int kW = 64, kH = 64;

    void Build(eng::Scene& scene, const TexturePtr& texture) {
        eng::GameObject& camGo = scene.CreateObject("camera");
        camGo.transform().SetPosition({0, 0, -5});
        auto& camera = camGo.AddComponent<eng::Camera>();
        camera.SetBackgroundColor(Rgba::Black());
        camera.SetOrthographic(true);
        camera.SetOrthographicSize(1.0f);
        auto mat = eng::Material::Unlit(Rgba::White());
        mat->SetMainTexture(texture);
        eng::GameObject& quad = scene.CreateObject("quad");
        quad.AddComponent<eng::MeshRenderer>(std::make_shared<eng::Mesh>(eng::shapes::Quad(2.0f, 2.0f)), mat);
    }
};

TEST_F(DeferredTextureDraw, AHeadlessFrameNeverPaints) {
    eng::Screen::SetSize(kW, kH);
    int runs = 0;
    auto t = Texture::Deferred(8, 8, Counted(8, 8, runs));
    {
        eng::Scene scene;  // the null backend
        Build(scene, t);
        for (int i = 0; i < 3; ++i) scene.Frame();
    }
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(t->painted());
    eng::Screen::SetSize(eng::Screen::kDefaultWidth, eng::Screen::kDefaultHeight);
}

TEST_F(DeferredTextureDraw, TheUploadPaintsAndDrawsWhatAnImmediateTextureDraws) {
    testsupport::GlTestWindow window;
    if (!window.Open(kW, kH)) GTEST_SKIP() << "no GL window: " << window.error();
    eng::Screen::SetSize(kW, kH);
    const auto draw = [&](const TexturePtr& texture) {
        eng::Scene scene;
        auto backend = eng::GlBackend::Create();
        EXPECT_TRUE(backend && backend->SetOffscreenTarget(kW, kH));
        if (!backend) return std::vector<std::uint8_t>{};
        eng::GlBackend* b = backend.get();
        scene.System<eng::RenderSystem>().SetBackend(std::move(backend));
        Build(scene, texture);
        scene.Frame();
        return b->ReadPixels(kW, kH);
    };
    const Rgba a(1.0f, 0.5f, 0.0f), b(0.0f, 0.25f, 1.0f);
    const TexturePtr painted = Texture::Checker(8, 4, a, b);
    auto immediate = std::make_shared<Texture>(8, 8, painted->pixels(), "checker");
    immediate->SetFilter(eng::TextureFilter::Nearest);

    int runs = 0;
    auto deferred = Texture::Deferred(8, 8, [&runs, a, b] {
        ++runs;
        return Texture::Checker(8, 4, a, b)->pixels();
    });
    deferred->SetFilter(eng::TextureFilter::Nearest);
    const auto shown = draw(deferred);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(deferred->painted());
    const auto expected = draw(immediate);
    EXPECT_EQ(shown, expected);
    // Both colours of the board are on screen: the texture, not white, was drawn.
    int orange = 0, blue = 0;
    for (std::size_t i = 0; i + 3 < shown.size(); i += 4) {
        orange += shown[i] == 255 && shown[i + 2] == 0;
        blue += shown[i] == 0 && shown[i + 2] == 255;
    }
    EXPECT_GT(orange, kW * kH / 4);
    EXPECT_GT(blue, kW * kH / 4);
    eng::Screen::SetSize(eng::Screen::kDefaultWidth, eng::Screen::kDefaultHeight);
}

}  // namespace
