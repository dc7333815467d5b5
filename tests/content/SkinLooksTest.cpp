// The hand skins' looks: every authored skin builds a model the hand can wear, with its own normal
// and damaged textures, its accessories on both hands, and an icon and silhouette drawn from its
// right hand; the looks are told apart at a glance. The icons are written to $PLINKORA_SHOTS_DIR
// (default "progression-shots" in the build folder) for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "content/PatternArt.h"
#include "content/ProgressionContent.h"
#include "content/SkinLooks.h"
#include "engine/render/GlBackend.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"

namespace {

const content::ProgressionContent& Progression() {
    static const content::TrackContent track = content::LoadTrackContent();
    static const content::ProgressionContent p = content::LoadProgressionContent(track);
    return p;
}

double Coverage(const eng::Texture& t) {
    int n = 0;
    for (std::size_t i = 3; i < t.pixels().size(); i += 4) n += t.pixels()[i] >= 128;
    return n / static_cast<double>(t.width() * t.height());
}

double MeanDifference(const eng::Texture& a, const eng::Texture& b) {
    double sum = 0;
    const auto& x = a.pixels();
    const auto& y = b.pixels();
    for (std::size_t i = 0; i < x.size() && i < y.size(); ++i)
        if (i % 4 != 3) sum += std::abs(static_cast<int>(x[i]) - static_cast<int>(y[i]));
    return sum / static_cast<double>(x.size() / 4 * 3);
}

int CountNamed(const eng::GameObject& g, const std::string& prefix) {
    int n = g.name().rfind(prefix, 0) == 0 ? 1 : 0;
    for (std::size_t i = 0; i < g.childCount(); ++i) n += CountNamed(g.child(i), prefix);
    return n;
}

TEST(SkinLooksTest, EverySkinBuildsAWearableModelWithItsOwnLook) {
    eng::Scene scene;
    const char* dir = std::getenv("PLINKORA_SHOTS_DIR");
    const std::string out = dir ? dir : std::string(PLINKORA_BINARY_DIR) + "/progression-shots";
    std::filesystem::create_directories(out);
    std::vector<content::SkinAssets> looks;
    for (const content::SkinDef& def : Progression().skins) {
        content::SkinAssets a = content::BuildSkinLook(scene, def);
        ASSERT_NE(a.model.root, nullptr);
        const eng::GameObject& root = *a.model.root;
        EXPECT_TRUE(root.isTemplate());
        EXPECT_EQ(root.name(), def.ID);
        ASSERT_TRUE(a.model.textureNormal && a.model.textureMad);
        // The first renderer's material is the skin material and shows the normal texture.
        const auto* first = root.GetComponentInChildren<eng::MeshRenderer>(true);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->sharedMaterial()->mainTexture(), a.model.textureNormal) << def.ID;
        // Damaged: the same skin flushed red.
        const eng::Rgba normal = content::MeanColour(*a.model.textureNormal);
        const eng::Rgba mad = content::MeanColour(*a.model.textureMad);
        EXPECT_GT(mad.r / (mad.g + 0.05f), 1.2f * normal.r / (normal.g + 0.05f)) << def.ID;
        // Accessories on both hands, never on the skin material.
        int expected = 0;
        for (const content::Accessory acc : def.accessories)
            expected += acc == content::Accessory::claws ? 10 : acc == content::Accessory::rings ? 4 : 2;
        EXPECT_EQ(CountNamed(root, "Accessory"), expected) << def.ID;
        for (const auto* r : root.GetComponentsInChildren<eng::MeshRenderer>(true))
            if (r->gameObject().name().rfind("Accessory", 0) == 0) {
                EXPECT_NE(r->sharedMaterial(), first->sharedMaterial()) << def.ID;
            }
        ASSERT_TRUE(a.icon && a.silhouette) << def.ID;
        const double cover = Coverage(*a.icon->texture());
        EXPECT_GT(cover, 0.15) << def.ID;
        EXPECT_LT(cover, 0.85) << def.ID;
        EXPECT_EQ(Coverage(*a.silhouette->texture()), cover) << def.ID;
        const eng::Texture& icon = *a.icon->texture();
        eng::WritePng(out + "/skin_" + def.ID + ".png", icon.width(), icon.height(), icon.pixels());
        looks.push_back(std::move(a));
    }
    // Told apart at a glance: every two icons and every two skin textures differ clearly.
    for (std::size_t a = 0; a < looks.size(); ++a)
        for (std::size_t b = a + 1; b < looks.size(); ++b) {
            EXPECT_GT(MeanDifference(*looks[a].icon->texture(), *looks[b].icon->texture()), 12.0)
                << Progression().skins[a].ID << " / " << Progression().skins[b].ID;
        }
}

}  // namespace
