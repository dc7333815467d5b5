// The GL backend drawing real frames (Mesa's llvmpipe through SDL's offscreen driver, so no display is
// needed), read back pixel by pixel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <map>
#include <random>
#include <set>

#include <unistd.h>

#include "engine/core/FrameTrace.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/GlBackend.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shapes.h"
#include "engine/render/TextMesh.h"
#include "tests/support/GlTestWindow.h"

namespace {

using eng::Rgba;
using eng::Vec3;

constexpr int kW = 160, kH = 120;

struct Pixel {
    int r, g, b;
    bool operator<(const Pixel& o) const { return std::tie(r, g, b) < std::tie(o.r, o.g, o.b); }
    bool operator==(const Pixel& o) const { return r == o.r && g == o.g && b == o.b; }
};

int Byte(float v) { return static_cast<int>(std::lround(eng::Clamp01(v) * 255.0f)); }

class GlRenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { window.Open(kW, kH); }
    static void TearDownTestSuite() { window.Close(); }
    void SetUp() override {
        if (!window) GTEST_SKIP() << "no GL window: " << window.error();
        eng::Screen::SetSize(kW, kH);
        auto b = eng::GlBackend::Create();
        ASSERT_TRUE(b);
        ASSERT_TRUE(b->SetOffscreenTarget(kW, kH));
        backend = b.get();
        scene = std::make_unique<eng::Scene>();
        scene->System<eng::RenderSystem>().SetBackend(std::move(b));
        eng::GameObject& camGo = scene->CreateObject("camera");
        camGo.transform().SetPosition({0, 0, -5});
        camera = &camGo.AddComponent<eng::Camera>();
        camera->SetBackgroundColor(Rgba::Black());
        eng::GameObject& lightGo = scene->CreateObject("light");
        lightGo.transform().LookAt({-1, 0, 0});  // shines towards -x: lit from the right
        lightGo.AddComponent<eng::Light>();
        scene->System<eng::RenderSystem>().SetAmbient(Rgba(0, 0, 0));
    }
    void TearDown() override {
        scene.reset();
        eng::Screen::SetSize(eng::Screen::kDefaultWidth, eng::Screen::kDefaultHeight);
    }
    eng::GameObject& Add(const eng::MeshData& shape, eng::MaterialPtr mat, const Vec3& pos) {
        eng::GameObject& g = scene->CreateObject("thing");
        g.transform().SetPosition(pos);
        g.AddComponent<eng::MeshRenderer>(std::make_shared<eng::Mesh>(shape), std::move(mat));
        return g;
    }
    std::vector<std::uint8_t> Render() {
        scene->Frame();
        return backend->ReadPixels(kW, kH);
    }
    static Pixel At(const std::vector<std::uint8_t>& px, int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * kW + static_cast<std::size_t>(x)) * 4;
        return {px[i], px[i + 1], px[i + 2]};
    }
    Pixel AtWorld(const std::vector<std::uint8_t>& px, const Vec3& w) {
        const Vec3 s = camera->WorldToScreenPoint(w);
        return At(px, static_cast<int>(s.x), static_cast<int>(s.y));
    }
    static std::map<Pixel, int> Histogram(const std::vector<std::uint8_t>& px) {
        std::map<Pixel, int> h;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) ++h[At(px, x, y)];
        h.erase(Pixel{0, 0, 0});  // the background
        return h;
    }

    static inline testsupport::GlTestWindow window;
    std::unique_ptr<eng::Scene> scene;
    eng::Camera* camera = nullptr;
    eng::GlBackend* backend = nullptr;
};

TEST_F(GlRenderTest, ToonShadingGivesHardBandsFromShadowToHighlight) {
    const Rgba base(0.8f, 0.6f, 0.4f), high(1.0f, 1.0f, 0.9f), shadow(0.3f, 0.3f, 0.5f);
    auto mat = eng::Material::Toon(base);
    mat->SetColor("_HColor", high);
    mat->SetColor("_SColor", shadow);
    Add(eng::shapes::Sphere(1.6f, 32, 48), mat, {0, 0, 0});
    for (const int bands : {3, 2}) {
        mat->SetFloat("_RampBands", static_cast<float>(bands));
        const auto h = Histogram(Render());
        std::set<Pixel> expected;
        for (int k = 0; k < bands; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(bands - 1);
            expected.insert({Byte(base.r * (shadow.r + (high.r - shadow.r) * t)),
                             Byte(base.g * (shadow.g + (high.g - shadow.g) * t)),
                             Byte(base.b * (shadow.b + (high.b - shadow.b) * t))});
        }
        ASSERT_EQ(h.size(), static_cast<std::size_t>(bands)) << bands << " bands";
        for (const auto& [colour, count] : h) {
            bool close = false;
            for (const Pixel& e : expected)
                close = close || (std::abs(e.r - colour.r) <= 1 && std::abs(e.g - colour.g) <= 1 && std::abs(e.b - colour.b) <= 1);
            EXPECT_TRUE(close) << colour.r << "," << colour.g << "," << colour.b;
            EXPECT_GT(count, 100);
        }
    }
}

