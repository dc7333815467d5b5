// The whole game, headless, as `plinkora --headless --bot` plays it: the bot at skill 1 plays ten
// levels from a fresh data folder (seed 11). Reported:
//   game_x       game seconds per wall second in the frame loop (the start-up left out)
//   game_x_all   the same with the start-up (content, templates, pictures) counted
//   frame_us     wall microseconds per frame; startup_ms the start-up alone
// and, for a hundred levels, the process's peak and current resident sizes once the first level is
// over and at the end (every level's track is destroyed, so the two should stay close).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "app/App.h"
#include "app/Options.h"
#include "engine/core/Time.h"
#include "game/run/GameManager.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// A size line of /proc/self/status ("VmHWM:" the peak resident size, "VmRSS:" the current one), in MB.
double StatusMb(const std::string& key) {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key, 0) == 0) return std::stod(line.substr(key.size())) / 1024.0;
    return 0.0;
}
double PeakResidentMb() { return StatusMb("VmHWM:"); }
double ResidentMb() { return StatusMb("VmRSS:"); }

app::Options BotRun(int levels, const fs::path& dir) {
    app::Options o;
    o.headless = true;
    o.bot = 1.0f;
    o.levels = levels;
    o.seconds = 100000.0;
    o.seed = 11;
    o.logLevel = "warn";
    o.dataDir = dir.string();
    return o;
}

fs::path FreshDir(const char* name) {
    const fs::path dir = fs::temp_directory_path() / (std::string("plinkora-bench-") + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    return dir;
}

// Registered first: the resident sizes are the process's own, so nothing measured before may have
// raised its peak.
void BM_PeakMemoryOverAHundredLevels(benchmark::State& state) {
    for (auto _ : state) {
        const fs::path dir = FreshDir("hundred");
        app::App a(BotRun(100, dir));
        if (!a.Start()) {
            state.SkipWithError("the game did not start");
            return;
        }
        // The first level is over once the run controller sets up a second one (won or replayed).
        double afterFirst = 0.0, residentAfterFirst = 0.0;
        int setups = 0;
        bool wasReady = false;
        while (a.Frame()) {
            const game::GameManager* gm = game::GameManager::instance;
            const bool ready = gm && gm->IsReady();
            if (ready && !wasReady && ++setups == 2) {
                afterFirst = PeakResidentMb();
                residentAfterFirst = ResidentMb();
            }
            wasReady = ready;
        }
        const double atEnd = PeakResidentMb();
        state.counters["rss_after_1_MB"] = residentAfterFirst;
        state.counters["rss_after_100_MB"] = ResidentMb();
        a.Finish();
        state.counters["peak_rss_after_1_MB"] = afterFirst;
        state.counters["peak_rss_after_100_MB"] = atEnd;
        state.counters["growth_pct"] = afterFirst > 0.0 ? 100.0 * (atEnd - afterFirst) / afterFirst : 0.0;
        fs::remove_all(dir);
    }
}
BENCHMARK(BM_PeakMemoryOverAHundredLevels)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_BotPlaysTenLevels(benchmark::State& state) {
    double game = 0.0, loop = 0.0, start = 0.0;
    long long frames = 0;
    for (auto _ : state) {
        const fs::path dir = FreshDir("ten");
        app::App a(BotRun(10, dir));
        const auto t0 = Clock::now();
        if (!a.Start()) {
            state.SkipWithError("the game did not start");
            return;
        }
        const auto t1 = Clock::now();
        const long long f0 = eng::Time::frameCount();
        while (a.Frame()) {
        }
        const auto t2 = Clock::now();
        frames += eng::Time::frameCount() - f0;
        game += a.gameSeconds();
        a.Finish();
        start += Seconds(t1 - t0);
        loop += Seconds(t2 - t1);
        fs::remove_all(dir);
    }
    state.counters["game_s"] = game / static_cast<double>(state.iterations());
    state.counters["game_x"] = game / loop;
    state.counters["game_x_all"] = game / (loop + start);
    state.counters["frame_us"] = 1e6 * loop / static_cast<double>(frames);
    state.counters["startup_ms"] = 1e3 * start / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BotPlaysTenLevels)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
