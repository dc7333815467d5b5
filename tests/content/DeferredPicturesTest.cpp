// The progression's pictures are painted on first use: building the assets paints none of them, and
// whenever and in whatever order they are painted later, they come out as if painted at once, even
// after the trees they were drawn from have changed or gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/GameScene.h"
#include "content/ModelIcon.h"
#include "content/PatternArt.h"
#include "content/ProgressionSetup.h"
#include "content/TrackSetup.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shapes.h"
#include "engine/scene/Scene.h"
#include "game/save/SavedState.h"
#include "tests/content/ProgressionPictures.h"

namespace {

using eng::Rgba;
using eng::Vec3;

// One complete set of assets with its pictures. Members are destroyed in reverse order, so the
// pictures and assets go before the scene unless a test resets the scene earlier.
struct Built {
    std::unique_ptr<eng::Scene> scene = std::make_unique<eng::Scene>();
    content::TrackAssets track;
    content::ProgressionAssets prog;
    std::vector<eng::TexturePtr> pictures;

    Built() {
        // The track comes first because the progression is built from it, and the list of pictures
        // draws on both.
        track = content::BuildTrackAssets(*scene, content::LoadedTrackContent());
        prog = content::BuildProgressionAssets(*scene, content::LoadedProgressionContent(), track);
        pictures = testsupport::ProgressionPictures(prog, track.itemsDB.get());
    }
};

class DeferredPicturesTest : public ::testing::Test {
protected:
    eng::MemoryPreferenceStore store;
    // The fixture owns the store and SavedState is only lent its address, so TearDown unbinds it
    // before the member is destroyed.
    void SetUp() override { game::SavedState::Bind(&store); }
    void TearDown() override { game::SavedState::Bind(nullptr); }
};

TEST_F(DeferredPicturesTest, BuildingTheAssetsPaintsNoPictureAndAnyOrderOfPaintingGivesTheSameBytes) {
    // Holds copies, since the first set of assets is gone by the time the second is compared with
    // it.
    struct Painted {
        std::string name;
        std::vector<std::uint8_t> pixels;
        eng::TextureFilter filter;
        eng::TextureWrap wrap;
    };
    std::vector<Painted> first;
    {
        Built b;
        // Guards the loops below, which would pass without checking anything on an empty list.
        ASSERT_GT(b.pictures.size(), 100u);
        // A loop of its own, finished before the first pixels() call, because that call is what
        // paints.
        for (const auto& t : b.pictures) EXPECT_FALSE(t->painted()) << t->name();
        // Painted while the scene still stands.
        for (const auto& t : b.pictures) first.push_back({t->name(), t->pixels(), t->filter(), t->wrap()});
        // They are pictures, not blanks: every skin icon shows a hand.
        for (const auto& s : b.prog.skins) {
            const auto& px = s->spIcon->texture()->pixels();
            int opaque = 0;
            // Four bytes a pixel with alpha last, so starting at 3 visits alpha alone; 128 and up
            // counts as opaque.
            for (std::size_t i = 3; i < px.size(); i += 4) opaque += px[i] >= 128;
            // More than a tenth of the pixels must be opaque: a 64 by 64 picture has 16384 bytes,
            // and 16384 / 4 / 10 asks for more than 409.
            EXPECT_GT(opaque, static_cast<int>(px.size() / 4 / 10)) << s->ID;
        }
    }
    // The same assets again, painted the other way round and only after their scene is gone.
    Built second;
    // Both lists are walked by the same index below, so they must match in length, and each pair
    // in name.
    ASSERT_EQ(second.pictures.size(), first.size());
    second.scene.reset();
    // Called only for its effect, the painting. Going backwards means that pictures listed late
    // are painted before those listed early.
    for (auto it = second.pictures.rbegin(); it != second.pictures.rend(); ++it) (*it)->pixels();
    for (std::size_t i = 0; i < first.size(); ++i) {
        const eng::Texture& t = *second.pictures[i];
        ASSERT_EQ(t.name(), first[i].name);
        // Compared inside EXPECT_TRUE so that a failure prints the picture's name and not two long
        // byte lists.
        EXPECT_TRUE(t.pixels() == first[i].pixels) << t.name();
        EXPECT_EQ(t.filter(), first[i].filter) << t.name();
        EXPECT_EQ(t.wrap(), first[i].wrap) << t.name();
    }
}

// A small model: a textured toon sphere and an unlit box, one a child of the other.
class IconSnapshotTest : public ::testing::Test {
protected:
    eng::Scene scene;
    // Plain pointers into the scene, which owns both objects. After the "destroyed" change they
    // dangle until SetUp sets them again.
    eng::GameObject* root = nullptr;
    eng::GameObject* box = nullptr;
    // Kept so that a test can alter the materials after the icons have been made from them.
    eng::MaterialPtr toon, unlit;

