// Text, sprites, particles and trails: what they lay out and simulate, without a GPU.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/render/Font.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"

namespace {

using eng::Rgba;
using eng::Vec3;

// Checks text, particle, trail and sprite components by reading back layout sizes, bounds,
// particle and point counts and per-frame draw statistics, with no pixel compared. Component tests
// share a fixture that gives each test its own scene, and time moves on there through
// scene.Frame(), ps.Simulate() or an explicit time passed to trail.Sample(). Batching tests put in
// this backend, which overrides nothing but its name; the draw calls and instances they check come
// from RenderSystem's lastFrame(), so a frame must run first.
struct CountingBackend final : eng::RenderBackend {
    const char* name() const override { return "counting"; }
};

// Expands to an if followed by a declaration, so it needs a braced scope such as a test body, and
// the caller supplies the last semicolon. GTEST_SKIP returns from the test, so the dereference is
// not reached without a font.
#define REQUIRE_FONT()                                                      \
    if (!eng::Font::Default()) GTEST_SKIP() << "no DejaVu font installed"; \
    const eng::Font& font = *eng::Font::Default()

// The options object is reused and changed step by step, so each check depends on the settings
// left by those before it.
TEST(Font, LayoutLinesAlignmentAndWrapping) {
    REQUIRE_FONT();
    eng::TextLayoutOptions o;
    o.size = 1.0f;
    const auto one = font.Layout("A", o);
    const auto two = font.Layout("AA", o);
    EXPECT_GT(two.size().x, one.size().x * 1.5f);
    EXPECT_EQ(one.lineCount, 1);
    EXPECT_FLOAT_EQ(one.max.y, 0.0f);
    EXPECT_FLOAT_EQ(one.min.y, -1.0f);  // one line is `size` high

    const auto lines = font.Layout("LEVEL\n8", o);
    EXPECT_EQ(lines.lineCount, 2);
    // The first line takes its size of 1, and the second adds one LineHeight, not another size.
    EXPECT_NEAR(lines.size().y, 1.0f + font.LineHeight(1.0f), 1e-4f);

    o.alignment = eng::TextAlignment::Center;
    const auto centred = font.Layout("150", o);
    EXPECT_NEAR(centred.min.x, -centred.max.x, 1e-4f);
    o.alignment = eng::TextAlignment::Right;
    EXPECT_NEAR(font.Layout("150", o).max.x, 0.0f, 1e-4f);

    // Back to Left before wrapping, since the Right alignment set above would otherwise carry
    // over.
    o.alignment = eng::TextAlignment::Left;
    // Just wide enough for the first two words: the 0.01 absorbs rounding, and "honey" has to go
    // to a second line.
    o.maxWidth = font.LineWidth("milk and", 1.0f) + 0.01f;
    const auto wrapped = font.Layout("milk and honey", o);
    EXPECT_EQ(wrapped.lineCount, 2);
    EXPECT_LE(wrapped.size().x, o.maxWidth);
    o.maxWidth = 0.1f;  // narrower than any word: one word per line, none split
    EXPECT_EQ(font.Layout("milk and honey", o).lineCount, 3);

    // Characters the atlas lacks are drawn as '?'.
    EXPECT_FLOAT_EQ(font.LineWidth("\xe4\xb8\x80", 1.0f), font.LineWidth("?", 1.0f));
    EXPECT_GT(font.LineWidth("5\xe2\x82\xac", 1.0f), font.LineWidth("5", 1.0f));  // the euro sign exists
}

// Malformed input yields U+FFFD and decoding goes on with the next byte that was not consumed. In
// the last case the '(' that breaks the sequence comes out as itself and is not swallowed.
TEST(Font, Utf8Decoding) {
    const struct {
        std::string text;
        std::vector<std::uint32_t> cps;
    } cases[] = {{"a\xc3\xa9", {'a', 0xE9}},
                 {"\xe2\x82\xac!", {0x20AC, '!'}},
                 {"\xf0\x9f\x98\x80", {0x1F600}},
                 {"\xc3", {0xFFFD}},              // cut short
                 {"\x80z", {0xFFFD, 'z'}},        // stray continuation byte
                 {"\xe2(z", {0xFFFD, '(', 'z'}}};  // bad continuation
    for (const auto& c : cases) {
        std::vector<std::uint32_t> got;
        // The loop has no increment: NextCodepoint moves i itself, and must do so even on bad
        // bytes or the loop would never end.
        for (std::size_t i = 0; i < c.text.size();) got.push_back(eng::NextCodepoint(c.text, i));
        EXPECT_EQ(got, c.cps) << c.text;
    }
}

// GoogleTest builds a new fixture for each test, so objects don't leak from one to the next. The
// aliases of this class below give each group of tests its own suite name.
class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Time::Reset();
        eng::Screen::SetSize(540, 960);
    }
    eng::Scene scene;
};

