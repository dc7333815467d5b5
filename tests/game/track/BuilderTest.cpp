// The track builder: section kinds, switchers and their hand heights, curved runs, the finish once
// the budget is reached, and the room sections.
#include "../GameFixture.h"

namespace gametest {
namespace {

using game::CurveSwitcher;
using game::Stand;
using game::StandType;

// Builds sections by calling GenerationCheck directly, without a running game. There is one
// curved, one perfect and one pyramid template, so the drawn kind can be told from the stand's
// type or name.
class BuilderTest : public GameFixture {
protected:
    game::Level* data = nullptr;

    void SetUp() override {
        GameFixture::SetUp();
        Boot([&] {
            db->itemsNormal = {&MakeItem("Jar", 30)};
            game::Level l = MakeLevel(1, 1000);
            l.minPrice = 0;
            l.maxPrice = 100;
            lm->levels = {l};
            StraightStands();
            lm->prefStandsCurve = {&MakeStand("C1", StandType::curve, 1, 5.0f)};
            lm->prefStandsPerfect = {&MakeStand("P1", StandType::linear, 1, 6.0f)};
            GameObject& pyr = MakeStand("Y1", StandType::pyramid, 1, 2.0f);
            auto* row = pyr.FindChild("items")->child(0).GetComponent<game::ItemContainer>();
            // Gives the pyramid an authored item in its row, since the builder does not fill
            // pyramids from the catalogue.
            row->content->gameObject().CreateChild("Jar").AddComponent<game::DropItem>().price = 30;
            row->prefabs = {db->itemsNormal[0]};
            lm->prefStandPyramid = {&pyr};
        });
        // Points into the level list, so it is taken after Boot has assigned that list and would
        // dangle if the list were replaced. Changes made through it count from the next build.
        data = &lm->levels[0];
        gm->InitGame();
    }

