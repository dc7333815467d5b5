/*
 * Serves one local player's leaderboard out of the service store. Authenticate succeeds only after
 * both Initialize and Activate, and its outcome decides whether ReportScore stores anything.
 * Scores are stored and announced at once, while result callbacks queue in pending_ until Pump
 * runs them.
 */
#include "engine/services/LeaderboardService.h"

#include "engine/core/Log.h"

namespace eng {

LocalLeaderboardService::LocalLeaderboardService(ServiceStore& store, std::function<std::int64_t()> clock,
                                                 std::string playerName)
    : store_(store), clock_(std::move(clock)), player_(std::move(playerName)) {}

void LocalLeaderboardService::Initialize(const LeaderboardClientConfiguration&) { initialized_ = true; }

void LocalLeaderboardService::Authenticate(LeaderboardResult onResult) {
    // The local player is whoever plays: signed in at once once the service is set up; the result
    // is reported later, like a platform's.
    authenticated_ = initialized_ && active_;
    if (debugLog_) spdlog::debug("leaderboard: sign-in {}", authenticated_ ? "succeeded" : "failed");
    pending_.push_back([ok = authenticated_, onResult = std::move(onResult)] {
        if (onResult) onResult(ok);
    });
}

void LocalLeaderboardService::ReportScore(std::int64_t score, const std::string& board, LeaderboardResult onResult) {
    if (!authenticated_) {
        pending_.push_back([onResult = std::move(onResult)] {
            if (onResult) onResult(false);
        });
        return;
    }
    store_.AddScore(board, {player_, score, clock_ ? clock_() : 0});
    if (debugLog_) spdlog::debug("leaderboard: {} reported to {}", score, board);
    OnScoreReported.Raise(board, score);
    pending_.push_back([onResult = std::move(onResult)] {
        if (onResult) onResult(true);
    });
}

void LocalLeaderboardService::Pump() {
    std::vector<std::function<void()>> due;
    // Emptying pending_ first lets a callback report or sign in again: its result queues for the
    // next Pump and never grows the vector being walked.
    due.swap(pending_);
    for (auto& f : due) f();
}

}  // namespace eng