using TextMeshTest = SceneFixture;

TEST_F(TextMeshTest, AnchorPlacesTheBlockAndSizeScalesIt) {
    REQUIRE_FONT();
    (void)font;
    auto& t = scene.CreateObject("tag").AddComponent<eng::TextMesh>("120");
    const eng::Bounds centred = t.localBounds();
    EXPECT_NEAR(centred.center().x, 0.0f, 1e-3f);
    EXPECT_NEAR(centred.center().y, 0.0f, 0.05f);
    EXPECT_NEAR(centred.size().y, 1.0f, 0.25f);  // glyph boxes of one line of 1 world unit
    // Anchored at its upper left, the block must lie to the right of and below the object's
    // origin, give or take 0.01.
    t.SetAnchor(eng::TextAnchor::UpperLeft);
    t.SetAlignment(eng::TextAlignment::Left);
    const eng::Bounds ul = t.localBounds();
    EXPECT_GE(ul.min.x, -0.01f);
    EXPECT_LE(ul.max.y, 0.01f);
    t.SetCharacterSize(0.5f);
    t.SetFontSize(4);  // a line of 0.2 world units
    // The width must shrink by the same factor as the line height, which goes from 1 to 0.2 world
    // units.
    EXPECT_NEAR(t.localBounds().size().x, ul.size().x * 0.2f, 0.01f);
    t.SetText("");
    EXPECT_TRUE(t.worldBounds().empty());
}

// Both copies start with the template's "10". Were the mesh shared, the longer text set on one
// would widen the other too and the width comparison would fail.
TEST_F(TextMeshTest, CopiesGetTheirOwnMeshAndCanTakeTheirOwnMaterial) {
    REQUIRE_FONT();
    (void)font;
    eng::GameObject& tpl = scene.CreateTemplate("price");
    tpl.AddComponent<eng::TextMesh>("10");
    auto& a = *scene.Instantiate(tpl).GetComponent<eng::TextMesh>();
    auto& b = *scene.Instantiate(tpl).GetComponent<eng::TextMesh>();
    b.SetText("99999");
    EXPECT_LT(a.localBounds().size().x, b.localBounds().size().x);
    EXPECT_EQ(a.sharedMaterial(), b.sharedMaterial());
    // material() gives b a material of its own, so the red doesn't reach a; the copy still has to
    // carry the font atlas as its texture.
    b.material()->SetColor(Rgba(1, 0, 0));
    EXPECT_EQ(a.sharedMaterial()->color(), Rgba::White());
    EXPECT_EQ(b.sharedMaterial()->mainTexture(), eng::Font::Default()->atlas());
}

using ParticleTest = SceneFixture;

TEST_F(ParticleTest, BurstsRateStopAndClear) {
    eng::ParticleSettings s;
    s.playOnAwake = false;
    s.looping = true;
    // Longer than the 1.6 s simulated below, so the loop doesn't come round during the test.
    s.duration = 10.0f;
    s.startLifetime = {0.5f, 0.5f};
    s.rateOverTime = 20.0f;
    s.bursts = {{0.0f, 30}};
    auto& ps = scene.CreateObject("fx").AddComponent<eng::ParticleSystem>(s);
    EXPECT_FALSE(ps.isPlaying());
    ps.Play();
    ps.Simulate(0.1f);
    // 30 from the burst plus 20 per second * 0.1 s = 2.
    EXPECT_EQ(ps.particleCount(), 32u);  // the burst and two from the rate
    for (int i = 0; i < 9; ++i) ps.Simulate(0.1f);
    // The burst is gone after its half second; the rate keeps about 10 alive.
    EXPECT_NEAR(static_cast<double>(ps.particleCount()), 10.0, 2.0);
    ps.Stop();
    EXPECT_TRUE(ps.isPlaying());  // living particles finish their lives
    ps.Simulate(0.6f);
    EXPECT_EQ(ps.particleCount(), 0u);
    EXPECT_FALSE(ps.isPlaying());
    // Emit works on a stopped system too; Stop(true) then drops the living particles at once
    // instead of letting them finish.
    ps.Emit(5);
    EXPECT_EQ(ps.particleCount(), 5u);
    ps.Stop(true);
    EXPECT_EQ(ps.particleCount(), 0u);
}