    // Relative chances of the four section kinds. A single non-zero weight forces that kind, which
    // is how most tests here fix the outcome.
    void Weights(float linear, float curve, float pyramid, float perfect) {
        data->linearPathChance = linear;
        data->curvePathChance = curve;
        data->pyramidChance = pyramid;
        data->perfectChance = perfect;
    }
    // Collects the switchers in the order they were placed, so index 1 is the second one built.
    std::vector<CurveSwitcher*> Switchers() const {
        std::vector<CurveSwitcher*> out;
        for (GameObject* g : Children(*container))
            if (auto* s = g->GetComponent<CurveSwitcher>()) out.push_back(s);
        return out;
    }
    // Tells whether the stand still has its end trigger; inside a curved run just the last stand
    // keeps it.
    bool EndActive(const Stand& s) const { return s.transform().Find("TriggerEnd")->gameObject().activeSelf(); }
};

TEST_F(BuilderTest, SetUpPlacesTheFirstStandAndRoom) {
    ASSERT_EQ(gm->standList.size(), 1u);
    Stand* first = gm->standList[0].get();
    EXPECT_EQ(first->transform().position(), Vec3(1.63f, 0.0f, 1.5f));
    EXPECT_EQ(gm->standActive.get(), first);
    EXPECT_EQ(gm->standLast.get(), first);
    EXPECT_TRUE(first->itemsGenerated);
    EXPECT_EQ(Children(*container).size(), 2u) << "the first stand and one room section";
}

TEST_F(BuilderTest, StraightOnlyLevelChainsStandsAtEachSpawnPointWithoutSwitchers) {
    Weights(1, 0, 0, 0);
    for (int i = 0; i < 5; ++i) {
        // Read before the build, because `standLast` moves on to the new stand.
        const Vec3 spawn = gm->standLast->GetSpawnPoint();
        gm->GenerationCheck();
        EXPECT_EQ(gm->standLast->transform().position(), spawn);
        EXPECT_EQ(gm->standLast->gameObject().name(), "L1(Clone)");
        EXPECT_TRUE(gm->standLast->itemsGenerated);
    }
    EXPECT_EQ(gm->standList.size(), 6u);
    EXPECT_TRUE(Switchers().empty());
    EXPECT_EQ(gm->GetNextStand(gm->standList[2].get()), gm->standList[3].get());
    // The last stand has no successor and is returned itself, not null.
    EXPECT_EQ(gm->GetNextStand(gm->standList[5].get()), gm->standList[5].get());
}

TEST_F(BuilderTest, CurvedSectionAfterAStraightStandStartsWithACurveSwitcher) {
    Weights(0, 1, 0, 0);
    const Vec3 spawn = gm->standLast->GetSpawnPoint();
    gm->GenerationCheck();
    const auto sw = Switchers();
    ASSERT_EQ(sw.size(), 1u);
    EXPECT_EQ(sw[0]->targetStandType, StandType::curve);
    EXPECT_EQ(sw[0]->transform().position(), spawn);
    Stand& c = *gm->standLast;
    EXPECT_EQ(c.standType, StandType::curve);
    // The switcher takes the spawn point itself and pushes the curved stand 1.4 further; before
    // pyramid and perfect stands the distance is 1.2.
    EXPECT_NEAR(c.transform().position().z, spawn.z + 1.4f, 1e-5f);
    // The hand height for a curve is read from the start of the placed stand's own curve, here
    // 0.7, whereas pyramid and linear targets use the fixed 0.8 and 0.84.
    EXPECT_NEAR(sw[0]->nextStandHand_Y, c.GetCurvePoint(0.0f).y, 1e-6f);
    EXPECT_NEAR(sw[0]->nextStandHand_Y, 0.7f, 1e-5f);
    // Bars the curved kind from the next draw.
    EXPECT_TRUE(gm->skipCurve);
    EXPECT_TRUE(EndActive(c));
}

TEST_F(BuilderTest, CurvedKindIsNeverDrawnTwiceInARow) {
    Weights(1, 1, 0, 0);
    std::vector<bool> curved;
    for (int i = 0; i < 200; ++i) {
        // Index of the first stand this build adds. A curved section can add several, so looking
        // at the last stand would not identify the build as reliably.
        const std::size_t before = gm->standList.size();
        gm->GenerationCheck();
        curved.push_back(gm->standList[before]->standType == StandType::curve);
    }
    int curves = 0;
    for (std::size_t i = 0; i < curved.size(); ++i) {
        if (curved[i]) ++curves;
        if (i > 0) {
            EXPECT_FALSE(curved[i] && curved[i - 1]) << i;
        }
    }
    // After a curved build the next is straight, and a free draw with equal weights is curved half
    // the time. That gives a share of one third, about 67 of 200, so 40 leaves room for chance.
    EXPECT_GT(curves, 40) << "the build after the blocked one may be curved again";
}

TEST_F(BuilderTest, CurvedRunKeepsOnlyItsLastTriggerEndAndNeedsNoGap) {
    Weights(0, 1, 0, 0);
    data->curvePathMaxLenght = 4;
    std::map<std::size_t, int> lengths;
    for (int i = 0; i < 60; ++i) {
        // Lifts the bar left by the previous build, so that each of the 60 builds can be curved.
        gm->skipCurve = false;
        const std::size_t before = gm->standList.size();
        gm->GenerationCheck();
        const std::size_t n = gm->standList.size() - before;
        ++lengths[n];
        for (std::size_t k = before; k < gm->standList.size(); ++k) {
            EXPECT_EQ(EndActive(*gm->standList[k]), k + 1 == gm->standList.size());
            // The first stand of a run is left out here because a switcher may stand before it.
            if (k > before) {
                EXPECT_EQ(gm->standList[k]->transform().position(), gm->standList[k - 1]->GetSpawnPoint());
            }
        }
    }
    // A maximum of 4 yields runs of 1, 2 or 3 stands: the upper end is not reached.
    EXPECT_EQ(lengths.size(), 3u);
    EXPECT_EQ(lengths.count(1) + lengths.count(2) + lengths.count(3), 3u);
    // Of the 60 sections only the first follows a straight stand.
    EXPECT_EQ(Switchers().size(), 1u) << "a curved section after a curved stand gets no switcher";
}

TEST_F(BuilderTest, StraightStandAfterAPyramidGetsALinearSwitcherAt084) {
    Weights(0, 0, 1, 0);
    const Vec3 spawn = gm->standLast->GetSpawnPoint();
    gm->GenerationCheck();
    auto sw = Switchers();
    ASSERT_EQ(sw.size(), 1u);
    EXPECT_EQ(sw[0]->targetStandType, StandType::pyramid);
    EXPECT_FLOAT_EQ(sw[0]->nextStandHand_Y, 0.8f);
    Stand& p = *gm->standLast;
    EXPECT_NEAR(p.transform().position().z, spawn.z + 1.2f, 1e-5f);
    EXPECT_FALSE(p.itemsGenerated) << "pyramids keep their authored items";
    // Although nothing is generated, the row still shows its price tag.
    EXPECT_TRUE(p.items->GetChild(0).gameObject().GetComponent<game::ItemContainer>()->transPrice->gameObject().activeSelf());

    // A perfect stand counts as linear for the switcher, and coming from a pyramid is a change of
    // kind, so a second switcher is due.
    Weights(0, 0, 0, 1);
    const Vec3 spawn2 = p.GetSpawnPoint();
    gm->GenerationCheck();
    sw = Switchers();
    ASSERT_EQ(sw.size(), 2u);
    EXPECT_EQ(sw[1]->targetStandType, StandType::linear);
    EXPECT_FLOAT_EQ(sw[1]->nextStandHand_Y, 0.84f);
    EXPECT_EQ(sw[1]->transform().position(), spawn2);
    EXPECT_EQ(gm->standLast->gameObject().name(), "P1(Clone)");
    EXPECT_NEAR(gm->standLast->transform().position().z, spawn2.z + 1.2f, 1e-5f);
}

TEST_F(BuilderTest, FinishReplacesTheNextSectionOnceTheBudgetIsSpent) {
    Weights(1, 0, 0, 0);
    gm->GenerationCheck();
    // 999 of 1000 is still below the budget and the build adds another stand; the one unit spent
    // next reaches it exactly, which is enough.
    gm->SpentMoney(999);
    gm->GenerationCheck();
    EXPECT_FALSE(gm->transFinish);
    gm->SpentMoney(1);
    const Vec3 spawn = gm->standLast->GetSpawnPoint();
    const std::size_t stands = gm->standList.size();
    gm->GenerationCheck();
    ASSERT_TRUE(gm->transFinish);
    EXPECT_EQ(gm->transFinish->position(), spawn);
    EXPECT_EQ(gm->transFinish->gameObject().name(), "Finish(Clone)");
    EXPECT_EQ(gm->transFinish->parent(), &container->transform());
    // The finish is kept apart from the stands and does not enter their list.
    EXPECT_EQ(gm->standList.size(), stands);
}

TEST_F(BuilderTest, RoomSectionsFollowEvery1135Units) {
    gm->GenerateRoom();
    gm->GenerateRoom();
    std::vector<float> zs;
    for (GameObject* g : Children(*container))
        if (g->name() == "Room(Clone)") zs.push_back(g->transform().position().z);
    // Two calls make three rooms because the set-up has already placed one. Each follows 11.35
    // after the last: 5.98, 17.33, 28.68.
    ASSERT_EQ(zs.size(), 3u);
    EXPECT_NEAR(zs[0], 5.98f, 1e-5f);
    EXPECT_NEAR(zs[1], 17.33f, 1e-4f);
    EXPECT_NEAR(zs[2], 28.68f, 1e-4f);
}

TEST_F(BuilderTest, CleanUpAndSetUpLeaveOneStandAndOneRoom) {
    Weights(1, 0, 0, 0);
    for (int i = 0; i < 3; ++i) gm->GenerationCheck();
    gm->CleanUP();
    // `standLast` is empty between the two calls; InitGame must place a first stand before
    // building can go on from it.
    EXPECT_FALSE(gm->standLast);
    gm->InitGame();
    scene->Frame();
    EXPECT_EQ(Children(*container).size(), 2u);
    EXPECT_EQ(gm->standList.size(), 1u);
}

}  // namespace
}  // namespace gametest
