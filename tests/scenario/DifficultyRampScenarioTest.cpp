// The level table's ramp as players of three kinds meet it, on fixed seeds: a player who only
// presses start, the bot at middle skill and the careful bot. Each run plays one level from a fresh
// saved state set to that level.
#include "ScenarioFixture.h"

#include <nlohmann/json.hpp>

#include "content/GameScene.h"

namespace {

using scenario::RunResult;
using scenario::Scenario;
namespace fs = std::filesystem;

class DifficultyRamp : public Scenario {
protected:
    // "idle" presses start and nothing else; otherwise the bot at this skill.
    bool Wins(int level, std::uint64_t seed, std::optional<float> skill) {
        fs::remove_all(dir / "data");
        Store()->SetInt("gameplay.level", level);
        app::Options o;
        o.levels = 1;
        o.seconds = 300.0;
        o.seed = seed;
        o.bot = skill;
        const RunResult r = Play(o, skill ? std::string{} : std::string("1.0 button start\n"));
        return Count(r, R"("event":"finish")") > 0;
    }

    int WinsOver(int from, int to, std::initializer_list<std::uint64_t> seeds, std::optional<float> skill) {
        int wins = 0;
        for (int level = from; level <= to; ++level)
            for (std::uint64_t seed : seeds) wins += Wins(level, seed, skill);
        return wins;
    }
};

TEST_F(DifficultyRamp, DoingNothingWinsTheFirstLevelAndLosesFromTheThird) {
    EXPECT_EQ(WinsOver(1, 1, {1, 2}, std::nullopt), 2) << "the first level is a gift";
    EXPECT_EQ(WinsOver(3, 5, {1, 2, 3}, std::nullopt), 0) << "obstacles on the middle shelf end a passive run";
}

TEST_F(DifficultyRamp, MiddleSkillWinsTheEarlyLevelsAndFewerThanHalfAroundLevelTwenty) {
    const int early = WinsOver(1, 6, {1, 2}, 0.7f);
    const int late = WinsOver(17, 21, {1, 2}, 0.7f);
    EXPECT_GE(early, 10) << "of 12 runs of levels 1-6";
    EXPECT_LT(late, 5) << "of 10 runs of levels 17-21";
    std::printf("middle skill won %d of 12 early runs and %d of 10 late ones\n", early, late);
}

TEST_F(DifficultyRamp, TheCarefulBotWinsTheEarlyLevelsAndMostLateOnes) {
    EXPECT_EQ(WinsOver(1, 8, {1}, 1.0f), 8);
    const int late = WinsOver(17, 21, {1, 2}, 1.0f);
    EXPECT_GE(late, 4) << "of 10 runs of levels 17-21";
    EXPECT_LT(late, 10) << "late levels still take some lives";
}

// A fixture track of watching cameras: every level's straight stands are the one stand that carries
// a camera (and no obstacle on the middle shelf), with no curved, pyramid or perfect sections, and
// lives enough that a random player meets a camera before the obstacles end its run.
class CameraTrack : public Scenario {
protected:
    void SetUp() override {
        Scenario::SetUp();
        const fs::path content = dir / "content";
        fs::create_directories(content);
        for (const auto& f : fs::directory_iterator(content::DefaultContentDir()))
            fs::copy_file(f.path(), content / f.path().filename());
        nlohmann::json levels;
        std::ifstream(content / "levels.json") >> levels;
        auto cameraOnly = [](nlohmann::json& r) {
            r["minDifficulty"] = 6;
            r["maxDifficulty"] = 6;
            r["curvePathChance"] = 0;
            r["pyramidChance"] = 0;
            r["perfectChance"] = 0;
            r["maxLife"] = 10;
        };
        cameraOnly(levels["default"]);
        for (auto& r : levels["levels"]) cameraOnly(r);
        std::ofstream(content / "levels.json") << levels.dump(1);
        contentDir = content.string();
    }

    // Camera fails and all fails of one level at this skill.
    std::pair<int, int> Fails(float skill, std::uint64_t seed) {
        fs::remove_all(dir / "data");
        Store()->SetInt("gameplay.level", 9);
        app::Options o;
        o.bot = skill;
        o.levels = 1;
        o.seconds = 300.0;
        o.seed = seed;
        o.contentDir = contentDir;
        const RunResult r = Play(o);
        int camera = 0;
        for (const std::string& e : r.events)  // a fail with lives left is a camera's
            camera += e.find(R"("event":"fail")") != std::string::npos && e.find(R"("lives":0,)") == std::string::npos;
        return {camera, Count(r, R"("event":"fail")")};
    }

    std::string contentDir;
};

TEST_F(CameraTrack, TheCarefulBotPassesEveryCameraAndARandomOneIsSeen) {
    int seen = 0;
    for (std::uint64_t seed : {1, 2, 3, 4}) {
        SCOPED_TRACE(seed);
        EXPECT_EQ(Fails(1.0f, seed).first, 0);
        const auto [camera, fails] = Fails(0.0f, seed);
        EXPECT_EQ(fails, 1) << "random swipes do not finish a level of cameras";
        seen += camera;
    }
    EXPECT_GE(seen, 3) << "of 4 random runs ended by a camera";
}

}  // namespace
