// The level table: records and the default record, the first-launch keys, the easing counter and
// the eased speeds, and the stand template choosers.
#include <map>

#include "../GameFixture.h"

namespace gametest {
namespace {

using game::Level;
using game::StandType;

// Checks what lm makes of its records, its stored keys and its template lists. A test writes
// stored keys before Boot, because they are read during it, and fills records or templates inside
// the callback handed to Boot. Afterwards it calls lm directly, or player for the speeds, and
// compares the answer with the store or with counts over many draws. The chooser tests rest on
// chance, so their tolerances are several standard deviations wide.
class LevelTableTest : public GameFixture {};

TEST_F(LevelTableTest, RecordsByNumberAndDefaultForEveryOtherNumber) {
    Boot([&] {
        // Each record's maxMoney is 100 times its number, so the amount alone tells which record a
        // lookup returned.
        for (int n = 1; n <= 20; ++n) {
            Level l;
            l.level = n;
            l.maxMoney = 100 * n;
            lm->levels.push_back(l);
        }
        // The duplicate goes in last with maxMoney 1: a lookup that let the later record win would
        // give 1 here, not 500.
        Level dup;
        dup.level = 5;
        dup.maxMoney = 1;
        lm->levels.push_back(dup);
    });
    EXPECT_EQ(lm->Get_LevelData(1).maxMoney, 100);
    EXPECT_EQ(lm->Get_LevelData(20).maxMoney, 2000);
    EXPECT_EQ(lm->Get_LevelData(5).maxMoney, 500) << "the earlier of two records with one number wins";
    // The default record is recognised by level -1. The numbers cover one past the end (21), zero,
    // a negative and one far beyond the table.
    for (int n : {21, 0, -3, 1000}) EXPECT_EQ(lm->Get_LevelData(n).level, -1) << n;
}

TEST_F(LevelTableTest, NewRecordStartsWithTheEditorValues) {
    const Level l;
    EXPECT_EQ(l.maxPrice, 1000);
    EXPECT_EQ(l.maxDifficulty, 10);
    EXPECT_FLOAT_EQ(l.linearPathChance, 1.0f);
    EXPECT_FLOAT_EQ(l.curvePathChance, 0.3f);
    EXPECT_FLOAT_EQ(l.perfectChance, 0.1f);
    EXPECT_EQ(l.curvePathMaxLenght, 1);
    EXPECT_FLOAT_EQ(l.maxSpeed, 3.0f);
    EXPECT_EQ(l.maxLife, 2);
}

TEST_F(LevelTableTest, FirstLaunchWritesTheLevelKeysOnlyWhenTheLevelIsMissing) {
    Boot([] {});
    EXPECT_EQ(store.GetInt("gameplay.level"), 1);
    EXPECT_TRUE(store.HasKey("gameplay.levelCycle"));
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(store.GetInt("gameplay.levelSimplify", -1), 0);
    EXPECT_EQ(lm->Get_SimplifyLevel(), 0);
}

TEST_F(LevelTableTest, PresentLevelKeepsTheStoredCounterAndLevel) {
    store.SetInt("gameplay.level", 7);
    store.SetInt("gameplay.levelSimplify", 4);
    Boot([] {});
    EXPECT_EQ(store.GetInt("gameplay.level"), 7);
    // levelCycle is absent from this store too, yet stays unwritten: the missing level alone
    // triggers the first-launch writes, not each missing key by itself.
    EXPECT_FALSE(store.HasKey("gameplay.levelCycle"));
    EXPECT_EQ(lm->Get_SimplifyLevel(), 4);
}

TEST_F(LevelTableTest, EveryFailRaisesTheCounterAndAFinishClearsIt) {
    Boot([] {});
    std::vector<int> written;
    // Subscribed after Boot, so the 0 written for the counter at first launch does not enter the
    // list.
    store.OnWrite.Subscribe([&](const std::string& key, const eng::PreferenceValue& v, bool) {
        if (key == "gameplay.levelSimplify") written.push_back(std::get<std::int32_t>(v));
    });
    lm->Simplify();
    lm->Simplify();
    lm->Simplify();
    EXPECT_EQ(lm->Get_SimplifyLevel(), 3);
    EXPECT_EQ(lm->countToSimplify, 0);
    lm->SimplifyReset();
    // One write per call, made at once: three fails give 1, 2, 3 and the reset gives 0.
    EXPECT_EQ(written, (std::vector<int>{1, 2, 3, 0}));
    EXPECT_EQ(lm->Get_SimplifyLevel(), 0);
}

TEST_F(LevelTableTest, HandSpeedsAreEasedByTheCounterWithFloors) {
    store.SetInt("gameplay.level", 1);
    Boot([] {});
    struct Case {
        int s;
        float start, max, step;
        float wantStart, wantMax, wantStep;
    };
    // Each point of s takes 0.01 off the start, 0.05 off the maximum and 0.005 off the step, with
    // floors of 0, 1.5 and 0.02. For s = 2: 1.2 - 0.02 = 1.18, 2.5 - 0.1 = 2.4, 0.08 - 0.01 =
    // 0.07. For s = 10 the step would reach 0 and is held at 0.02; for s = 200 all three sit on
    // their floors.
    const Case cases[] = {
        {0, 1.2f, 2.0f, 0.05f, 1.2f, 2.0f, 0.05f},
        {10, 1.2f, 2.0f, 0.05f, 1.1f, 1.5f, 0.02f},
        {2, 1.2f, 2.5f, 0.08f, 1.18f, 2.4f, 0.07f},
        {200, 1.2f, 2.5f, 0.08f, 0.0f, 1.5f, 0.02f},
    };
    for (const Case& c : cases) {
        // Set on the running manager without another Boot, so Init has to read the counter at each
        // call.
        lm->levelSimplify = c.s;
        player->Init(c.start, c.max, c.step, true);
        EXPECT_NEAR(player->speedStart, c.wantStart, 1e-5f) << c.s;
        EXPECT_NEAR(player->speedMax, c.wantMax, 1e-5f) << c.s;
        EXPECT_NEAR(player->speedStep, c.wantStep, 1e-5f) << c.s;
    }
}

TEST_F(LevelTableTest, StraightChooserKeepsToTheDifficultyWindowInProportionToWeights) {
    GameObject *easy = nullptr, *a = nullptr, *b = nullptr, *hard = nullptr;
    Boot([&] {
        // Difficulties 2 and 4 miss the window 3 to 3 by one on either side; a and b are inside it
        // with weights 0.25 and 0.75.
        easy = &MakeStand("easy", StandType::linear, 2);
        a = &MakeStand("a", StandType::linear, 3, 4.0f, 1, 0.25f);
        b = &MakeStand("b", StandType::linear, 3, 4.0f, 1, 0.75f);
        hard = &MakeStand("hard", StandType::linear, 4);
        lm->prefStandsLinear = {easy, a, b, hard};
    });
    Level l;
    l.minDifficulty = 3;
    l.maxDifficulty = 3;
    std::map<std::string, int> seen;
    // With 4000 draws the standard deviation of a share of 0.25 is about 0.007, so the tolerance
    // of 0.03 is more than four of them.
    for (int i = 0; i < 4000; ++i) ++seen[lm->GetStandLinear(l)->name()];
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_NEAR(seen["a"] / 4000.0, 0.25, 0.03);
    EXPECT_NEAR(seen["b"] / 4000.0, 0.75, 0.03);
    // The hardest template is 4, so nothing fits 5 to 10 and the chooser returns an empty handle,
    // which a caller has to test for.
    l.minDifficulty = 5;
    l.maxDifficulty = 10;
    EXPECT_FALSE(lm->GetStandLinear(l)) << "no template in the window";
    EXPECT_FALSE(lm->GetStandPyramid(l)) << "no pyramid templates at all";
}

TEST_F(LevelTableTest, CurvedChooserAppliesTheAllowedList) {
    Boot([&] {
        lm->prefStandsCurve = {&MakeStand("C1", StandType::curve, 1), &MakeStand("C2", StandType::curve, 1),
                               &MakeStand("C3", StandType::curve, 1)};
    });
    Level l;
    std::map<std::string, int> seen;
    // The three templates are made alike apart from their names, so in 300 draws an allowed one is
    // practically certain to turn up.
    for (int i = 0; i < 300; ++i) ++seen[lm->GetStandCurve(l, {"C3", "C1"})->name()];
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen.count("C2"), 0u);
    seen.clear();
    for (int i = 0; i < 300; ++i) ++seen[lm->GetStandCurve(l, {})->name()];
    EXPECT_EQ(seen.size(), 3u) << "an empty list allows every curved stand";
    EXPECT_FALSE(lm->GetStandCurve(l, {"nobody", "c1"})) << "IDs compare exactly";
}

TEST_F(LevelTableTest, PerfectChooserIsUniformAndIgnoresTheWindow) {
    Boot([&] {
        lm->prefStandsPerfect = {&MakeStand("P1", StandType::linear, 9), &MakeStand("P2", StandType::linear, 90)};
    });
    Level l;
    // Both difficulties, 9 and 90, lie above this maximum of 0, yet each is still drawn about half
    // the time.
    l.maxDifficulty = 0;
    std::map<std::string, int> seen;
    for (int i = 0; i < 2000; ++i) ++seen[lm->GetStandPerfect(l)->name()];
    EXPECT_NEAR(seen["P1"] / 2000.0, 0.5, 0.04);
    EXPECT_NEAR(seen["P2"] / 2000.0, 0.5, 0.04);
}

}  // namespace
}  // namespace gametest
