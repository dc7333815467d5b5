// A run in a window is the same run as headless: the window runs the same fixed steps, only as many
// per drawn frame as the wall clock asks for, and drawing (blended poses, trails, the interface)
// changes nothing the game reads. Drawn with SDL's offscreen driver, so no X server is needed.
// The windowed run is traced as well (--frame-trace), which changes nothing either.
#include "ScenarioFixture.h"

#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

namespace {

using scenario::Scenario;

TEST_F(Scenario, AWindowedRunLogsWhatTheHeadlessRunLogs) {
    app::Options o;
    o.bot = 1.0f;
    o.seed = 11;
    o.seconds = 8.0;  // the menu, the start, a few shelves
    const auto headless = Play(o, {}, "headless.jsonl");
    ASSERT_EQ(headless.exitCode, 0);
    std::filesystem::remove_all(dir / "data");

    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    o.headless = false;
    o.frameTrace = (dir / "frames.jsonl").string();
    const auto windowed = PlayAsGiven(o, {}, "windowed.jsonl");
    unsetenv("SDL_VIDEODRIVER");
    if (windowed.exitCode != 0 && !std::getenv("PLINKORA_REQUIRE_DISPLAY")) GTEST_SKIP() << "no GL window here";
    ASSERT_EQ(windowed.exitCode, 0);
    EXPECT_GE(Count(headless, "\"event\":\"start\""), 1) << "the level was started";
    EXPECT_EQ(windowed.text, headless.text);

    // The trace has a line for every drawn frame; their steps are the run's, and the events noted in
    // them are the log's, each in the frame that logged it.
    std::ifstream trace(*o.frameTrace);
    long long frames = 0, steps = 0;
    std::vector<std::string> events;
    for (std::string line; std::getline(trace, line);) {
        const auto frame = nlohmann::json::parse(line);
        EXPECT_EQ(frame.at("frame").get<long long>(), frames++);
        steps += frame.at("steps").get<long long>();
        for (const auto& note : frame.at("notes"))
            if (const std::string text = note.get<std::string>(); text.rfind("event: ", 0) == 0) events.push_back(text.substr(7));
    }
    EXPECT_GT(frames, 60);
    EXPECT_EQ(steps, 480);
    EXPECT_EQ(events, windowed.events);
}

}  // namespace