TEST_F(GlRenderTest, ToonVariantsDrawTheSamePixelsAsTheFullShader) {
    // A turned box shows three faces in three bands. Drawn with the variants the backend picks for it
    // (its light worked out per face, no texture fetch without a texture) and with the full shader
    // (a zero-area triangle of another normal makes the faces count as not flat; a white texture of
    // its own is sampled), the pixels must be the same.
    auto mat = eng::Material::Toon(Rgba(0.8f, 0.6f, 0.4f));
    mat->SetColor("_HColor", Rgba(1.0f, 1.0f, 0.9f));
    mat->SetColor("_SColor", Rgba(0.3f, 0.3f, 0.5f));
    eng::MeshData flat = eng::shapes::Box({1.6f, 1.6f, 1.6f});
    eng::MeshData notFlat = flat;
    eng::Vertex odd = notFlat.vertices[0];
    odd.normal = {0.0f, 1.0f, 0.0f};
    notFlat.vertices.push_back(odd);
    const auto last = static_cast<std::uint32_t>(notFlat.vertices.size() - 1);
    notFlat.indices.insert(notFlat.indices.end(), {notFlat.indices[0], notFlat.indices[0], last});
    ASSERT_TRUE(eng::Mesh(flat).facesFlat());
    ASSERT_FALSE(eng::Mesh(notFlat).facesFlat());

    eng::GameObject& g = Add(flat, mat, {0, 0, 0});
    g.transform().SetEulerAngles({30, -60, 0});
    auto* r = g.GetComponent<eng::MeshRenderer>();
    const auto firstFrame = Render();
    EXPECT_EQ(Histogram(firstFrame).size(), 3u) << "three faces, three bands";
    for (const bool textured : {false, true}) {
        mat->SetMainTexture(textured ? eng::Texture::Solid(Rgba::White(), 2) : nullptr);
        for (const eng::MeshData* shape : {&flat, &notFlat}) {
            r->SetMesh(std::make_shared<eng::Mesh>(*shape));
            EXPECT_EQ(eng::ShaderVariantOf(*mat, *r->mesh()),
                      (textured ? eng::kVariantTextured : 0u) | (shape == &flat ? eng::kVariantFaceLit : 0u));
            EXPECT_TRUE(Render() == firstFrame) << "textured " << textured << ", flat " << (shape == &flat);
        }
    }
}

