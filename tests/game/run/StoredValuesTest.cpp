// Stored numbers read within their meaning: a save edited by hand or written by a broken build. A
// level of 2147483647 once overflowed when won and stored a negative level; 0, -5 or a text played
// as "Level 0" or "Level -5"; an easing counter of -1000 made a level that never ended.
#include <functional>

#include "RunFixture.h"
#include "tests/engine/platform/PreferenceTestSupport.h"

namespace gametest {
namespace {

struct Stored {
    const char* name;
    std::function<void(eng::PreferenceStore&)> put;
    int level;   // the level set up
    int easing;  // the easing counter read
    int warnings;
};

class StoredValuesTest : public RunFixture, public ::testing::WithParamInterface<Stored> {
protected:
    void SetUp() override {
        GetParam().put(store);
        RunFixture::SetUp();
    }
    prefs_test::WarningCapture log;  // made before SetUp: the easing counter is read at creation
};

TEST_P(StoredValuesTest, AreReadWithinTheirMeaningAndNamedOnceInTheLog) {
    const Stored& c = GetParam();
    scene->Frame();
    EXPECT_EQ(gm->Get_Level(), c.level);
    EXPECT_EQ(lm->Get_SimplifyLevel(), c.easing);
    EXPECT_EQ(static_cast<int>(log.warnings().size()), c.warnings);
    gm->CleanUP();
    gm->InitGame();  // read again: said once
    EXPECT_EQ(gm->Get_Level(), c.level);
    EXPECT_EQ(static_cast<int>(log.warnings().size()), c.warnings);

    gm->StartGame();
    gm->FinishGame();
    EXPECT_GE(store.GetInt("gameplay.level"), 2);  // a win never stores a level below 1
    EXPECT_EQ(store.GetInt("gameplay.level"), std::min(c.level, game::SavedState::kMaxLevel - 1) + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Saves, StoredValuesTest,
    ::testing::Values(
        Stored{"Sound", [](eng::PreferenceStore& s) { s.SetInt("gameplay.level", 3); }, 3, 0, 0},
        Stored{"LargestLevel", [](eng::PreferenceStore& s) { s.SetInt("gameplay.level", 2147483647); },
               2147483646, 0, 1},
        Stored{"LevelZero", [](eng::PreferenceStore& s) { s.SetInt("gameplay.level", 0); }, 1, 0, 1},
        Stored{"NegativeLevel", [](eng::PreferenceStore& s) { s.SetInt("gameplay.level", -5); }, 1, 0, 1},
        Stored{"TextLevel", [](eng::PreferenceStore& s) { s.SetString("gameplay.level", "seven"); }, 1, 0, 1},
        Stored{"NegativeEasing",
               [](eng::PreferenceStore& s) {
                   s.SetInt("gameplay.level", 2);
                   s.SetInt("gameplay.levelSimplify", -1000);
               },
               2, 0, 1},
        Stored{"HugeEasingAndSession",
               [](eng::PreferenceStore& s) {
                   s.SetInt("gameplay.level", 2);
                   s.SetInt("gameplay.levelSimplify", 2147483647);
                   s.SetInt("gameplay.session", 2147483647);
               },
               2, game::SavedState::kMaxLevelSimplify, 1}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace gametest
