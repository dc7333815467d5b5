// The SIGKILL soak: the game played by the bot and killed at random moments, again and again on the
// same saved state. After every kill:
//   - the save file passes SQLite's integrity check and is never set aside as damaged;
//   - every key the event log reported committed is in the file, and the level and the session count
//     are at least their last committed values (they only grow; other keys may hold a later write
//     whose log line the kill cut off);
//   - the stored level never goes back, from one kill to the next.
// Usage: plinkora_soak GAME WORKDIR [ROUNDS] [SEED]   (exit 0: no finding; the last line says so)
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

// What the file holds: key -> value as text (ints written in decimal).
bool ReadStore(const fs::path& file, std::map<std::string, std::string>& out, std::string& error) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        error = std::string("cannot open: ") + sqlite3_errmsg(db);
        sqlite3_close(db);
        return false;
    }
    sqlite3_stmt* st = nullptr;
    bool ok = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
              sqlite3_step(st) == SQLITE_ROW &&
              std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
    sqlite3_finalize(st);
    if (!ok) error = "integrity check failed";
    if (ok && sqlite3_prepare_v2(db, "SELECT key, value FROM preferences", -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            out[k ? k : ""] = v ? v : "";
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return ok;
}

struct Saves {
    std::map<std::string, std::string> lastCommitted;  // key -> last value reported committed
};

// The save events of one run's log; a line cut by the kill is ignored.
Saves ReadSaves(const fs::path& log) {
    Saves s;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
        const auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || j.value("event", "") != "save") continue;
        const std::string key = j.value("key", "");
        const std::string value = j["value"].is_string() ? j["value"].get<std::string>() : j["value"].dump();
        if (j.value("committed", false)) s.lastCommitted[key] = value;
    }
    return s;
}

long long Number(const std::map<std::string, std::string>& m, const std::string& key) {
    const auto it = m.find(key);
    return it == m.end() ? -1 : std::atoll(it->second.c_str());
}

// Waits until the run's log reports a committed save, or a minute passes (a run that ended by
// itself meanwhile is left for the caller to find, unreaped).
void WaitForCommit(const fs::path& log) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < until && ReadSaves(log).lastCommitted.empty())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: plinkora_soak GAME WORKDIR [ROUNDS] [SEED]\n";
        return 2;
    }
    const std::string game = argv[1];
    const fs::path work = argv[2];
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 20;
    const unsigned seed = argc > 4 ? static_cast<unsigned>(std::atoi(argv[4])) : 1u;
    fs::remove_all(work);
    fs::create_directories(work);
    const fs::path data = work / "data";
    const fs::path file = data / "prefs.db";
    std::mt19937 rng(seed);
    long long levelBefore = 0;
    int findings = 0, killedInPlay = 0;

    for (int round = 0; round < rounds; ++round) {
        const fs::path log = work / "events.jsonl";
        const std::string runSeed = std::to_string(seed * 1000u + static_cast<unsigned>(round));
        fs::remove(log);  // the previous round's log must not be read as this one's
        const pid_t pid = fork();
        if (pid < 0) return 2;
        if (pid == 0) {
            const std::string dataArg = data.string(), logArg = log.string();
            execl(game.c_str(), game.c_str(), "--headless", "--bot", "--levels", "100000", "--seed", runSeed.c_str(),
                  "--data-dir", dataArg.c_str(), "--events", logArg.c_str(), "--log-level", "warn",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        // Anywhere from start-up (opening, creating the file) to a few levels in. Every fourth round
        // waits for the run's first committed save before its delay starts, so that some kills land
        // in play however slowly the game starts (a sanitized build on a loaded machine may take
        // longer than the whole delay to reach its first frame).
        if (round % 4 == 2) WaitForCommit(log);
        const int ms = std::uniform_int_distribution<int>(0, round % 4 == 0 ? 60 : 1500)(rng);
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFSIGNALED(status)) {
            std::cerr << "round " << round << ": the game ended by itself before the kill (status " << status << ")\n";
            ++findings;
            continue;
        }
        if (!fs::exists(data)) continue;  // killed before the data folder was made
        for (const auto& e : fs::directory_iterator(data))
            if (e.path().filename().string().find(".corrupt-") != std::string::npos) {
                std::cerr << "round " << round << ": the save was set aside as damaged: " << e.path() << "\n";
                return 1;
            }
        if (!fs::exists(file)) continue;  // killed before the first save existed
        std::map<std::string, std::string> stored;
        std::string error;
        if (!ReadStore(file, stored, error)) {
            std::cerr << "round " << round << ": " << error << "\n";
            ++findings;
            continue;
        }
        const Saves saves = ReadSaves(log);
        if (!saves.lastCommitted.empty()) ++killedInPlay;
        // Present, every one (its value may be a later write whose log line the kill cut off).
        for (const auto& [key, value] : saves.lastCommitted)
            if (!stored.count(key)) {
                std::cerr << "round " << round << ": committed \"" << key << "\" = " << value << " is missing\n";
                ++findings;
            }
        for (const char* key : {"gameplay.level", "gameplay.session"}) {
            const auto c = saves.lastCommitted.find(key);
            if (c != saves.lastCommitted.end() && Number(stored, key) < std::atoll(c->second.c_str())) {
                std::cerr << "round " << round << ": \"" << key << "\" went back below its committed " << c->second << "\n";
                ++findings;
            }
        }
        const long long level = Number(stored, "gameplay.level");  // -1: not saved yet (killed at start-up)
        if (level >= 0 && level < levelBefore) {
            std::cerr << "round " << round << ": the stored level went back from " << levelBefore << " to " << level << "\n";
            ++findings;
        }
        levelBefore = std::max(levelBefore, level);
    }
    std::cout << "soak: " << rounds << " kills (" << killedInPlay << " after saves were committed), level reached "
              << levelBefore << ", " << findings << " findings\n";
    return findings == 0 && killedInPlay > 0 ? 0 : 1;
}