TEST_F(GlRenderTest, LeavingOutWhatSolidBoxesHideChangesNoPixel) {
    // Rooms of random walls and boards (some turned, some near the eye, some cut by the near plane),
    // with things of every shape and kind scattered in front of, between and behind them: drawn with
    // and without occlusion culling, the pictures are the same, while much is left out.
    std::mt19937 random(7);
    const auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    const std::vector<eng::MeshData> shapes = {eng::shapes::Box({0.4f, 0.4f, 0.4f}), eng::shapes::Sphere(0.25f),
                                               eng::shapes::Cylinder(0.15f, 0.5f), eng::shapes::Torus(0.2f, 0.07f)};
    std::vector<eng::MaterialPtr> looks = {eng::Material::Toon(Rgba(0.9f, 0.3f, 0.2f)), eng::Material::Unlit(Rgba(0.2f, 0.8f, 0.3f)),
                                           eng::Material::Transparent(Rgba(0.3f, 0.4f, 1.0f, 0.6f))};
    auto wallLook = eng::Material::Toon(Rgba(0.8f, 0.8f, 0.85f));
    auto wallMesh = std::make_shared<eng::Mesh>(eng::shapes::Box({1, 1, 1}));
    long long drawnWith = 0, drawnWithout = 0;
    for (int room = 0; room < 12; ++room) {
        scene.reset();  // one scene at a time
        scene = std::make_unique<eng::Scene>();
        auto b = eng::GlBackend::Create();
        ASSERT_TRUE(b && b->SetOffscreenTarget(kW, kH));
        backend = b.get();
        scene->System<eng::RenderSystem>().SetBackend(std::move(b));
        eng::GameObject& camGo = scene->CreateObject("camera");
        camGo.transform().SetPosition({0, 0, -5});
        camGo.transform().SetEulerAngles({uniform(-10, 10), uniform(-15, 15), 0});
        camera = &camGo.AddComponent<eng::Camera>();
        camera->SetClipPlanes(0.3f, 60.0f);
        scene->CreateObject("light").AddComponent<eng::Light>();
        for (int w = 0; w < 6; ++w) {
            eng::GameObject& wall = scene->CreateObject("wall");
            wall.transform().SetPosition({uniform(-4, 4), uniform(-2, 2), uniform(-4.8f, 8)});
            wall.transform().SetEulerAngles({uniform(-20, 20), uniform(-60, 60), uniform(-20, 20)});
            wall.transform().SetLocalScale({uniform(1, 5), uniform(1, 4), uniform(0.01f, 0.6f)});
            wall.AddComponent<eng::MeshRenderer>(wallMesh, wallLook);
        }
        for (int t = 0; t < 60; ++t) {
            eng::GameObject& thing = Add(shapes[static_cast<std::size_t>(t) % shapes.size()],
                                         looks[static_cast<std::size_t>(t / 4) % looks.size()],
                                         {uniform(-6, 6), uniform(-3, 3), uniform(-4, 16)});
            thing.transform().SetEulerAngles({uniform(0, 360), uniform(0, 360), 0});
        }
        const auto with = Render();
        drawnWith += scene->System<eng::RenderSystem>().lastFrame().instances;
        camera->SetUseOcclusionCulling(false);
        const auto without = Render();
        drawnWithout += scene->System<eng::RenderSystem>().lastFrame().instances;
        int differ = 0;
        for (std::size_t i = 0; i < with.size(); i += 4) differ += with[i] != without[i] || with[i + 1] != without[i + 1] || with[i + 2] != without[i + 2];
        EXPECT_EQ(differ, 0) << "room " << room;
    }
    EXPECT_LT(drawnWith, drawnWithout * 9 / 10) << "little was left out: the rooms test nothing";
}

TEST_F(GlRenderTest, OutlineMaterialRingsTheBody) {
    auto body = eng::Material::Unlit(Rgba(0, 1, 0));
    auto outline = std::make_shared<eng::Material>(eng::Shader::Outline());
    outline->SetColor("_OutlineColor", Rgba(1, 0, 1));
    outline->SetFloat("_Outline", 0.1f);
    eng::GameObject& g = Add(eng::shapes::Sphere(1.0f, 16, 32), body, {0, 0, 0});
    g.GetComponent<eng::MeshRenderer>()->SetSharedMaterials({body, outline});
    const auto px = Render();
    EXPECT_EQ(AtWorld(px, {0, 0, -1}), (Pixel{0, 255, 0}));
    EXPECT_EQ(AtWorld(px, {1.05f, 0, 0}), (Pixel{255, 0, 255}));  // just outside the body
    EXPECT_EQ(AtWorld(px, {1.25f, 0, 0}), (Pixel{0, 0, 0}));      // beyond the outline
}

TEST_F(GlRenderTest, RecolouringASharedMaterialRecoloursEveryUserButNotOwnCopies) {
    auto shared = eng::Material::Unlit(Rgba(1, 0, 0));
    eng::GameObject& a = Add(eng::shapes::Box({1, 1, 1}), shared, {-1.2f, 0, 0});
    eng::GameObject& b = Add(eng::shapes::Box({1, 1, 1}), shared, {1.2f, 0, 0});
    auto px = Render();
    EXPECT_EQ(AtWorld(px, {-1.2f, 0, -0.5f}), (Pixel{255, 0, 0}));
    EXPECT_EQ(AtWorld(px, {1.2f, 0, -0.5f}), (Pixel{255, 0, 0}));
    shared->SetColor(Rgba(0, 0, 1));
    b.GetComponent<eng::MeshRenderer>()->material()->SetColor(Rgba(0, 1, 0));
    px = Render();
    EXPECT_EQ(AtWorld(px, {-1.2f, 0, -0.5f}), (Pixel{0, 0, 255}));
    EXPECT_EQ(AtWorld(px, {1.2f, 0, -0.5f}), (Pixel{0, 255, 0}));
    (void)a;
}

