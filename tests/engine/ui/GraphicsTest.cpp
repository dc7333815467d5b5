// What graphics draw: fill amounts, text placement, and the frame's draw list.
#include <cmath>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shapes.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"
#include "tests/engine/ui/UiFixture.h"

namespace uitest {
namespace {

using GraphicsTest = UiFixture;

const Rect kWide{{-100, -25}, {100, 25}};  // 200 x 50 around its pivot

UiMesh Fill(FillMethod method, FillOrigin origin, float amount, bool clockwise = true, const Rect& rect = kWide) {
    Image img;
    img.SetFilled(method, origin, amount);
    img.SetFillClockwise(clockwise);
    UiMesh m;
    img.BuildMesh(rect, m);
    return m;
}

Rect BoundsOf(const UiMesh& m) {
    Rect r{Vec2(1e30f), Vec2(-1e30f)};
    for (const UiVertex& v : m.vertices) {
        r.min = glm::min(r.min, v.position);
        r.max = glm::max(r.max, v.position);
    }
    return r;
}

TEST_F(GraphicsTest, LinearFillsCoverTheirShareFromTheirOrigin) {
    const float area = 200.0f * 50.0f;
    for (float amount : {0.0f, 0.3f, 0.5f, 1.0f}) {
        SCOPED_TRACE(amount);
        const UiMesh left = Fill(FillMethod::Horizontal, FillOrigin::Left, amount);
        EXPECT_NEAR(left.Area(), area * amount, 1e-2f);
        if (amount == 0.0f) {
            EXPECT_TRUE(left.empty());
            continue;
        }
        EXPECT_NEAR(BoundsOf(left).min.x, -100.0f, 1e-4f);
        EXPECT_NEAR(BoundsOf(left).max.x, -100.0f + 200.0f * amount, 1e-4f);
        const UiMesh right = Fill(FillMethod::Horizontal, FillOrigin::Right, amount);
        EXPECT_NEAR(BoundsOf(right).min.x, 100.0f - 200.0f * amount, 1e-4f);
        const UiMesh top = Fill(FillMethod::Vertical, FillOrigin::Top, amount);
        EXPECT_NEAR(top.Area(), area * amount, 1e-2f);
        EXPECT_NEAR(BoundsOf(top).max.y, 25.0f, 1e-4f);
        EXPECT_NEAR(BoundsOf(top).min.y, 25.0f - 50.0f * amount, 1e-4f);
    }
    // The picture is uncovered, not squeezed: the texture coordinate follows the cut.
    const UiMesh half = Fill(FillMethod::Horizontal, FillOrigin::Left, 0.5f);
    float maxU = 0.0f;
    for (const UiVertex& v : half.vertices) maxU = std::max(maxU, v.uv.x);
    EXPECT_NEAR(maxU, 0.5f, 1e-5f);
}

TEST_F(GraphicsTest, RadialFillSweepsItsShareAroundTheCentre) {
    // Eighths are exact shares of the area whatever the rectangle's shape (the sweep works in the
    // rectangle's own proportions); in between, the area follows the angle, not the share.
    const float area = 200.0f * 50.0f;
    for (FillOrigin origin : {FillOrigin::Top, FillOrigin::Right, FillOrigin::Bottom, FillOrigin::Left})
        for (bool cw : {true, false})
            for (int eighths = 0; eighths <= 8; ++eighths) {
                SCOPED_TRACE(testing::Message() << "origin " << static_cast<int>(origin) << " cw " << cw << " eighths "
                                                << eighths);
                const UiMesh m = Fill(FillMethod::Radial360, origin, static_cast<float>(eighths) / 8.0f, cw);
                EXPECT_NEAR(m.Area(), area * static_cast<float>(eighths) / 8.0f, 0.05f);
            }

    // A quarter from the top, clockwise, is the top-right quadrant; anticlockwise the top-left.
    const Rect cw = BoundsOf(Fill(FillMethod::Radial360, FillOrigin::Top, 0.25f, true));
    EXPECT_NEAR(cw.min.x, 0.0f, 1e-3f);
    EXPECT_NEAR(cw.max.x, 100.0f, 1e-3f);
    EXPECT_NEAR(cw.min.y, 0.0f, 1e-3f);
    EXPECT_NEAR(cw.max.y, 25.0f, 1e-3f);
    const Rect ccw = BoundsOf(Fill(FillMethod::Radial360, FillOrigin::Top, 0.25f, false));
    EXPECT_NEAR(ccw.min.x, -100.0f, 1e-3f);
    EXPECT_NEAR(ccw.max.x, 0.0f, 1e-3f);

    // Half from the bottom, clockwise, is the left half (bottom -> left -> top).
    const Rect half = BoundsOf(Fill(FillMethod::Radial360, FillOrigin::Bottom, 0.5f, true));
    EXPECT_NEAR(half.min.x, -100.0f, 1e-3f);
    EXPECT_NEAR(half.max.x, 0.0f, 1e-3f);

    // Between corners the area follows the angle: a sixteenth of a turn from the top of a square
    // covers tan(22.5 deg) / 8 of it.
    const Rect square{{-50, -50}, {50, 50}};
    const UiMesh sixteenth = Fill(FillMethod::Radial360, FillOrigin::Top, 1.0f / 16.0f, true, square);
    EXPECT_NEAR(sixteenth.Area(), 10000.0f * std::tan(22.5f * kDeg2Rad) / 8.0f, 0.05f);
}

TEST_F(GraphicsTest, SlicedImagesKeepTheirBorderAndSpritesTheirPartOfTheTexture) {
    // A 64-pixel texture, its lower-left quarter as the sprite.
    auto sheet = Texture::Solid(Rgba::White(), 64);
    Image img;
    img.SetSprite(Sprite::Create(sheet, 100.0f, {0.5f, 0.5f}, {0, 0, 32, 32}));
    img.SetSliced(8.0f, 2.0f);  // 8 texture pixels drawn 16 units wide
    UiMesh m;
    img.BuildMesh({{0, 0}, {200, 100}}, m);
    EXPECT_EQ(m.indices.size(), 9u * 6u);
    EXPECT_NEAR(m.Area(), 200.0f * 100.0f, 1e-2f);
    for (const UiVertex& v : m.vertices) {
        EXPECT_LE(v.uv.x, 0.5f + 1e-6f);  // never outside the sprite's part
        // The corner column: x 0..16 maps to u 0..8/64.
        if (v.position.x == 16.0f) {
            EXPECT_NEAR(v.uv.x, 8.0f / 64.0f, 1e-6f);
        }
        if (v.position.x == 184.0f) {
            EXPECT_NEAR(v.uv.x, 0.5f - 8.0f / 64.0f, 1e-6f);
        }
    }
    // Smaller than two borders: the corners shrink together and still meet.
    m.Clear();
    img.BuildMesh({{0, 0}, {20, 100}}, m);
    EXPECT_NEAR(m.Area(), 20.0f * 100.0f, 1e-2f);
    // A simple image maps the sprite's part over the whole rectangle.
    img.SetType(ImageType::Simple);
    m.Clear();
    img.BuildMesh({{0, 0}, {10, 10}}, m);
    EXPECT_EQ(m.vertices[2].uv, Vec2(0.5f, 0.5f));
    EXPECT_EQ(m.texture, sheet);
}

TEST_F(GraphicsTest, TextSitsInItsRectangleByItsAlignment) {
    Text text;
    text.SetText("LEVEL 12");
    text.SetFontSize(40.0f);
    ASSERT_TRUE(text.font()) << "the system's DejaVu fonts are needed (fonts-dejavu-core)";
    const Rect box{{0, 0}, {400, 200}};
    const float width = text.PreferredSize().x;
    ASSERT_GT(width, 100.0f);
    ASSERT_LT(width, 400.0f);

    struct Case {
        TextAlignment h;
        VerticalAlignment v;
        float left, top;  // expected block corner
    };
    const Case cases[] = {
        {TextAlignment::Left, VerticalAlignment::Top, 0.0f, 200.0f},
        {TextAlignment::Center, VerticalAlignment::Middle, 200.0f - width / 2, 120.0f},
        {TextAlignment::Right, VerticalAlignment::Bottom, 400.0f - width, 40.0f},
    };
    for (const Case& c : cases) {
        text.SetAlignment(c.h);
        text.SetVerticalAlignment(c.v);
        const TextLayout& l = text.LayoutIn(box);
        EXPECT_EQ(l.lineCount, 1);
        EXPECT_NEAR(l.min.x, c.left, 1e-2f);
        EXPECT_NEAR(l.max.y, c.top, 1e-2f);
        EXPECT_EQ(l.quads.size(), 7u);  // the space draws no glyph
        for (const GlyphQuad& q : l.quads) {
            EXPECT_GE(q.min.x, c.left - 5.0f);
            EXPECT_LE(q.max.x, c.left + width + 5.0f);
        }
    }

    // Wrapping at the rectangle's width: a narrow box takes two lines, the block grows downwards.
    text.SetAlignment(TextAlignment::Left);
    text.SetVerticalAlignment(VerticalAlignment::Top);
    const Rect narrow{{0, 0}, {width * 0.7f, 200}};
    EXPECT_EQ(text.LayoutIn(narrow).lineCount, 2);
    EXPECT_NEAR(text.LayoutIn(narrow).max.y, 200.0f, 1e-3f);
    text.SetWrap(false);
    EXPECT_EQ(text.LayoutIn(narrow).lineCount, 1);
    text.SetText("");
    UiMesh m;
    text.BuildMesh(box, m);
    EXPECT_TRUE(m.empty());
}

TEST_F(GraphicsTest, TheDrawListFollowsCanvasOrderAndJoinsBatchesOfOneTexture) {
    GameObject& top = MakeCanvas("top", 3);
    GameObject& bottom = MakeCanvas("bottom", 0);
    ImageBox(top, "topImage", {10, 10}, {10, 10}).SetColor(Rgba::Red());
    ImageBox(bottom, "a", {100, 100}, {10, 10});
    ImageBox(bottom, "b", {200, 100}, {10, 10});
    auto pic = Texture::Solid(Rgba::White(), 2);
    ImageBox(bottom, "c", {300, 100}, {10, 10}).SetSprite(Sprite::Create(pic));
    Image& hidden = ImageBox(bottom, "hidden", {400, 100}, {10, 10});
    hidden.SetEnabled(false);
    Box(bottom, "empty", {0, 0}, {5, 5});

    UiDrawList list;
    ui().BuildDrawList(list);
    // bottom canvas: a + b (untextured, one batch), c (textured); then the top canvas's image.
    ASSERT_EQ(list.batches().size(), 3u);
    EXPECT_EQ(list.batches()[0].texture, nullptr);
    EXPECT_EQ(list.batches()[0].indexCount, 12u);
    EXPECT_EQ(list.batches()[1].texture, pic);
    EXPECT_EQ(list.batches()[2].texture, nullptr);
    EXPECT_EQ(list.vertices().back().color, Color32::From(Rgba::Red()));
    // Vertices are in screen pixels.
    EXPECT_NEAR(list.vertices()[0].position.x, 95.0f, 1e-4f);
    EXPECT_NEAR(list.vertices()[0].position.y, 95.0f, 1e-4f);

    // A hidden canvas draws nothing; a group at opacity 0 draws nothing either.
    top.GetComponent<Canvas>()->SetEnabled(false);
    bottom.AddComponent<PanelGroup>().SetAlpha(0.0f);
    ui().BuildDrawList(list);
    EXPECT_TRUE(list.empty());
}

// Draws nothing but counts as a drawing backend, keeping the interface view's meshes and versions.
struct InterfaceRecorder final : RenderBackend {
    const char* name() const override { return "recording"; }
    void DrawView(const ViewSetup& v, const std::vector<InstanceData>& instances,
                  const std::vector<DrawBatch>& batches) override {
        RenderBackend::DrawView(v, instances, batches);
        if (!v.overlay) return;
        drawn.clear();
        for (const DrawBatch& b : batches) drawn.emplace_back(b.mesh, b.mesh->version());
    }
    std::vector<std::pair<const Mesh*, std::uint64_t>> drawn;
};

// Preparing the first frame ahead (on a worker while the window opens) paints the textures of what
// the scene shows, the interface's and the enabled renderers' alike, and leaves what it does not
// show unpainted: a screen never opened costs nothing.
TEST_F(GraphicsTest, PreparingADrawPaintsTheTexturesOfWhatIsShownAndNothingElse) {
    const auto picture = [](const char* name) {
        return Texture::Deferred(4, 4, [] { return std::vector<std::uint8_t>(64, 200); }, name);
    };
    GameObject& canvas = MakeCanvas("canvas");
    const TexturePtr shownIcon = picture("shown icon");
    const TexturePtr hiddenIcon = picture("hidden icon");
    const TexturePtr closedScreenIcon = picture("icon of a closed screen");
    ImageBox(canvas, "shown", {100, 100}, {50, 50}).SetSprite(Sprite::Create(shownIcon));
    Image& hidden = ImageBox(canvas, "hidden", {200, 100}, {50, 50});
    hidden.SetSprite(Sprite::Create(hiddenIcon));
    hidden.SetEnabled(false);
    GameObject& closed = MakeCanvas("closed screen");
    ImageBox(closed, "icon", {100, 100}, {50, 50}).SetSprite(Sprite::Create(closedScreenIcon));
    closed.SetActive(false);

    const TexturePtr floor = picture("floor");
    const TexturePtr offShelf = picture("a template's");
    auto floorMaterial = Material::Toon(Rgba::White());
    floorMaterial->SetMainTexture(floor);
    scene.CreateObject("floor").AddComponent<MeshRenderer>(std::make_shared<Mesh>(shapes::Box(Vec3(1.0f))), floorMaterial);
    auto templateMaterial = Material::Toon(Rgba::White());
    templateMaterial->SetMainTexture(offShelf);
    scene.CreateTemplate("item").AddComponent<MeshRenderer>(std::make_shared<Mesh>(shapes::Box(Vec3(1.0f))), templateMaterial);

    scene.PrepareDraw();
    EXPECT_TRUE(shownIcon->painted());
    EXPECT_TRUE(floor->painted());
    EXPECT_FALSE(hiddenIcon->painted());
    EXPECT_FALSE(closedScreenIcon->painted());
    EXPECT_FALSE(offShelf->painted());
    EXPECT_EQ(floor->TakeMipLevels().size(), 2u) << "its mip chain worked out too";
}

TEST_F(GraphicsTest, AnUnchangedBatchKeepsItsMeshAndOnlyAChangedOneIsBuiltAgain) {
    auto recorder = std::make_unique<InterfaceRecorder>();
    InterfaceRecorder& rec = *recorder;
    scene.System<RenderSystem>().SetBackend(std::move(recorder));
    GameObject& canvas = MakeCanvas("canvas");
    Image& panel = ImageBox(canvas, "panel", {100, 100}, {50, 50});
    ImageBox(canvas, "picture", {200, 100}, {50, 50}).SetSprite(Sprite::Create(Texture::Solid(Rgba::White(), 2)));
    Frame();
    ASSERT_EQ(rec.drawn.size(), 2u);
    const auto first = rec.drawn;
    Frame();
    EXPECT_EQ(rec.drawn, first);  // the same meshes at the same versions: nothing to upload

    panel.SetColor(Rgba::Red());
    Frame();
    ASSERT_EQ(rec.drawn.size(), 2u);
    EXPECT_EQ(rec.drawn[0].first, first[0].first);
    EXPECT_NE(rec.drawn[0].second, first[0].second);  // the panel's batch, built again
    EXPECT_EQ(rec.drawn[1], first[1]);
    const auto recoloured = rec.drawn;
    panel.gameObject().GetComponent<RectTransform>()->Place({0.0f, 0.0f}, {0.5f, 0.5f}, {100, 120}, {50, 50});
    Frame();  // moved: its vertices change
    EXPECT_NE(rec.drawn[0].second, recoloured[0].second);
    EXPECT_EQ(rec.drawn[1], first[1]);
}

}  // namespace
}  // namespace uitest
