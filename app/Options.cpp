#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <iostream>

namespace app {

std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/plinkora";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/plinkora";
    return "plinkora-data";
}

namespace {

// A number of seconds above zero, with a message a player can read.
const CLI::Validator kPositiveSeconds(
    [](std::string& text) -> std::string {
        try {
            std::size_t used = 0;
            const double v = std::stod(text, &used);
            if (used == text.size() && v > 0.0 && v < 1e9) return {};
        } catch (...) {
        }
        return "'" + text + "' is not a positive number of seconds";
    },
    "SECONDS");

}  // namespace

ParseResult ParseOptions(int argc, const char* const* argv) {
    CLI::App cli{"Plinkora: a one-finger arcade game of shop shelves, prices and a very busy hand."};
    cli.set_version_flag("--version", std::string("plinkora ") + PLINKORA_VERSION);
    Options o;
    o.dataDir = DefaultDataDir();
    cli.add_flag("--headless", o.headless, "Run the game loop without window or audio");
    cli.add_option("--seconds", o.seconds, "Stop after this many seconds of game time")->check(kPositiveSeconds);
    cli.add_option("--data-dir", o.dataDir, "Folder of the saved state")->capture_default_str();
    cli.add_option("--seed", o.seed, "Seed of the random source (same seed, same input: same run)");
    cli.add_option("--log-level", o.logLevel, "trace, debug, info, warn, error or off")
        ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "off"}))
        ->capture_default_str();
    cli.add_option("--screenshot", o.screenshot,
                   "Render the game into this PNG file and exit (works under Xvfb and with "
                   "SDL_VIDEODRIVER=offscreen, no X server needed)");
    cli.add_option("--at", o.screenshotAt, "Game time of the screenshot, in seconds")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    cli.add_option("--script", o.script, "Play timed input from this file (format in the README)")
        ->check(CLI::ExistingFile);
    cli.add_option("--bot", o.bot, "Let the bot play, at a skill from 0 (random swipes) to 1")
        ->expected(0, 1)
        ->default_str("1")
        ->check(CLI::Range(0.0f, 1.0f));
    cli.add_option("--levels", o.levels, "Stop once this many levels have been played out")
        ->check(CLI::Range(1, 1000000));
    cli.add_option("--events", o.events, "Write the event log (one JSON object per line) to FILE, or - for stdout");
    cli.add_flag("--demo", o.demo, "Show the renderer's demo shop instead of the game");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return {std::nullopt, cli.exit(e)};
    } catch (const CLI::CallForVersion& e) {
        return {std::nullopt, cli.exit(e)};
    } catch (const CLI::ParseError& e) {
        std::cerr << "plinkora: " << e.what() << "\nRun 'plinkora --help' for the options.\n";
        return {std::nullopt, 2};
    }
    return {o, 0};
}

}  // namespace app