    // Also called by the test itself, once for each change. Each call builds a new model and
    // points the members at it, so no change carries over into the next round.
    void SetUp() override {
        root = &scene.CreateTemplate("model");
        toon = eng::Material::Toon(Rgba(0.9f, 0.6f, 0.3f));
        toon->SetMainTexture(eng::Texture::Checker(16, 4, Rgba::White(), Rgba(0.2f, 0.4f, 0.9f)));
        root->AddComponent<eng::MeshRenderer>(std::make_shared<eng::Mesh>(eng::shapes::Sphere(0.6f, 12, 16)), toon);
        unlit = eng::Material::Unlit(Rgba(0.1f, 0.8f, 0.2f));
        box = &root->CreateChild("box");
        box->transform().SetLocalPosition({0.7f, 0.2f, -0.1f});
        box->AddComponent<eng::MeshRenderer>(std::make_shared<eng::Mesh>(eng::shapes::Box({0.5f, 0.5f, 0.5f})), unlit);
    }
    static content::IconView View() {
        content::IconView v;
        v.size = 48;
        return v;
    }
};

TEST_F(IconSnapshotTest, AnIconShowsTheTreeAsItWasWhenTheIconWasMade) {
    // Each entry alters a different thing the icon depends on: material, texture, tint, position,
    // visibility or the tree itself. The lambdas capture this and not the objects, so they act on
    // the model that the latest SetUp made.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"recoloured", [this] { toon->SetColor(Rgba(0.1f, 0.1f, 0.1f)); }},
        {"shades changed", [this] { toon->SetColor("_SColor", Rgba(1, 0, 0)); }},
        {"retextured", [this] { toon->SetMainTexture(eng::Texture::Solid(Rgba(1, 0, 1))); }},
        {"tinted", [this] { box->GetComponent<eng::MeshRenderer>()->SetTint(Rgba(0.5f, 0, 0)); }},
        {"moved", [this] { box->transform().SetLocalPosition({-2.0f, 1.0f, 0.0f}); }},
        {"part hidden", [this] { box->SetActive(false); }},
        {"destroyed", [this] { scene.DestroyImmediate(*root); }},
    };
    for (const auto& [what, change] : changes) {
        SetUp();  // a fresh model each time
        // Two icons of the same untouched model with the same view. One is painted before the
        // change and the other after it, so the moment of painting is all that differs.
        const eng::TexturePtr atOnce = content::RenderModelIcon(*root, View());
        const eng::TexturePtr later = content::RenderModelIcon(*root, View());
        // Made from an icon that is itself unpainted, so the silhouette is deferred on top of a
        // deferred picture.
        const eng::TexturePtr shape = content::Silhouette(later, Rgba(0.2f, 0.2f, 0.3f));
        atOnce->pixels();
        const auto silhouetteAtOnce = content::Silhouette(atOnce, Rgba(0.2f, 0.2f, 0.3f))->pixels();
        change();
        // Shows that neither the silhouette nor the change painted the icon early; otherwise the
        // comparison below would prove nothing.
        EXPECT_FALSE(later->painted()) << what;
        EXPECT_TRUE(later->pixels() == atOnce->pixels()) << what;
        EXPECT_TRUE(shape->pixels() == silhouetteAtOnce) << what;
    }
}

TEST(PatternArtDeferred, APatternOverADeferredBaseReadsTheBaseWhenPainted) {
    content::PatternDef stars;
    stars.kind = content::PatternDef::Kind::stars;
    stars.colors = {Rgba(1.0f, 0.9f, 0.2f), Rgba(0.9f, 0.3f, 0.1f)};
    stars.count = 3;
    eng::TexturePtr base = eng::Texture::Noise(32, 4.0f, Rgba(0.8f, 0.6f, 0.5f), Rgba(0.6f, 0.4f, 0.3f), 5);
    const auto immediateBase = std::make_shared<eng::Texture>(*base);  // painted: a copy paints its source
    // The copy above painted the first base, so an unpainted one is needed. The same arguments
    // must give the same noise for the comparisons below to hold.
    base = eng::Texture::Noise(32, 4.0f, Rgba(0.8f, 0.6f, 0.5f), Rgba(0.6f, 0.4f, 0.3f), 5);
    // Watches the base without keeping it alive.
    const std::weak_ptr<eng::Texture> watch = base;

    const eng::TexturePtr over = content::PaintOver(base, stars, 64);
    const eng::TexturePtr damaged = content::PaintOverDamaged(base, stars, 64);
    EXPECT_EQ(over->name(), "noise_stars");
    EXPECT_FALSE(base->painted());
    // Drops the test's own reference; from here only the two pictures can keep the base alive.
    base.reset();
    // This paints the first picture and the next line the second. The base is needed until both
    // are done, so the expiry check has to stay last.
    EXPECT_EQ(over->pixels(), content::PaintOver(immediateBase, stars, 64)->pixels());
    EXPECT_EQ(damaged->pixels(), content::PaintOverDamaged(immediateBase, stars, 64)->pixels());
    EXPECT_NE(over->pixels(), damaged->pixels());
    EXPECT_TRUE(watch.expired()) << "the base is let go once both pictures are painted";
}

}  // namespace
