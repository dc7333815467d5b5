// The authored progression put into a headless scene: quests with their requirements, pictures and
// silhouettes, icons for the quest assortment, themes with textures only on the floor and the curved
// stands, and the controllers authored from them. The pictures are also written as PNG files to
// $PLINKORA_SHOTS_DIR (default "progression-shots" in the build folder) for a person to look at.
#include <gtest/gtest.h>

#include "content/GameScene.h"
#include "content/ProgressionSetup.h"
#include "content/TrackSetup.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/GlBackend.h"
#include "engine/scene/Scene.h"
#include "game/save/SavedState.h"
#include "game/track/DropItem.h"
#include "tests/support/ShotsDir.h"

namespace {

using content::LoadedTrackContent;
using content::LoadedProgressionContent;

// The share of a picture's pixels that are at least half opaque.
double Coverage(const eng::Texture& t) {
    // Starts at the first alpha byte and steps over whole RGBA pixels, adding 1 for each alpha of
    // at least 128. A 64 by 64 picture with 1024 such pixels gives 1024 / 4096 = 0.25. The picture
    // must not be empty, as its area is the divisor.
    int n = 0;
    for (std::size_t i = 3; i < t.pixels().size(); i += 4) n += t.pixels()[i] >= 128;
    return n / static_cast<double>(t.width() * t.height());
}

// Rebuilds the track and progression assets in a fresh scene for each test, with saved state going
// to memory so that every test begins as a first launch. Members are destroyed in reverse order,
// so the assets go before the scene they were built in, and the store goes last.
class ProgressionSetupTest : public ::testing::Test {
protected:
    eng::MemoryPreferenceStore store;
    eng::Scene scene;
    content::TrackAssets track;
    content::ProgressionAssets prog;
    std::string outDir;

    void SetUp() override {
        // Bound first, so that whatever reads saved state finds this test's empty store. The track
        // assets come before the progression because building the latter takes them as input.
        game::SavedState::Bind(&store);
        track = content::BuildTrackAssets(scene, LoadedTrackContent());
        prog = content::BuildProgressionAssets(scene, LoadedProgressionContent(), track);
        outDir = testsupport::ShotsDir("progression-shots");
    }
    // The binding is global and would otherwise keep pointing at a store that is destroyed with
    // the fixture.
    void TearDown() override { game::SavedState::Bind(nullptr); }

