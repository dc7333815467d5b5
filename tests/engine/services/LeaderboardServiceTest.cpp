/*
 * Tests the local leaderboard and the SQLite store that can stand behind it. The board runs on a
 * memory store and a hand-set clock, and its callbacks are held back until Pump. The SQLite store
 * is opened twice on one path to show that scores and values outlive the object that wrote them.
 */
#include "engine/services/LeaderboardService.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/services/ServiceStore.h"

namespace {

using namespace eng;

TEST(LocalLeaderboard, ReportsOnlyOnceSignedInAndKeepsTheBestFirst) {
    MemoryServiceStore store;
    std::int64_t now = 1000;
    LocalLeaderboardService board(store, [&] { return now; });
    std::vector<bool> results;
    // Sent before signing in, so it reports false and the 5 is not kept; otherwise the top three
    // below would be 9, 7, 5.
    board.ReportScore(5, "best", [&](bool ok) { results.push_back(ok); });
    EXPECT_FALSE(board.IsAuthenticated());
    board.Initialize(board.DefaultConfiguration());
    board.Activate();
    board.Authenticate([&](bool ok) { results.push_back(ok); });
    EXPECT_TRUE(results.empty()) << "results are reported later, never inside the call";
    board.Pump();
    EXPECT_EQ(results, (std::vector<bool>{false, true}));
    // The clock steps before each report, so the two 3s carry times 1001 and 1003, and third place
    // must go to the earlier one.
    for (std::int64_t s : {3, 9, 3, 7}) {
        ++now;
        board.ReportScore(s, "best", nullptr);
    }
    const auto best = board.BestScores("best", 3);
    ASSERT_EQ(best.size(), 3u);
    EXPECT_EQ(best[0].score, 9);
    EXPECT_EQ(best[1].score, 7);
    EXPECT_EQ(best[2].score, 3);
    EXPECT_EQ(best[2].unixTime, 1001) << "equal scores keep their order";
    EXPECT_TRUE(board.BestScores("other", 3).empty());
}

TEST(SqliteServiceStore, KeepsScoresAndValuesAcrossRunsAndRefusesOtherFiles) {
    const auto dir = std::filesystem::temp_directory_path() / "plinkora-services-test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto file = dir / SqliteServiceStore::kFileName;
    {
        auto store = SqliteServiceStore::Open(file);
        ASSERT_TRUE(store->persistent());
        store->AddScore("best", {"You", 12, 100});
        // The name holds a quote and SQL text, and must be stored as plain data and read back
        // letter for letter.
        store->AddScore("best", {"You'); DROP TABLE scores; --", 20, 101});
        store->SetValue("ads.consent", "agreed");
    }
    {
        // The scope above has closed the first store, so these values can only come from the file.
        auto store = SqliteServiceStore::Open(file);
        const auto best = store->BestScores("best", 10);
        ASSERT_EQ(best.size(), 2u);
        EXPECT_EQ(best[0].player, "You'); DROP TABLE scores; --");
        EXPECT_EQ(best[1].score, 12);
        EXPECT_EQ(store->Value("ads.consent"), "agreed");
    }
    // Not a database of ours: used from memory, the file left as it was.
    const auto junk = dir / "junk.db";
    { std::ofstream(junk) << "not sqlite at all, just text that is long enough to be a header......"; }
    auto store = SqliteServiceStore::Open(junk);
    EXPECT_FALSE(store->persistent());
    store->AddScore("best", {"You", 1, 1});
    EXPECT_EQ(store->BestScores("best", 1).size(), 1u);
    std::filesystem::remove_all(dir);
}

}  // namespace
