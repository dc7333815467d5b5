// Pictures drawn from models on the CPU: framing, depth, toon bands, textures, skipped inactive parts,
// the clear background with smoothed edges, and silhouettes.
#include <gtest/gtest.h>

#include <map>

#include "content/ModelIcon.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shapes.h"
#include "engine/scene/Scene.h"

namespace {

using eng::Rgba;
using eng::Vec3;

// Builds small models from primitive shapes in a scene, renders them to pictures without a window
// and reads single pixels back. Part hangs one shape with one material under a template root,
// Front gives a view with predictable framing, and each test passes both to RenderModelIcon.
// Because shape sizes, margin and picture size are fixed, the expected pixel positions can be
// worked out by hand, so changing any of them moves the sample points.
class ModelIconTest : public ::testing::Test {
protected:
    eng::Scene scene;
    eng::GameObject& Part(eng::GameObject& parent, const eng::MeshData& shape, eng::MaterialPtr m, const Vec3& at) {
        eng::GameObject& g = parent.CreateChild("part");
        g.transform().SetLocalPosition(at);
        g.AddComponent<eng::MeshRenderer>(std::make_shared<eng::Mesh>(shape), std::move(m));
        return g;
    }
    static content::IconView Front(int size = 64) {
        content::IconView v;
        // The camera looks along +z, so a smaller z is nearer to it. The light vector points from
        // the model towards the light, which is why the opposite sign lights the side that is
        // seen.
        v.direction = {0.0f, 0.0f, 1.0f};
        v.light = {0.0f, 0.0f, -1.0f};  // lit from the camera
        v.size = size;
        v.margin = 0.0f;
        return v;
    }
};

TEST_F(ModelIconTest, FramesTheModelOnAClearBackgroundWithTheNearestSurfaceInFront) {
    eng::GameObject& root = scene.CreateTemplate("model");
    Part(root, eng::shapes::Box({1.0f, 1.0f, 0.2f}), eng::Material::Unlit(Rgba(1, 0, 0)), {0.0f, 0.0f, 0.0f});
    Part(root, eng::shapes::Box({2.0f, 2.0f, 0.2f}), eng::Material::Unlit(Rgba(0, 0, 1)), {0.0f, 0.0f, 1.0f});
    // At z = -1 this box would be nearest the camera and cover both others if it were drawn.
    eng::GameObject& hidden = Part(root, eng::shapes::Box({4.0f, 4.0f, 0.2f}), eng::Material::Unlit(Rgba(0, 1, 0)), {0, 0, -1});
    hidden.SetActive(false);
    content::IconView v = Front();
    v.margin = 0.25f;  // the 2-unit back box spans the middle half
    const auto icon = content::RenderModelIcon(root, v);
    ASSERT_EQ(icon->width(), 64);
    EXPECT_EQ(icon->Pixel(32, 32), Rgba::Hex(0xff0000)) << "the near box covers the middle";
    // With 64 pixels and a quarter margin on each side, the 2-unit box covers about 16 to 48 and
    // the 1-unit box 24 to 40, so 20 falls on blue only. If the inactive 4-unit box counted for
    // the framing, blue would shrink to 24 to 40 and this pixel would miss it.
    EXPECT_EQ(icon->Pixel(20, 20), Rgba::Hex(0x0000ff)) << "the far box shows around it";
    EXPECT_EQ(icon->Pixel(4, 4).a, 0.0f) << "clear outside the model (the inactive box is not drawn)";
    EXPECT_EQ(icon->Pixel(60, 32).a, 0.0f);
    EXPECT_EQ(icon->pixels(), content::RenderModelIcon(root, v)->pixels()) << "deterministic";
}

TEST_F(ModelIconTest, ToonBandsTexturesAndSmoothEdges) {
    eng::GameObject& root = scene.CreateTemplate("ball");
    auto toon = eng::Material::Toon(Rgba(1, 1, 1));
    toon->SetColor("_HColor", Rgba(1, 1, 1));
    toon->SetColor("_SColor", Rgba(0.3f, 0.3f, 0.3f));
    toon->SetMainTexture(eng::Texture::Stripes(16, 8, Rgba(1, 1, 0), Rgba(0, 1, 1)));
    Part(root, eng::shapes::Sphere(1.0f, 24, 32), toon, Vec3(0.0f));
    content::IconView v = Front(96);
    v.light = {1.0f, 0.0f, -0.3f};  // from the right: shadow bands on the left
    v.ambient = Rgba(0, 0, 0);
    const auto icon = content::RenderModelIcon(root, v);
    // Keys are packed RGB, so yellow (255, 255, 0) becomes 0xFFFF00. Only fully opaque pixels are
    // counted here; partly clear ones belong to the smoothed outline and are tallied apart.
    std::map<std::uint32_t, int> opaque;
    int partial = 0;
    const auto& px = icon->pixels();
    for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
        if (px[i + 3] == 255)
            ++opaque[static_cast<std::uint32_t>(px[i]) << 16 | px[i + 1] << 8 | px[i + 2]];
        else if (px[i + 3] > 0)
            ++partial;
    }
    int bigColours = 0;
    // The comparison adds 1 for each colour covering more than 100 pixels, so stray shades do not
    // count as a band.
    for (const auto& [c, n] : opaque) bigColours += n > 100;
    EXPECT_GE(bigColours, 4) << "two texture colours in at least two light bands";
    EXPECT_GT(partial, 40) << "the outline is smoothed";
    const Rgba right = icon->Pixel(80, 48), left = icon->Pixel(16, 48);
    // Yellow and cyan both sum to 2 over their channels, so it does not matter which stripe a
    // sample hits; only the light band changes the sum. The samples lie 32 pixels either side of
    // the centre at 48.
    EXPECT_GT(right.r + right.g + right.b, 1.5f * (left.r + left.g + left.b)) << "lit side brighter";
}

TEST_F(ModelIconTest, SilhouetteKeepsTheShapeInOneColour) {
    eng::GameObject& root = scene.CreateTemplate("model");
    Part(root, eng::shapes::Sphere(1.0f), eng::Material::Toon(Rgba(0.9f, 0.5f, 0.1f)), Vec3(0.0f));
    const auto icon = content::RenderModelIcon(root, Front());
    const auto shape = content::Silhouette(icon, Rgba(0.1f, 0.1f, 0.2f));
    ASSERT_EQ(shape->width(), icon->width());
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            ASSERT_EQ(shape->Pixel(x, y).a, icon->Pixel(x, y).a);
            if (icon->Pixel(x, y).a > 0.0f) {
                // Colours are stored as bytes: 0.1 * 255 = 25.5 rounds to 26 and 0.2 * 255 is 51.
                // Comparing with 0.1 and 0.2 directly would fail.
                ASSERT_EQ(shape->Pixel(x, y), Rgba(26 / 255.0f, 26 / 255.0f, 51 / 255.0f, icon->Pixel(x, y).a));
            }
        }
    EXPECT_EQ(content::PictureSprite(shape)->size(), eng::Vec2(1.0f, 1.0f));
}

}  // namespace