TEST_F(GlRenderTest, TextureTilingRepeatsTheTexture) {
    auto tex = eng::Texture::Checker(2, 2, Rgba::White(), Rgba(0, 0, 1));
    tex->SetFilter(eng::TextureFilter::Nearest);
    auto mat = eng::Material::Unlit(Rgba::White());
    mat->SetMainTexture(tex);
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(1.0f);
    // A quad exactly as wide as the view.
    Add(eng::shapes::Quad(2.0f * kW / kH, 2.0f), mat, {0, 0, 0});
    const auto changesAlongTheMiddleRow = [&] {
        const auto px = Render();
        int changes = 0;
        for (int x = 1; x < kW; ++x) changes += At(px, x, kH / 4) == At(px, x - 1, kH / 4) ? 0 : 1;
        return changes;
    };
    EXPECT_EQ(changesAlongTheMiddleRow(), 1);
    mat->SetMainTextureScale({3, 1});
    EXPECT_EQ(changesAlongTheMiddleRow(), 5);
}

TEST_F(GlRenderTest, AMipmappedTextureDrawnSmallShowsTheMeanOfItsTexels) {
    // Black and white cells of 4x4 texels: drawn at an eighth of its size and more, only the mean
    // grey of the mip chain's small levels is left. A chain missing levels draws black.
    auto tex = eng::Texture::Checker(64, 16, Rgba::White(), Rgba::Black());
    ASSERT_EQ(tex->filter(), eng::TextureFilter::Mipmapped);
    auto mat = eng::Material::Unlit(Rgba::White());
    mat->SetMainTexture(tex);
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(1.0f);
    Add(eng::shapes::Quad(8.0f * 2.0f / kH, 8.0f * 2.0f / kH), mat, {0, 0, 0});  // 8 pixels across
    const auto px = Render();
    const Pixel centre = At(px, kW / 2, kH / 2);
    EXPECT_NEAR(centre.r, 128, 2);
    EXPECT_EQ(centre.r, centre.g);
    EXPECT_EQ(centre.r, centre.b);
}

TEST_F(GlRenderTest, TransparentBlendsOverOpaque) {
    Add(eng::shapes::Quad(3, 3), eng::Material::Unlit(Rgba(1, 0, 0)), {0, 0, 1});
    Add(eng::shapes::Quad(1, 1), eng::Material::Transparent(Rgba(1, 1, 1, 0.5f)), {0, 0, 0});
    const auto px = Render();
    const Pixel p = AtWorld(px, {0, 0, 0});
    EXPECT_EQ(p.r, 255);
    EXPECT_NEAR(p.g, 128, 1);
    EXPECT_NEAR(p.b, 128, 1);
    EXPECT_EQ(AtWorld(px, {1.2f, 1.2f, 1}), (Pixel{255, 0, 0}));
}

TEST_F(GlRenderTest, InstancedBatchesDrawEveryObjectInPlace) {
    auto red = eng::Material::Unlit(Rgba(1, 0, 0));
    auto green = eng::Material::Unlit(Rgba(0, 1, 0));
    const auto mesh = std::make_shared<eng::Mesh>(eng::shapes::Box({0.15f, 0.15f, 0.15f}));
    std::vector<Vec3> positions;
    for (int i = 0; i < 200; ++i) {
        const Vec3 p(static_cast<float>(i % 20) * 0.25f - 2.4f, static_cast<float>(i / 20) * 0.25f - 1.2f, 0.0f);
        positions.push_back(p);
        eng::GameObject& g = scene->CreateObject("box");
        g.transform().SetPosition(p);
        g.AddComponent<eng::MeshRenderer>(mesh, i % 2 ? green : red);
    }
    const auto px = Render();
    // Two materials differing only in "_Color": one draw, each instance in its own colour.
    EXPECT_EQ(scene->System<eng::RenderSystem>().lastFrame().drawCalls, 1);
    EXPECT_EQ(scene->System<eng::RenderSystem>().lastFrame().instances, 200);
    for (int i : {0, 1, 57, 198, 199})
        EXPECT_EQ(AtWorld(px, positions[static_cast<std::size_t>(i)] - Vec3(0, 0, 0.075f)),
                  (i % 2 ? Pixel{0, 255, 0} : Pixel{255, 0, 0}))
            << i;
}

