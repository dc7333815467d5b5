#include "ScenarioFixture.h"

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "game/run/GameManager.h"
#include "game/track/DropItem.h"

namespace {

using scenario::RunResult;
using scenario::Scenario;
namespace fs = std::filesystem;

TEST_F(Scenario, FirstLaunchSetsUpLevelOneAndWaitsForStart) {
    app::Options o;
    o.seconds = 5.0;
    const RunResult r = Play(o);
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(Count(r, R"("event":"setup","level":1,)"), 1) << r.text;
    EXPECT_EQ(Count(r, R"("event":"start")"), 0);
    EXPECT_EQ(Count(r, R"("key":"gameplay.level","value":1)"), 1);
    EXPECT_EQ(Stored("gameplay.level"), 1);
}

TEST_F(Scenario, ARunLeftWithoutInputEndsInAFailOrAFinish) {
    app::Options o;
    o.seconds = 240.0;
    o.levels = 1;
    const RunResult r = Play(o, "1 button start\n");
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(Count(r, R"("event":"start","level":1,)"), 1) << r.text;
    EXPECT_EQ(Count(r, R"("event":"fail")") + Count(r, R"("event":"finish")"), 1) << r.text;
    EXPECT_GE(Count(r, R"("event":"moneySpend")"), 2);  // items touched on the way fell and spent
}

TEST_F(Scenario, AFailEasesTheNextAttempt) {
    // A later level, whose obstacles an unsteered hand cannot survive.
    Store()->SetInt("gameplay.level", 12);
    app::Options o;
    o.seconds = 400.0;
    o.levels = 1;
    const RunResult r = Play(o, "1 button start\n");
    ASSERT_EQ(Count(r, R"("event":"fail","level":12,)"), 1) << r.text;
    EXPECT_EQ(Count(r, R"("key":"gameplay.levelSimplify","value":1)"), 1);
    EXPECT_GE(Count(r, R"("event":"lifeLost")"), 1);
    EXPECT_EQ(Stored("gameplay.levelSimplify"), 1);
    EXPECT_EQ(Stored("gameplay.level"), 12);
}

// Headless runs skip what only shows (animated poses, arm IK): nothing the game decides may hang on
// it, so the same run worked out as a window would gives the same log, line for line.
TEST_F(Scenario, SkippingWhatOnlyShowsLeavesTheRunUnchanged) {
    app::Options o;
    o.bot = 0.8f;
    o.levels = 3;
    o.seed = 11;
    const RunResult headless = Play(o, {}, "headless.jsonl");
    fs::remove_all(dir / "data");
    presented = true;
    const RunResult shown = Play(o, {}, "shown.jsonl");
    ASSERT_GE(Count(headless, R"("event":"finish")") + Count(headless, R"("event":"fail")"), 3) << headless.text;
    EXPECT_EQ(headless.text, shown.text);
}

TEST_F(Scenario, ALevelWonByTheBotAdvancesTheStoredLevel) {
    app::Options o;
    o.bot = 1.0f;
    o.levels = 1;
    o.seconds = 300.0;
    const RunResult r = Play(o);
    ASSERT_EQ(Count(r, R"("event":"finish")"), 1) << r.text;
    EXPECT_EQ(Count(r, R"("status":"Complete","name":"Level 2")"), 1);
    EXPECT_EQ(Stored("gameplay.level"), 2);
}

TEST_F(Scenario, SameSeedAndScriptGiveTheSameEventLog) {
    app::Options o;
    o.seconds = 40.0;
    const std::string script = "1 button start\n3 swipe up\n5 swipe down\n6 swipe down\n9 swipe up\n";
    const RunResult a = Play(o, script, "a.jsonl");
    fs::remove_all(dir / "data");
    const RunResult b = Play(o, script, "b.jsonl");
    ASSERT_GT(a.events.size(), 10u);
    EXPECT_EQ(a.text, b.text);
}


}  // namespace

namespace {

TEST_F(Scenario, ArrowKeysMoveTheHandLikeTheTouchArrows) {
    app::Options o;
    o.seconds = 6.0;
    const RunResult r = Play(o, "1 button start\n3 key up\n4 key down\n4.5 key down\n5 key down\n");
    // From the middle shelf: up to 2, then down to 1 and 0; a step below the lowest keeps 0.
    std::vector<std::string> shelves;
    for (const auto& e : r.events)
        if (e.find(R"("event":"shelf")") != std::string::npos) shelves.push_back(e.substr(e.find("index")));
    EXPECT_EQ(shelves, (std::vector<std::string>{R"(index":1})", R"(index":2})", R"(index":1})", R"(index":0})"}))
        << r.text;
}

// Every item knocked off lands in the shop, perfect stands' hard throws included: none passes
// through a wall or the floor and falls out of the world (its price would never count).
TEST_F(Scenario, KnockedOffItemsStayInTheShop) {
    std::size_t checked = 0;
    std::vector<std::string> lost;
    auto look = [&] {
        const game::GameManager* gm = game::GameManager::instance;
        if (!gm || !gm->container || eng::Time::frameCount() % 30 != 0) return;
        for (const game::DropItem* item : gm->container->gameObject().GetComponentsInChildren<game::DropItem>()) {
            if (!item->dropped) continue;
            ++checked;
            const eng::Vec3 p = item->transform().position();
            if (p.y < -0.5f || p.x < -2.6f || p.x > 3.2f)
                lost.push_back(item->gameObject().name() + " at level " + std::to_string(gm->level) + " y " +
                               std::to_string(p.y) + " x " + std::to_string(p.x));
        }
    };
    Store()->SetInt("gameplay.level", 3);
    app::Options o;
    o.bot = 1.0f;
    o.levels = 3;
    o.seconds = 400.0;
    o.seed = 11;
    Play(o, {}, "events.jsonl", look);
    EXPECT_GT(checked, 1000u);
    EXPECT_TRUE(lost.empty()) << lost.size() << " lost, the first: " << (lost.empty() ? "" : lost.front());
}

}  // namespace
