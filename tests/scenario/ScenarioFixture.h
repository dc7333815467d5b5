#pragma once
// Whole runs of the game, headless, driven by scripts or the bot with a fixed seed, checked through
// the event log and the saved state, as a player or a tool would see them.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/App.h"
#include "app/Options.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "engine/scene/Scene.h"

namespace scenario {


namespace fs = std::filesystem;

struct RunResult {
    int exitCode = 0;
    std::vector<std::string> events;  // the event log's lines
    std::string text;                 // the same, joined
};

class Scenario : public ::testing::Test {
protected:
    fs::path dir;
    // Runs headless yet with the scene presented, as in a window: poses and IK are worked out.
    bool presented = false;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps two runs of the same test (from two build folders) apart.
        dir = fs::temp_directory_path() / (std::string("plinkora-scenario-") + std::to_string(::getpid()) + "-" +
                                           info->test_suite_name() + "-" + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }

    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // `betweenFrames`, when given, runs after every frame (the game's controllers can be read then).
    RunResult Play(app::Options o, const std::string& script = {}, const std::string& logName = "events.jsonl",
                   const std::function<void()>& betweenFrames = {}) {
        o.headless = true;
        return PlayAsGiven(std::move(o), script, logName, betweenFrames);
    }
    // As Play, headless or not as `o` says.
    RunResult PlayAsGiven(app::Options o, const std::string& script = {}, const std::string& logName = "events.jsonl",
                          const std::function<void()>& betweenFrames = {}) {
        o.dataDir = (dir / "data").string();
        o.logLevel = "warn";
        if (!o.seed) o.seed = 7;
        if (!script.empty()) {
            const fs::path path = dir / "input.script";
            std::ofstream(path) << script;
            o.script = path.string();
        }
        o.events = (dir / logName).string();
        RunResult r;
        app::App a(o);
        if (a.Start()) {
            if (presented) eng::Scene::Current()->SetPresented(true);
            while (a.Frame())
                if (betweenFrames) betweenFrames();
            r.exitCode = a.Finish();
        } else {
            r.exitCode = a.exitCode();
        }
        std::ifstream in(*o.events);
        for (std::string line; std::getline(in, line);) {
            r.events.push_back(line);
            r.text += line + "\n";
        }
        return r;
    }

    static int Count(const RunResult& r, const std::string& fragment) {
        int n = 0;
        for (const auto& e : r.events) n += e.find(fragment) != std::string::npos;
        return n;
    }

    std::unique_ptr<eng::SqlitePreferenceStore> Store() {
        return eng::SqlitePreferenceStore::Open(dir / "data" / eng::SqlitePreferenceStore::kFileName);
    }
    int Stored(const std::string& key) { return Store()->GetInt(key); }
};

}  // namespace scenario
