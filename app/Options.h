#pragma once
// The command line of the plinkora executable.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    std::optional<double> seconds;       // stop after this much game time
    std::string dataDir;                 // saved state; default $XDG_DATA_HOME/plinkora
    std::optional<std::uint64_t> seed;   // random seed; default: from the clock
    std::string logLevel = "info";
    std::optional<std::string> screenshot;  // render the game at screenshotAt into this PNG, then exit
    double screenshotAt = 0.0;              // game time of the screenshot, seconds
    std::optional<std::string> script;      // timed input to play (see InputScript.h)
    std::optional<float> bot;               // let the bot play, at this skill (0 random .. 1 careful)
    std::optional<int> levels;              // stop once this many levels have been played out
    std::optional<std::string> events;      // the event log: a file, or "-" for standard output
    std::optional<std::string> contentDir;  // the authored tables; default: the built-in ones
    bool demo = false;                      // show the renderer's demo shop instead of the game
    int windowWidth = 540;                  // the window (and a screenshot's) size, in points
    int windowHeight = 960;
    std::optional<std::string> frameStats;  // write the windowed run's frame-time figures to this file
    std::optional<float> renderScale;       // the 3D scene's share of the resolution; none: adapts
    std::optional<std::string> frameTrace;  // write each drawn frame's times and one-off work to this file
};

// Game seconds a headless run lasts when neither --seconds nor --levels bounds it.
inline constexpr double kDefaultHeadlessSeconds = 300.0;

// What parsing decided: run with the options, or exit now with a code (after --help, --version or
// a bad option, with the message already printed).
struct ParseResult {
    std::optional<Options> options;
    int exitCode = 0;
};

ParseResult ParseOptions(int argc, const char* const* argv);

// $XDG_DATA_HOME/plinkora, or ~/.local/share/plinkora when XDG_DATA_HOME is unset.
std::string DefaultDataDir();

}  // namespace app