TEST_F(GlRenderTest, TextMeshDrawsItsGlyphsInItsColour) {
    if (!eng::Font::Default()) GTEST_SKIP() << "no DejaVu font installed";
    eng::GameObject& g = scene->CreateObject("price");
    auto& text = g.AddComponent<eng::TextMesh>("150$");
    text.SetCharacterSize(1.0f);  // one world unit per line: about 20 pixels here
    text.material()->SetColor(Rgba(0, 1, 1));
    const auto h = Histogram(Render());
    int cyan = 0, total = 0;
    for (const auto& [c, n] : h) {
        total += n;
        if (c.r == 0 && c.g == c.b) cyan += n;
    }
    EXPECT_GT(cyan, 300);  // glyph pixels, edges blended towards the black background
    EXPECT_EQ(cyan, total);
}

TEST_F(GlRenderTest, ScreenshotsKeepTheirRowsTheRightWayUp) {
    // Red at the top of the screen, blue at the bottom.
    Add(eng::shapes::Quad(4, 1), eng::Material::Unlit(Rgba(1, 0, 0)), {0, 1.2f, 0});
    Add(eng::shapes::Quad(4, 1), eng::Material::Unlit(Rgba(0, 0, 1)), {0, -1.2f, 0});
    const auto px = Render();
    const std::string path = (std::filesystem::temp_directory_path() / "plinkora-gl-test.png").string();
    ASSERT_TRUE(eng::WritePng(path, kW, kH, px));
    std::string error;
    const auto tex = eng::Texture::LoadPng(path, &error);
    ASSERT_TRUE(tex) << error;
    // Texture rows run from the bottom, like the frame: the top row is red in both.
    const Vec3 top = camera->WorldToScreenPoint({0, 1.2f, 0});
    const Vec3 bottom = camera->WorldToScreenPoint({0, -1.2f, 0});
    EXPECT_EQ(tex->Pixel(kW / 2, static_cast<int>(top.y)), Rgba(1, 0, 0));
    EXPECT_EQ(tex->Pixel(kW / 2, static_cast<int>(bottom.y)), Rgba(0, 0, 1));
    std::filesystem::remove(path);
}

// Drawn at half the resolution and stretched over the frame: the same picture, coarser. Flat colours
// stay exact away from their edges.
TEST_F(GlRenderTest, ARenderScaleDrawsTheSceneSmallerAndStretchesItOverTheFrame) {
    Add(eng::shapes::Quad(2, 2), eng::Material::Unlit(Rgba(1, 0, 0)), {-1.5f, 0, 0});
    Add(eng::shapes::Quad(2, 2), eng::Material::Unlit(Rgba(0, 0, 1)), {1.5f, 0, 0});
    const auto full = Render();
    backend->SetRenderScale(0.5f);
    const auto half = Render();
    backend->SetRenderScale(1.0f);
    for (const Vec3& w : {Vec3(-1.5f, 0, 0), Vec3(1.5f, 0, 0), Vec3(0, 1.8f, 0)})
        EXPECT_EQ(AtWorld(half, w), AtWorld(full, w)) << w.x << " " << w.y;
    int differ = 0;
    for (std::size_t i = 0; i < full.size(); i += 4) differ += full[i] != half[i] || full[i + 2] != half[i + 2];
    EXPECT_LT(differ, kW * kH / 10);  // only along the edges
    EXPECT_EQ(Render(), full);        // back at full resolution: the very same pixels
}