TEST_F(ParticleTest, ConfettiFallsAndAFinishedBurstRemovesItsObject) {
    auto s = eng::ParticleSettings::Confetti();
    s.stopAction = eng::ParticleStopAction::Destroy;
    eng::GameObject& go = scene.CreateObject("confetti");
    auto& ps = go.AddComponent<eng::ParticleSystem>(s);
    ps.Play();
    scene.Frame();
    EXPECT_EQ(ps.particleCount(), 120u);
    float highest = 0.0f;
    for (int i = 0; i < 30; ++i) {
        scene.Frame();
        highest = std::max(highest, ps.worldBounds().max.y);
    }
    EXPECT_GT(highest, 1.0f);  // thrown up
    // The handle turns false when the object is destroyed. From then on the references go and ps
    // must not be used, so the loop tests the handle alone.
    eng::Handle<eng::GameObject> handle(go);
    for (int i = 0; i < 60 * 6 && handle; ++i) scene.Frame();
    EXPECT_FALSE(handle);  // gone once its last flake fell
}

TEST_F(ParticleTest, UnseenParticlesLiveAndDieOnTheSameFrames) {
    // Counts the frames until the system's stop action destroys its object, capped at 600.
    auto framesToLast = [this](bool presented) {
        scene.SetPresented(presented);
        auto s = eng::ParticleSettings::Confetti();
        s.stopAction = eng::ParticleStopAction::Destroy;
        eng::GameObject& go = scene.CreateObject("confetti");
        go.AddComponent<eng::ParticleSystem>(s).Play();
        eng::Handle<eng::GameObject> handle(go);
        int frames = 0;
        for (; frames < 60 * 10 && handle; ++frames) scene.Frame();
        return frames;
    };
    const int shown = framesToLast(true);
    // Without this check, two runs that both hit the cap would compare equal and prove nothing.
    EXPECT_LT(shown, 60 * 10);
    EXPECT_EQ(framesToLast(false), shown);
}

TEST_F(ParticleTest, SameSeedSameShowAndTheGameRandomSourceIsUntouched) {
    const auto s = eng::ParticleSettings::Burst(Rgba(1, 0.5f, 0));
    auto& a = scene.CreateObject("a").AddComponent<eng::ParticleSystem>(s);
    auto& b = scene.CreateObject("b").AddComponent<eng::ParticleSystem>(s);
    // Seeded after both systems exist and read after the ten frames: a single draw from the global
    // source in between would shift the number compared at the end.
    eng::Random::Global().Seed(42);
    const std::uint32_t expected = eng::Random(42).NextU32();
    for (int i = 0; i < 10; ++i) scene.Frame();
    // Guards the comparisons below against passing on two empty systems.
    ASSERT_GT(a.particleCount(), 0u);
    EXPECT_EQ(a.worldBounds().min, b.worldBounds().min);
    EXPECT_EQ(a.worldBounds().max, b.worldBounds().max);
    EXPECT_EQ(eng::Random::Global().NextU32(), expected);
}

TEST_F(ParticleTest, AllParticlesOfASystemAreOneDraw) {
    auto b = std::make_unique<CountingBackend>();
    scene.System<eng::RenderSystem>().SetBackend(std::move(b));
    eng::GameObject& cam = scene.CreateObject("cam");
    cam.transform().SetPosition({0, 0, -6});
    cam.AddComponent<eng::Camera>();
    auto s = eng::ParticleSettings::Aura(Rgba::White());
    // No emission over time and no speed: the frame holds just the 50 particles emitted by hand,
    // and they stay where they start.
    s.rateOverTime = 0.0f;
    s.startSpeed = {0.0f, 0.0f};
    auto& ps = scene.CreateObject("aura").AddComponent<eng::ParticleSystem>(s);
    ps.Emit(50);
    scene.Frame();
    EXPECT_EQ(scene.System<eng::RenderSystem>().lastFrame().drawCalls, 1);
    EXPECT_EQ(scene.System<eng::RenderSystem>().lastFrame().instances, 50);
}

