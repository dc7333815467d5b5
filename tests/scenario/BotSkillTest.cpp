#include "ScenarioFixture.h"

#include <cmath>
#include <set>
#include <utility>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "game/hand/Player.h"
#include "game/hand/SpyZone.h"
#include "game/run/GameManager.h"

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

// From level 9 on, watching cameras stand on the track; their sight fails the run at once, whatever
// the lives left. The careful bot reads the sweeps and passes them.
TEST_F(Scenario, CarefulBotPassesTheWatchingCameras) {
    std::set<std::pair<int, int>> passed;  // (level, camera z in cm) of every camera the hand went past
    auto watch = [&passed] {
        const game::GameManager* gm = game::GameManager::instance;
        const game::Player* player = game::Player::instance;
        if (!gm || !player || !gm->container || !player->targetHand || !gm->IsReady()) return;
        if (eng::Time::frameCount() % 10 != 0) return;
        const float hand = player->targetHand->position().z;
        for (const game::SpyZone* spy : gm->container->gameObject().GetComponentsInChildren<game::SpyZone>()) {
            const float z = spy->transform().position().z;
            if (z < hand) passed.emplace(gm->level, static_cast<int>(std::lround(z * 100.0f)));
        }
    };
    int fails = 0, cameraFails = 0;
    for (int level = 9; level <= 12; ++level) {
        fs::remove_all(dir / "data");
        Store()->SetInt("gameplay.level", level);
        app::Options o;
        o.bot = 1.0f;
        o.levels = 1;
        o.seconds = 400.0;
        o.seed = 200 + static_cast<std::uint64_t>(level);
        const RunResult r = Play(o, {}, "events.jsonl", watch);
        fails += Count(r, R"("event":"fail")");
        for (const std::string& e : r.events)  // a fail with lives left is a camera's
            cameraFails += e.find(R"("event":"fail")") != std::string::npos && e.find(R"("lives":0,)") == std::string::npos;
    }
    EXPECT_GE(passed.size(), 5u) << "the levels had cameras to pass";
    EXPECT_EQ(cameraFails, 0) << "of " << fails << " fails";
    std::printf("the bot passed %zu watching cameras; %d fails\n", passed.size(), fails);
}

INSTANTIATE_TEST_SUITE_P(Skills, BotSkill, ::testing::Values(1.0f, 0.0f));

}  // namespace
