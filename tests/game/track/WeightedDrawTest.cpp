// The weighted draw: proportions, zero weights, one entry or none.
#include <map>

#include "../GameFixture.h"

namespace gametest {
namespace {

using game::GameManager;

// Calls the static draw directly, with no game booted, and seeds the global generator so that the
// counts repeat from run to run. The weights add up to 1.4, not 1, so the expected shares are
// weight / 1.4: about 0.714, 0.214, 0 and 0.071.
TEST(WeightedDrawTest, DrawsInProportionToTheWeights) {
    eng::Random::Global().Seed(3);
    std::map<int, int> seen;
    const int n = 20000;
    for (int i = 0; i < n; ++i) ++seen[GameManager::Get_RandomWeightedIndex({1.0f, 0.3f, 0.0f, 0.1f})];
    EXPECT_NEAR(seen[0] / double(n), 1.0 / 1.4, 0.015);
    EXPECT_NEAR(seen[1] / double(n), 0.3 / 1.4, 0.015);
    EXPECT_EQ(seen[2], 0);
    EXPECT_NEAR(seen[3] / double(n), 0.1 / 1.4, 0.01);
}

TEST(WeightedDrawTest, ZeroWeightsAndDegenerateLists) {
    eng::Random::Global().Seed(4);
    for (int i = 0; i < 500; ++i) {
        EXPECT_EQ(GameManager::Get_RandomWeightedIndex({0.0f, 0.0f, 2.0f}), 2);
        EXPECT_EQ(GameManager::Get_RandomWeightedIndex({0.0f, 1.0f, 0.0f}), 1);
        EXPECT_EQ(GameManager::Get_RandomWeightedIndex({0.0f, 0.0f, 0.0f}), 2) << "every weight 0: the last";
    }
    // An empty list gives 0, the same as a list of one, so a caller must check for emptiness
    // before using the result as an index.
    EXPECT_EQ(GameManager::Get_RandomWeightedIndex({}), 0);
    EXPECT_EQ(GameManager::Get_RandomWeightedIndex({5.0f}), 0);
}

}  // namespace
}  // namespace gametest
