#pragma once
// LeaderboardService: sign-in of the local player, scores reported to a board, the board screen.
// A platform's game service can replace the local implementation behind this interface.
//
// Contract:
// - Initialize with a client configuration (DefaultConfiguration() gives the platform's default),
//   then Activate to make this the active leaderboard platform, then Authenticate. The result
//   callbacks run on the main thread, never inside the call that asked.
// - Until the local player is authenticated, ReportScore reports nothing and calls back false.
// - ShowBoard shows the board screen of one board (the game draws it from BestScores).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/services/ServiceStore.h"

namespace eng {

struct LeaderboardClientConfiguration {
    bool savedGames = false;
    bool requestEmail = false;
    bool requestServerAuthCode = false;
};

using LeaderboardResult = std::function<void(bool success)>;

class LeaderboardService {
public:
    virtual ~LeaderboardService() = default;

    virtual LeaderboardClientConfiguration DefaultConfiguration() const { return {}; }
    virtual void Initialize(const LeaderboardClientConfiguration& configuration) = 0;
    virtual void SetDebugLog(bool on) = 0;
    virtual void Activate() = 0;
    virtual void Authenticate(LeaderboardResult onResult) = 0;
    virtual bool IsAuthenticated() const = 0;
    virtual void ReportScore(std::int64_t score, const std::string& board, LeaderboardResult onResult) = 0;
    virtual void ShowBoard(const std::string& board) = 0;

    // The best scores of a board, highest first (for the board screen).
    virtual std::vector<ScoreEntry> BestScores(const std::string& board, int count) const = 0;

    // Raised when a score was accepted (board, score), and when the board screen is asked for.
    Event<const std::string&, std::int64_t> OnScoreReported;
    Event<const std::string&> OnShowBoard;
};

// The local player's board in the service store. Authentication succeeds at once when asked after
// Initialize and Activate (the local player is whoever plays); reports are kept with the time they
// were made. Result callbacks wait for the next Pump (the app calls it once a frame).
class LocalLeaderboardService final : public LeaderboardService {
public:
    // `store` must outlive the service; `clock` gives the Unix time of a report.
    LocalLeaderboardService(ServiceStore& store, std::function<std::int64_t()> clock, std::string playerName = "You");

    void Initialize(const LeaderboardClientConfiguration& configuration) override;
    void SetDebugLog(bool on) override { debugLog_ = on; }
    void Activate() override { active_ = true; }
    void Authenticate(LeaderboardResult onResult) override;
    bool IsAuthenticated() const override { return authenticated_; }
    void ReportScore(std::int64_t score, const std::string& board, LeaderboardResult onResult) override;
    void ShowBoard(const std::string& board) override { OnShowBoard.Raise(board); }
    std::vector<ScoreEntry> BestScores(const std::string& board, int count) const override {
        return store_.BestScores(board, count);
    }

    // Runs the result callbacks asked for since the last call.
    void Pump();

private:
    ServiceStore& store_;
    std::function<std::int64_t()> clock_;
    std::string player_;
    bool initialized_ = false, active_ = false, authenticated_ = false, debugLog_ = false;
    std::vector<std::function<void()>> pending_;
};

}  // namespace eng
