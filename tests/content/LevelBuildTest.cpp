// A level built headless from the real content, section by section as the "Respawn" volumes ask.
#include <map>
#include <set>

#include "LevelFixture.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/TextMesh.h"
#include "game/hand/CurveSwitcher.h"
#include "game/run/Extensions.h"
#include "game/track/DropItem.h"
#include "game/track/ItemContainer.h"
#include "game/track/Stand.h"

namespace contenttest {
namespace {

using game::StandType;

// Adds a check of one filled stand, shared by the tests that grow a level. Its ASSERTs leave only
// the helper, so after a fatal failure the calling test carries on with its next line.
class LevelBuildTest : public LevelFixture {
protected:
    // Every container of a stand with its items, checked against the level's price window.
    void ExpectFilled(const game::Stand& s, const game::Level& data) {
        for (std::size_t i = 0; i < s.items->childCount(); ++i) {
            auto* c = s.items->GetChild(i).gameObject().GetComponent<game::ItemContainer>();
            ASSERT_NE(c, nullptr);
            ASSERT_GT(c->content->childCount(), 0u) << s.ID;
            std::set<std::string> names;
            for (std::size_t k = 0; k < c->content->childCount(); ++k) {
                const eng::GameObject& item = c->content->GetChild(k).gameObject();
                // Spawned items carry a clone suffix. It is stripped so that names can be compared
                // with each other and with the plain names in excludeItems.
                names.insert(game::Extensions::StripClone(item.name()));
                const auto* d = item.GetComponent<game::DropItem>();
                ASSERT_NE(d, nullptr);
                // Collectables are exempt from the level's price window; every other item must lie
                // within it, both ends included.
                if (!d->collectable) {
                    EXPECT_GE(d->price, data.minPrice) << item.name();
                    EXPECT_LE(d->price, data.maxPrice) << item.name();
                }
                for (const std::string& ex : s.excludeItems) {
                    EXPECT_NE(game::Extensions::StripClone(item.name()), ex);
                }
            }
            // The set keeps one entry per distinct name, so a size of 1 means the whole row is the
            // same item. Pyramids may mix items.
            if (s.standType != StandType::pyramid) {
                EXPECT_EQ(names.size(), 1u) << "a single fill: one item per row";
            }
            // The tag shows the bare number, with no currency sign, and takes it from the
            // container's first prefab.
            auto* text = c->transPrice->Find("text")->gameObject().GetComponent<eng::TextMesh>();
            EXPECT_TRUE(c->transPrice->gameObject().activeSelf());
            EXPECT_EQ(text->text(), std::to_string(c->prefabs.front()->GetComponent<game::DropItem>()->price));
        }
    }
};

TEST_F(LevelBuildTest, LevelOneOnAFreshStoreGrowsSectionBySection) {
    scene->Frame();  // the screen controller's first frame sets level 1 up
    ASSERT_EQ(gm->Get_Level(), 1);
    const game::Level& data = lm->Get_LevelData(1);
    EXPECT_EQ(gm->Get_MoneyMax(), data.maxMoney);
    // Placed() skips objects waiting to be destroyed and keeps child order, so the stand comes
    // before the room here.
    auto placed = Placed();
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0]->name(), "S_First(Clone)");
    EXPECT_EQ(placed[0]->transform().position(), eng::Vec3(1.63f, 0.0f, 1.5f));
    EXPECT_EQ(placed[1]->name(), "Room(Clone)");
    EXPECT_NEAR(placed[1]->transform().position().z, 5.98f, 1e-5f);
    ExpectFilled(*gm->standLast, data);

    for (int section = 0; section < 12; ++section) {
        // Read before GenerationCheck, which makes the new stand the last one; the new stand must
        // start exactly where the old one ended.
        const eng::Vec3 spawn = gm->standLast->GetSpawnPoint();
        const std::size_t before = Placed().size();
        gm->GenerationCheck();
        const auto now = Placed();
        ASSERT_EQ(now.size(), before + 1) << "level 1 builds one straight stand per section";
        game::Stand* s = now.back()->GetComponent<game::Stand>();
        // Also shows that the newest child is a stand and not another room.
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->standType, StandType::linear);
        EXPECT_EQ(s->transform().position(), spawn);
        EXPECT_GE(s->difficulty, data.minDifficulty);
        EXPECT_LE(s->difficulty, data.maxDifficulty);
        ExpectFilled(*s, data);
        scene->Frame();
    }
    // The opening stand plus the twelve sections grown above.
    EXPECT_EQ(gm->standList.size(), 13u);
}