using TrailTest = SceneFixture;

TEST_F(TrailTest, PointsLiveTheTrailTimeAndZeroClears) {
    eng::GameObject& go = scene.CreateObject("hand");
    auto& trail = go.AddComponent<eng::TrailRenderer>();
    trail.SetTime(0.3f);
    trail.SetMinVertexDistance(0.01f);
    for (int i = 0; i <= 10; ++i) {
        // Each step moves 0.1, above the minimum distance of 0.01, so each of the eleven samples
        // lays a point.
        go.transform().SetPosition({0, static_cast<float>(i) * 0.1f, 0});
        trail.Sample(static_cast<double>(i) * 0.05);
    }
    // Points younger than 0.3 s at t = 0.5: those laid at 0.2 .. 0.5.
    EXPECT_EQ(trail.pointCount(), 7u);
    const eng::Bounds b = trail.worldBounds();
    EXPECT_NEAR(b.max.y, 1.0f + 0.05f, 1e-4f);
    trail.Sample(0.55);  // not moved: no new point
    // At 0.55 the point laid at 0.2 is 0.35 s old and drops out, leaving those from 0.25 to 0.5.
    EXPECT_EQ(trail.pointCount(), 6u);
    trail.SetTime(0.0f);
    EXPECT_EQ(trail.pointCount(), 0u);
    go.transform().SetPosition({1, 0, 0});
    trail.Sample(0.6);
    // With a time of zero, even a sample after a move lays nothing.
    EXPECT_EQ(trail.pointCount(), 0u);
    trail.SetTime(0.3f);
    trail.Sample(0.65);
    // The object hasn't moved since the last sample, but an empty trail still gets its first
    // point.
    EXPECT_EQ(trail.pointCount(), 1u);
}

using SpriteTest = SceneFixture;

TEST_F(SpriteTest, SizeFromPixelsPerUnitAndPivotAndBatchingByTexture) {
    auto tex = eng::Texture::Solid(Rgba::White(), 64);
    auto sprite = eng::Sprite::Create(tex, 32.0f, {0.0f, 0.0f}, {0, 0, 64, 32});
    // 64 / 32 = 2 units wide and 32 / 32 = 1 high. The rectangle covers the lower half of the 64
    // texel texture, hence a top v of 32 / 64 = 0.5, and the zero pivot puts the mesh's corner at
    // the origin.
    EXPECT_EQ(sprite->size(), eng::Vec2(2.0f, 1.0f));
    EXPECT_EQ(sprite->uvMax(), eng::Vec2(1.0f, 0.5f));
    EXPECT_EQ(sprite->mesh()->bounds().min, Vec3(0.0f));
    EXPECT_EQ(sprite->mesh()->bounds().max, Vec3(2.0f, 1.0f, 0.0f));

    scene.System<eng::RenderSystem>().SetBackend(std::make_unique<CountingBackend>());
    eng::GameObject& cam = scene.CreateObject("cam");
    cam.transform().SetPosition({0, 0, -10});
    cam.AddComponent<eng::Camera>();
    for (int i = 0; i < 5; ++i) {
        auto& r = scene.CreateObject("tag").AddComponent<eng::SpriteRenderer>(sprite);
        // A different tint for each sprite: colour alone must not split the batch.
        r.SetColor(Rgba(0.2f * static_cast<float>(i), 1, 1));
    }
    scene.Frame();
    EXPECT_EQ(scene.System<eng::RenderSystem>().lastFrame().drawCalls, 1);
    auto& other = scene.CreateObject("other").AddComponent<eng::SpriteRenderer>(
        eng::Sprite::Create(eng::Texture::Solid(Rgba::Red(), 4)));
    (void)other;
    scene.Frame();
    // The sixth sprite has another texture, which costs a second draw.
    EXPECT_EQ(scene.System<eng::RenderSystem>().lastFrame().drawCalls, 2);
}

}  // namespace