// With warm-ups on, a render scale that drops while the game runs meets no draw state the frames before
// had not drawn into a target of the scaled one's formats (the trace notes each state's first draw in
// each target: where a driver compiles), and the stretch was done once before too. The warm-ups leave
// no pixel of their own. Without them, the scaled frame is where each state is first drawn scaled.
TEST_F(GlRenderTest, WarmUpsDrawEveryStateOfTheSceneIntoTheScaledTargetBeforeTheScaleDrops) {
    auto textured = eng::Material::Toon(Rgba(1, 1, 1));
    textured->SetTexture("_MainTex", eng::Texture::Checker(16, 4, Rgba(1, 0, 0), Rgba(0, 0, 1)));
    auto clamped = eng::Texture::Gradient(6, 10, Rgba(0, 1, 0), Rgba(1, 1, 0));  // sides no powers of two
    clamped->SetWrap(eng::TextureWrap::Clamp);
    clamped->SetFilter(eng::TextureFilter::Linear);
    auto glass = eng::Material::Transparent(Rgba(1, 1, 1, 0.5f));
    glass->SetTexture("_MainTex", clamped);
    Add(eng::shapes::Box({1, 1, 1}), eng::Material::Toon(Rgba(0.9f, 0.6f, 0.2f)), {-1.5f, 0, 0});
    Add(eng::shapes::Box({1, 1, 1}), textured, {1.5f, 0, 0});
    Add(eng::shapes::Quad(2, 2), glass, {0, 0, -1});
    Add(eng::shapes::Quad(1, 1), eng::Material::Unlit(Rgba(0, 1, 1)), {0, 1.2f, 0});

    for (const bool warmUps : {true, false}) {
        SCOPED_TRACE(warmUps ? "warm-ups on" : "warm-ups off");
        auto b = eng::GlBackend::Create();
        ASSERT_TRUE(b);
        ASSERT_TRUE(b->SetOffscreenTarget(kW, kH));
        b->SetWarmUp(warmUps);
        backend = b.get();
        scene->System<eng::RenderSystem>().SetBackend(std::move(b));
        eng::trace::Enable(true);
        const auto first = Render();
        for (int frame = 1; frame < 8; ++frame) EXPECT_EQ(Render(), first) << "frame " << frame;
        std::vector<std::string> warmed = eng::trace::TakeNotes();
        backend->SetRenderScale(0.5f);
        Render();
        const std::vector<std::string> scaled = eng::trace::TakeNotes();
        eng::trace::Enable(false);
        backend->SetRenderScale(1.0f);

        std::vector<std::string> firstDrawnScaled;
        for (const std::string& note : scaled)
            if (note.rfind("state: ", 0) == 0) firstDrawnScaled.push_back(note);
        const auto count = [](const std::vector<std::string>& notes, const std::string& prefix) {
            return std::count_if(notes.begin(), notes.end(),
                                 [&](const std::string& n) { return n.rfind(prefix, 0) == 0; });
        };
        if (warmUps) {
            EXPECT_TRUE(firstDrawnScaled.empty()) << firstDrawnScaled.front();
            EXPECT_EQ(count(warmed, "warm-up: "), 5);  // four states and the stretch
        } else {
            EXPECT_EQ(firstDrawnScaled.size(), 4u);  // Toon plain and textured, Unlit, Transparent
            EXPECT_EQ(count(warmed, "warm-up: "), 0);
        }
    }
}

// Linked programs go to the cache the first time and come back from it the next: the same pixels.
TEST_F(GlRenderTest, ProgramBinariesAreCachedAndReusedWhereTheDriverGivesThem) {
    const auto dir = std::filesystem::temp_directory_path() / ("plinkora-programs-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    Add(eng::shapes::Box({1, 1, 1}), eng::Material::Toon(Rgba(0.9f, 0.6f, 0.2f)), {0, 0, 0});
    backend->SetProgramCache(dir.string());
    const auto compiled = Render();
    const bool cached = std::filesystem::exists(dir) && !std::filesystem::is_empty(dir);
    if (!cached) GTEST_SKIP() << "this driver hands out no program binaries";
    // A fresh backend reads the programs back; a damaged file is compiled afresh and replaced.
    for (const bool damage : {false, true}) {
        if (damage)
            for (const auto& f : std::filesystem::directory_iterator(dir)) std::ofstream(f.path(), std::ios::trunc) << "junk!";
        auto b = eng::GlBackend::Create();
        ASSERT_TRUE(b);
        ASSERT_TRUE(b->SetOffscreenTarget(kW, kH));
        b->SetProgramCache(dir.string());
        backend = b.get();
        scene->System<eng::RenderSystem>().SetBackend(std::move(b));
        EXPECT_EQ(Render(), compiled) << (damage ? "damaged cache" : "cache");
    }
    for (const auto& f : std::filesystem::directory_iterator(dir)) EXPECT_GT(std::filesystem::file_size(f.path()), 5u);
    std::filesystem::remove_all(dir);
}

}  // namespace
