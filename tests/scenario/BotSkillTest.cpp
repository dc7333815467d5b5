#include "ScenarioFixture.h"

namespace {

using scenario::RunResult;
using scenario::Scenario;
namespace fs = std::filesystem;

// The bot plays each of the first five levels once, from a fresh store set to that level.
class BotSkill : public Scenario, public ::testing::WithParamInterface<float> {
protected:
    int WinsOfFirstFive() {
        int wins = 0;
        for (int level = 1; level <= 5; ++level) {
            fs::remove_all(dir / "data");
            Store()->SetInt("gameplay.level", level);
            app::Options o;
            o.bot = GetParam();
            o.levels = 1;
            o.seconds = 400.0;
            o.seed = 100 + static_cast<std::uint64_t>(level);
            const RunResult r = Play(o);
            wins += Count(r, R"("event":"finish")");
        }
        return wins;
    }
};

TEST_P(BotSkill, CarefulBotWinsMostOfTheFirstFiveLevelsAndARandomOneLosesMost) {
    const int wins = WinsOfFirstFive();
    if (GetParam() >= 1.0f)
        EXPECT_GE(wins, 3);
    else
        EXPECT_LE(wins, 2);
    std::printf("bot at skill %.1f won %d of the first five levels\n", static_cast<double>(GetParam()), wins);
}

INSTANTIATE_TEST_SUITE_P(Skills, BotSkill, ::testing::Values(1.0f, 0.0f));

}  // namespace