TEST_F(LevelBuildTest, LaterLevelMixesEveryKindAndSettlesCurvedItems) {
    // Stored before the first frame, because that frame reads the level and sets it up.
    store.SetInt("gameplay.level", 12);
    scene->Frame();
    const game::Level& data = lm->Get_LevelData(12);
    std::map<std::string, int> kinds;
    eng::PhysicsWorld& world = scene->System<eng::PhysicsWorld>();
    for (int section = 0; section < 120; ++section) {
        // At this level one call may add several stands, so all those from the old size onwards
        // are checked.
        const std::size_t before = gm->standList.size();
        gm->GenerationCheck();
        for (std::size_t i = before; i < gm->standList.size(); ++i) {
            game::Stand& s = *gm->standList[i];
            ++kinds[s.ID];
            // Only the last stand of a section asks for the next one.
            EXPECT_EQ(s.transform().Find("TriggerEnd")->gameObject().activeSelf(), i + 1 == gm->standList.size());
            // Pyramids have no items yet at this point, and ExpectFilled demands at least one in
            // each container, so they are skipped.
            if (s.standType == StandType::pyramid) {
                EXPECT_FALSE(s.itemsGenerated);
                continue;
            }
            ExpectFilled(s, data);
            if (s.standType != StandType::curve) continue;
            // Every item rests on the curved shelf: a ray from high above it meets the shelf at its foot.
            auto* c = s.items->GetChild(0).gameObject().GetComponent<game::ItemContainer>();
            for (std::size_t k = 0; k < c->content->childCount(); ++k) {
                const eng::Vec3 p = c->content->GetChild(k).position();
                eng::RaycastHit hit;
                // The ray starts 1.5 above the item's foot and is 3 long, so it searches as far
                // below as above: for a foot at 0.8 it runs from 2.3 down to -0.7. The mask limits
                // it to the "Active" layer.
                ASSERT_TRUE(world.Raycast(p + eng::Vec3(0, 1.5f, 0), {0, -1, 0}, 3.0f,
                                          world.layers().GetMask({"Active"}), hit));
                EXPECT_NEAR(hit.point.y, p.y, 0.01f) << "(the next stand's first board may overlap the seam)";
                // The curve point is the height at which the hand rides, and the items sit
                // kItemBelowHand lower.
                EXPECT_NEAR(p.y, s.GetCurvePoint(p).y - content::kItemBelowHand, 0.03f) << "just below the hand's ride";
            }
        }
        scene->Frame();
    }
    // Counted by ID and not by stand type, so two templates of the same type count as two.
    EXPECT_GE(kinds.size(), 8u) << "straight, curved, pyramid and perfect templates all appear";
    int switchers = 0;
    for (eng::GameObject* g : Placed())
        if (g->GetComponent<game::CurveSwitcher>()) ++switchers;
    EXPECT_GT(switchers, 10);
}

TEST_F(LevelBuildTest, FinishFollowsOnceTheBudgetIsSpent) {
    scene->Frame();
    gm->StartGame();
    gm->GenerationCheck();
    // Spends the whole budget in one go, so that the next check places the finish instead of
    // another section.
    gm->SpentMoney(gm->Get_MoneyMax());
    // Taken before the check, since the finish must stand where the next section would have begun.
    const eng::Vec3 spawn = gm->standLast->GetSpawnPoint();
    gm->GenerationCheck();
    ASSERT_TRUE(gm->transFinish);
    EXPECT_EQ(gm->transFinish->position(), spawn);
    for (const char* child : {"lenta", "skinPos", "skinPos2", "IKTarget", "banner2"})
        EXPECT_NE(gm->transFinish->Find(child), nullptr) << child;
    EXPECT_NE(gm->transFinish->Find("banner2")->Find("txtLevel"), nullptr);
    bool finishVolume = false;
    for (std::size_t i = 0; i < gm->transFinish->childCount(); ++i) {
        const eng::GameObject& g = gm->transFinish->GetChild(i).gameObject();
        // Tag, collider and trigger must all be on one child. The tag alone would not do, because
        // room floors carry "Finish" too but are solid.
        if (g.CompareTag("Finish") && g.GetComponent<eng::Collider>() && g.GetComponent<eng::Collider>()->isTrigger())
            finishVolume = true;
    }
    EXPECT_TRUE(finishVolume);
}

TEST_F(LevelBuildTest, RoomSectionsAre1135LongWithAFloorTaggedFinish) {
    scene->Frame();
    // The first frame has already placed one room, so this call makes the second.
    gm->GenerateRoom();
    std::vector<eng::GameObject*> rooms;
    for (eng::GameObject* g : Placed())
        if (g->name() == "Room(Clone)") rooms.push_back(g);
    ASSERT_EQ(rooms.size(), 2u);
    // With the first room at 5.98 the second stands at 17.33.
    EXPECT_NEAR(rooms[1]->transform().position().z - rooms[0]->transform().position().z, 11.35f, 1e-4f);
    eng::GameObject* floor = rooms[0]->FindChild("floor");
    ASSERT_NE(floor, nullptr);
    EXPECT_TRUE(floor->CompareTag("Finish"));
    // The floor is scaled to the same 11.35 as the spacing, so the floors of neighbouring rooms
    // meet. lossyScale takes in the scale of the parents as well.
    EXPECT_NEAR(floor->transform().lossyScale().z, 11.35f, 1e-4f);
    ASSERT_NE(floor->GetComponent<eng::Collider>(), nullptr);
    EXPECT_FALSE(floor->GetComponent<eng::Collider>()->isTrigger()) << "a solid floor the items land on";
}

}  // namespace
}  // namespace contenttest