    void Save(const eng::SpritePtr& s, const std::string& name) const {
        // A fatal check leaves only this helper, which protects the dereference below; the calling
        // test carries on with its next picture.
        ASSERT_TRUE(s);
        const eng::Texture& t = *s->texture();
        EXPECT_TRUE(eng::WritePng(outDir + "/" + name + ".png", t.width(), t.height(), t.pixels()));
    }
};

TEST_F(ProgressionSetupTest, QuestsCarryTheirWantsAndPicturesOfTheirRewards) {
    // Quests are matched with their definitions by position, so the sizes must agree before the
    // loop indexes both lists.
    ASSERT_EQ(prog.quests.size(), LoadedProgressionContent().quests.size());
    for (std::size_t i = 0; i < prog.quests.size(); ++i) {
        const game::Quest& q = *prog.quests[i];
        const content::QuestDef& def = LoadedProgressionContent().quests[i];
        EXPECT_EQ(q.ID, def.ID);
        EXPECT_EQ(q.rewardItemID, def.reward);
        ASSERT_EQ(q.collectItems.size(), def.wants.size());
        for (std::size_t w = 0; w < def.wants.size(); ++w) {
            EXPECT_EQ(q.collectItems[w].ID, def.wants[w].item);
            EXPECT_EQ(q.collectItems[w].Count, def.wants[w].count);
        }
        ASSERT_TRUE(q.spIcon && q.spSilhouette) << q.ID;
        // An empty picture would give 0 and a filled background 1, so the two bounds catch a
        // reward that was not drawn and a background that was not left clear.
        const double cover = Coverage(*q.spIcon->texture());
        EXPECT_GT(cover, 0.1) << q.ID << ": the picture shows the reward";
        EXPECT_LT(cover, 0.9) << q.ID << ": on a clear background";
        // Exact comparison of doubles works here: equal pixel counts over equal areas give the
        // same quotient. The next check then makes sure that the colours do differ.
        EXPECT_EQ(Coverage(*q.spSilhouette->texture()), cover) << "the silhouette has the picture's shape";
        EXPECT_NE(q.spIcon->texture()->pixels(), q.spSilhouette->texture()->pixels());
        Save(q.spIcon, "quest" + std::to_string(i) + "_" + q.ID);
        Save(q.spSilhouette, "quest" + std::to_string(i) + "_" + q.ID + "_locked");
    }
}

TEST_F(ProgressionSetupTest, EveryQuestItemHasAnIconForTheQuestDisplays) {
    int drawn = 0;
    for (const auto& h : track.itemsDB->itemsQuest) {
        const auto* d = h->GetComponent<game::DropItem>();
        ASSERT_TRUE(d && d->icon) << h->name();
        EXPECT_GT(Coverage(*d->icon->texture()), 0.05) << h->name();
        ++drawn;
    }
    // Without this an empty assortment would pass, since the loop would have checked nothing.
    EXPECT_GT(drawn, 0);
    // Looks at the first ordinary item that is not collectable and stops there. Collectable ones
    // are passed over, as they may carry an icon.
    for (const auto& h : track.itemsDB->itemsNormal)
        if (!h->GetComponent<game::DropItem>()->collectable) {
            EXPECT_EQ(h->GetComponent<game::DropItem>()->icon, nullptr) << "only the quest assortment is drawn";
            break;
        }

    // The quest controller copies them into the requirements when it wakes.
    eng::GameObject& obj = scene.CreateObject("QuestManager");
    // The object is switched off before the component is added, so the controller does not wake
    // with empty fields. Authoring fills them, and switching the object on lets it wake with
    // everything in place. The skin and colour controllers below follow the same order.
    obj.SetActive(false);
    auto& qm = obj.AddComponent<game::QuestManager>();
    content::AuthorQuestManager(qm, prog, track);
    obj.SetActive(true);
    for (const auto& q : qm.GetAllQuests())
        for (const game::CollectItem& want : q->collectItems) EXPECT_TRUE(want.Icon) << q->ID << " " << want.ID;
    const game::CollectItem& first = qm.GetActiveQuest()->collectItems.front();
    Save(first.Icon, "item_" + first.ID);
}

TEST_F(ProgressionSetupTest, SkinsCarryTheirModelsTexturesPicturesAndThemes) {
    ASSERT_EQ(prog.skins.size(), LoadedProgressionContent().skins.size());
    for (std::size_t i = 0; i < prog.skins.size(); ++i) {
        const game::Skin& s = *prog.skins[i];
        const content::SkinDef& def = LoadedProgressionContent().skins[i];
        EXPECT_EQ(s.ID, def.ID);
        EXPECT_EQ(s.levelToUnlock, def.levelToUnlock);
        ASSERT_TRUE(s.goPrefab) << s.ID;
        EXPECT_TRUE(s.goPrefab->isTemplate());
        // Compares the texture pointers: the normal and the mad look must be two separate
        // textures, not one used twice.
        EXPECT_TRUE(s.t_Normal && s.t_Mad && s.t_Normal != s.t_Mad) << s.ID;
        EXPECT_TRUE(s.spIcon && s.spSilhouette) << s.ID;
        // A negative theme index means the skin brings no theme. Otherwise the skin must point at
        // the very object in the theme list, not at an equal copy.
        if (def.theme >= 0) {
            EXPECT_EQ(s.colorData, prog.themes[static_cast<std::size_t>(def.theme)]) << s.ID;
        }
    }

    // A first launch wears the first skin.
    eng::GameObject& obj = scene.CreateObject("SkinManager");
    obj.SetActive(false);
    auto& sm = obj.AddComponent<game::SkinManager>();
    content::AuthorSkinManager(sm, prog);
    obj.SetActive(true);
    // The store was empty, so this value can only have been written while the manager woke.
    EXPECT_EQ(store.GetString("Skins.current"), LoadedProgressionContent().skins.front().ID);
    // Only the first skin is unlocked at the start, because its level is 1 and the others need a
    // higher one.
    EXPECT_EQ(sm.Get_UnlockedSkinsCount(), 1);
    EXPECT_EQ(sm.Get_SkinByLevelRange(2)->ID, LoadedProgressionContent().skins[1].ID)
        << "the first finish shows the next skin";
}

TEST_F(ProgressionSetupTest, ThemesTextureOnlyTheFloorAndTheCurvedStands) {
    ASSERT_EQ(prog.themes.size(), LoadedProgressionContent().themes.size());
    for (std::size_t i = 0; i < prog.themes.size(); ++i) {
        const game::ColorData& t = *prog.themes[i];
        const content::ThemeDef& def = LoadedProgressionContent().themes[i];
        EXPECT_EQ(t.colorWall.colorMain, def.wall.main);
        EXPECT_EQ(t.colorDesk.colorShadow, def.desk.shadow);
        EXPECT_EQ(t.colorStandLine, def.standLine);
        EXPECT_EQ(t.groundTextureTiling, def.groundTiling);
        ASSERT_TRUE(t.colorGround.mainTexture && t.colorCurveStand.mainTexture) << def.name;
        // Every surface except the floor and the curved stand must stay without a texture. The
        // list is written out, so a new surface has to be added by hand.
        for (const game::ColorSettingsToony* s : {&t.colorCeiling, &t.colorDesk, &t.colorDesk3, &t.colorDoor1,
                                                  &t.colorDoor2, &t.colorLight, &t.colorMetal1, &t.colorWall})
            EXPECT_EQ(s->mainTexture, nullptr) << def.name;
        const eng::Texture& floor = *t.colorGround.mainTexture;
        EXPECT_TRUE(eng::WritePng(outDir + "/floor" + std::to_string(i) + "_" + def.name + ".png", floor.width(),
                                  floor.height(), floor.pixels()));
    }

    eng::GameObject& obj = scene.CreateObject("Color_Controller");
    obj.SetActive(false);
    auto& cc = obj.AddComponent<game::Color_Controller>();
    content::AuthorColorController(cc, prog, track.materials);
    obj.SetActive(true);
    // Index 3 needs at least four themes. Choosing the theme comes before the update, which
    // carries the chosen colours and textures into the shared track materials checked below.
    cc.Set_ActiveData(3);
    cc.Update_Colors();
    EXPECT_EQ(track.materials.matWall->GetColor("_Color"), LoadedProgressionContent().themes[3].wall.main);
    EXPECT_EQ(track.materials.matGround->mainTexture(), prog.themes[3]->colorGround.mainTexture);
    EXPECT_EQ(track.materials.matStandCurve->mainTexture(), prog.themes[3]->colorCurveStand.mainTexture);
}

}  // namespace
