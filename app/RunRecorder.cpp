/*
 * Records a run in two forms: a stream of event records for the log and the trace, and a list of
 * levels played for the summary. The Watch methods subscribe to services, devices and the scene,
 * and their handlers pass the details to Write; run phases go through Phase, which also keeps
 * levels_ up to date. AfterFrame finds shelf changes by comparing with the last index seen. EndRun
 * completes a level still open, so it belongs before SummaryLines. LocateCommandButton stands
 * apart and finds the screen position of a button.
 */
#include "app/RunRecorder.h"

#include <cmath>
#include <cstdio>
#include <variant>

#include "app/EventLog.h"
#include "engine/core/FrameTrace.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Time.h"
#include "engine/platform/Vibration.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/LeaderboardService.h"
#include "engine/services/LocalAdService.h"
#include "game/contract/SceneNames.h"
#include "game/hand/Player.h"
#include "game/services/AdOverlay.h"
#include "game/services/LeaderboardScreen.h"
#include "game/services/Monetization_System.h"
#include "game/run/GameManager.h"
#include "game/ui/UI_Controller.h"

namespace app {

// With neither a log nor tracing, fill is not even run, so an event then costs little. fill is
// called before Write returns, which is what lets the handlers capture their arguments by
// reference. One record serves both the log and the trace.
void RunRecorder::Write(const std::string& event, const std::function<void(eng::JsonLine&)>& fill) {
    if (!log_ && !eng::trace::Enabled()) return;
    eng::JsonLine rec = EventLog::Record(event);
    if (fill) fill(rec);
    if (log_) log_->Write(rec);
    eng::trace::Note("event", rec.Str());
}

void RunRecorder::WatchServices(eng::PreferenceStore& store, eng::AnalyticsService& analytics,
                                eng::LeaderboardService& leaderboard) {
    leaderboard.OnScoreReported.Subscribe(*this, [this](const std::string& board, std::int64_t score) {
        Write("score", [&](eng::JsonLine& r) { r.Add("board", board).Add("score", static_cast<long long>(score)); });
    });
    store.OnWrite.Subscribe(*this, [this](const std::string& key, const eng::PreferenceValue& value, bool committed) {
        Write("save", [&](eng::JsonLine& r) {
            r.Add("key", key);
            // A value that is not a 32-bit integer is taken to be a string. std::get throws on a
            // mismatch, so a further type in PreferenceValue would need its own branch here.
            if (const auto* i = std::get_if<std::int32_t>(&value))
                r.Add("value", static_cast<long long>(*i));
            else
                r.Add("value", std::get<std::string>(value));
            r.Add("committed", committed);
        });
    });
    analytics.OnProgression.Subscribe(*this, [this](eng::ProgressionStatus status, const std::string& name) {
        Write("analytics", [&](eng::JsonLine& r) { r.Add("status", eng::ToString(status)).Add("name", name); });
    });
}

void RunRecorder::WatchDevices(eng::AudioDevice& audio, eng::Vibration& vibration) {
    audio.OnSoundStart.Subscribe(*this, [this](const eng::AudioChannel& channel) {
        Write("sound", [&](eng::JsonLine& r) { r.Add("clip", channel.clip()->name()).Add("channel", channel.index()); });
    });
    vibration.OnVibrate.Subscribe(*this, [this](float strength, float seconds) {
        Write("vibrate", [&](eng::JsonLine& r) { r.Add("strength", strength).Add("seconds", seconds); });
    });
}

// Call this once the scene's objects exist. Without a GameManager nothing is subscribed, not even
// the ads or the screens; a missing ad service or UI_Controller only leaves out its own events.
void RunRecorder::WatchScene() {
    game::GameManager* gm = game::GameManager::instance;
    if (!gm) return;
    gm->OnRunPhase.Subscribe(*this, [this](const char* phase) { Phase(phase); });
    gm->OnLevelUp.Subscribe(*this, [this](int level) {
        Write("levelUp", [&](eng::JsonLine& r) { r.Add("level", level); });
    });
    gm->OnMoneySpend.Subscribe(*this, [this](int spent) {
        Write("moneySpend", [&](eng::JsonLine& r) { r.Add("spent", spent); });
    });
    gm->OnProgressUpdate.Subscribe(*this, [this](float p) {
        Write("progress", [&](eng::JsonLine& r) { r.Add("progress", p); });
    });
    gm->OnLifeUpdate.Subscribe(*this, [this](int life, int lifeMax) {
        Write("lifeLost", [&](eng::JsonLine& r) { r.Add("lives", life).Add("livesMax", lifeMax); });
    });
    if (const game::Monetization_System* ms = game::Monetization_System::instance)
        if (auto* ads = dynamic_cast<eng::LocalAdService*>(ms->ads))
            ads->OnActivity.Subscribe(*this, [this](eng::AdUnitKind kind, const std::string&, const char* what) {
                Write("ad", [&](eng::JsonLine& r) { r.Add("kind", eng::ToString(kind)).Add("what", what); });
            });
    if (game::UI_Controller* ui = game::UI_Controller::instance)
        ui->OnScreenChange.Subscribe(*this, [this](const std::string& screen) {
            Write("screen", [&](eng::JsonLine& r) { r.Add("screen", screen); });
        });
}

// Keeps one entry per "start", whatever follows it: start, fail, continue, finish leaves a single
// level with outcome "won" and continues at 1. Other phases change no entry but are still written
// as events. The GameManager must exist, as its figures go into each record.
void RunRecorder::Phase(const char* phase) {
    const game::GameManager* gm = game::GameManager::instance;
    const std::string p(phase);
    const double now = eng::Time::time();
    if (p == "start") {
        LevelPlayed l;
        l.level = gm->level;
        l.budget = gm->moneyMax;
        l.startedAt = now;
        levels_.push_back(l);
        inLevel_ = true;
    } else if ((p == "fail" || p == "finish") && inLevel_) {
        LevelPlayed& l = levels_.back();
        l.outcome = p == "finish" ? "won" : "lost";
        l.spent = gm->moneySpent;
        l.lives = gm->life;
        l.endedAt = now;
    } else if (p == "continue" && !levels_.empty()) {
        // The level is open again, so levelsPlayedOut stops counting it until the next "fail" or
        // "finish". The figures of the failure stay until that phase, or EndRun, overwrites them.
        levels_.back().outcome = "unfinished";
        ++levels_.back().continues;
    }
    Write(p, [&](eng::JsonLine& r) {
        r.Add("level", gm->level).Add("budget", gm->moneyMax).Add("spent", gm->moneySpent);
        r.Add("lives", gm->life).Add("livesMax", gm->lifeMax);
    });
}

// Called after each frame because the shelf index is polled, not signalled. Readings of 2, 2, 3
// write one record, with index 3.
void RunRecorder::AfterFrame() {
    const game::Player* player = game::Player::instance;
    if (!player || player->indexHandPosY == shelf_) return;
    // A negative shelf_ means that no index has been seen yet. This must be read before the
    // assignment below; the first reading is only stored, since the starting shelf is not a
    // change.
    const bool first = shelf_ < 0;
    shelf_ = player->indexHandPosY;
    if (!first) Write("shelf", [&](eng::JsonLine& r) { r.Add("index", shelf_); });
}

void RunRecorder::EndRun() {
    // Only a level cut off by the end of the run is touched; finished ones keep the figures from
    // their last phase. The outcome stays "unfinished", and without a GameManager only the end
    // time is set.
    if (!levels_.empty() && levels_.back().outcome == "unfinished") {
        LevelPlayed& l = levels_.back();
        if (const game::GameManager* gm = game::GameManager::instance) {
            l.spent = gm->moneySpent;
            l.lives = gm->life;
        }
        l.endedAt = eng::Time::time();
    }
}

int RunRecorder::levelsPlayedOut() const {
    int n = 0;
    // The comparison adds 1 or 0. Lost levels count as well as won ones.
    for (const auto& l : levels_) n += l.outcome != "unfinished";
    return n;
}

std::vector<std::string> RunRecorder::SummaryLines() const {
    std::vector<std::string> out;
    for (const auto& l : levels_) {
        char buf[200];
        // A line reads like "level 3: won, spent 40 of 50, 1 life left, 12.5 s (continued)".
        // snprintf cuts it off at the size of the buffer instead of writing past it.
        std::snprintf(buf, sizeof buf, "level %d: %s, spent %d of %d, %d %s left, %.1f s%s", l.level,
                      l.outcome.c_str(), l.spent, l.budget, l.lives, l.lives == 1 ? "life" : "lives",
                      l.endedAt - l.startedAt, l.continues ? " (continued)" : "");
        out.emplace_back(buf);
    }
    return out;
}

std::optional<eng::Vec2> RunRecorder::LocateCommandButton(const std::string& command) {
    // rfind with position 0 can only match at the start, so this tests for a prefix. A command
    // with the ad or the board prefix is answered by that screen alone; if it does not exist the
    // result is empty, with no fallback to the UI_Controller.
    if (command.rfind(game::names::overlay::kAd, 0) == 0) {
        const game::AdOverlay* overlay = game::AdOverlay::instance;
        return overlay ? overlay->Locate(command) : std::nullopt;
    }
    if (command.rfind(game::names::overlay::kBoard, 0) == 0) {
        const game::LeaderboardScreen* board = game::LeaderboardScreen::instance;
        return board ? board->Locate(command) : std::nullopt;
    }
    const game::UI_Controller* ui = game::UI_Controller::instance;
    if (!ui) return std::nullopt;
    return ui->CommandButtonScreenPosition(command);
}

}  // namespace app
