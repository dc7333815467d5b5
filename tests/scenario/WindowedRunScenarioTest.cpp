// A run in a window is the same run as headless: the window runs the same fixed steps, only as many
// per drawn frame as the wall clock asks for, and drawing (blended poses, trails, the interface)
// changes nothing the game reads. Drawn with SDL's offscreen driver, so no X server is needed.
#include "ScenarioFixture.h"

#include <cstdlib>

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
    const auto windowed = PlayAsGiven(o, {}, "windowed.jsonl");
    unsetenv("SDL_VIDEODRIVER");
    if (windowed.exitCode != 0 && !std::getenv("PLINKORA_REQUIRE_DISPLAY")) GTEST_SKIP() << "no GL window here";
    ASSERT_EQ(windowed.exitCode, 0);
    EXPECT_GE(Count(headless, "\"event\":\"start\""), 1) << "the level was started";
    EXPECT_EQ(windowed.text, headless.text);
}

}  // namespace
