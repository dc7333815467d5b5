#pragma once
// RunRecorder: watches a run for the event log and the end-of-run summary.
//
// Event log records (one JSON object per line, see EventLog.h), each with "t" and "event":
//   setup / start / fail / finish / continue   the run controller's phases, with "level",
//                                              "budget", "spent", "lives" and "livesMax"
//   levelUp {"level"}, moneySpend {"spent"}, progress {"progress"}, lifeLost {"lives","livesMax"}
//                                              the run controller's own events with their arguments
//   analytics {"status","name"}                every progression report
//   save {"key","value","committed"}           every saved-state write (value as written), at its frame's commit
//   shelf {"index"}                            the hand's shelf height index (0 low .. 2 high) changed
//   ad {"kind","what"}                         the ad service: kind "banner", "interstitial" or
//                                              "rewarded"; what "request", "load", "fail", "show",
//                                              "reward" or "close"
//   score {"board","score"}                    a score reported to the leaderboard
//   screen {"screen"}                          the screen in front changed: "menu", "game",
//                                              "finish", "fail", "secondChance", "questReward"
//   sound {"clip","channel"}                   a sound began on an audio channel (muted or not)
//   vibrate {"strength","seconds"}             a rumble was asked of the vibration device
// Summary: one line per level played (from its start to its finish or fail, or to the end of the run).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/JsonLine.h"
#include "engine/core/Math.h"
#include "engine/core/Tracked.h"

namespace eng {
class PreferenceStore;
class AnalyticsService;
class AudioDevice;
class Vibration;
class LeaderboardService;
}  // namespace eng

namespace app {

class EventLog;

class RunRecorder : public eng::Tracked {
public:
    explicit RunRecorder(EventLog* log) : log_(log) {}

    // Before the scene exists: the saved state, analytics and the leaderboard.
    void WatchServices(eng::PreferenceStore& store, eng::AnalyticsService& analytics,
                       eng::LeaderboardService& leaderboard);
    // Before the scene exists: what is heard and felt.
    void WatchDevices(eng::AudioDevice& audio, eng::Vibration& vibration);
    // After the scene is built, before its first frame: the run controller, the screens and the
    // ad service.
    void WatchScene();
    // After every frame: changes that raise no event of their own (the hand's shelf).
    void AfterFrame();
    // The run is over: a level still in play is summarised as unfinished.
    void EndRun();

    struct LevelPlayed {
        int level = 0;
        std::string outcome = "unfinished";  // "won", "lost" or "unfinished"
        int spent = 0, budget = 0, lives = 0;
        double startedAt = 0.0, endedAt = 0.0;
        int continues = 0;
    };
    const std::vector<LevelPlayed>& levels() const { return levels_; }
    // Levels that reached a finish or a fail not followed by a continue (yet).
    int levelsPlayedOut() const;
    std::vector<std::string> SummaryLines() const;

    // Where the command button with this text is on screen now (centre, pixels, y upwards), or
    // nothing when it is not visible and pressable: what scripts and the bot tap. Besides the
    // screens' commands: "ad", "adClose" and "adDone" (the house ads, see AdOverlay), "board" and
    // "boardClose" (the board screen).
    static std::optional<eng::Vec2> LocateCommandButton(const std::string& command);

private:
    void Phase(const char* phase);
    void Write(const std::string& event, const std::function<void(eng::JsonLine&)>& fill);

    EventLog* log_;
    std::vector<LevelPlayed> levels_;
    bool inLevel_ = false;
    int shelf_ = -1;
};

}  // namespace app
