/*
 * Turns the command line into an Options value, or into an exit code once a message has been
 * printed. ParseOptions binds each option to a field or a local string, and the validators above
 * it refuse bad text while CLI11 parses. The render scale and the window size are read as text and
 * converted after parsing, relying on the form their validators have already enforced.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <iostream>

namespace app {

// A variable that is set but empty counts as unset. With XDG_DATA_HOME=/d the result is
// "/d/plinkora"; with neither variable usable it is a folder relative to the working directory.
std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/plinkora";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/plinkora";
    return "plinkora-data";
}

namespace {

// `text` read whole as a finite number, or nothing (empty text, trailing characters, nan, inf).
std::optional<double> FiniteNumber(const std::string& text) {
    // stod throws both for text without a number and for a value outside the range of double; the
    // empty catch turns either into no value.
    try {
        std::size_t used = 0;
        const double v = std::stod(text, &used);
        if (used == text.size() && std::isfinite(v)) return v;
    } catch (...) {
    }
    return std::nullopt;
}

// A number of seconds above zero, with a message a player can read.
const CLI::Validator kPositiveSeconds(
    [](std::string& text) -> std::string {
        // CLI11 takes an empty string from a validator as acceptance and any other string as the
        // error message.
        const auto v = FiniteNumber(text);
        if (v && *v > 0.0 && *v < 1e9) return {};
        return "'" + text + "' is not a positive number of seconds";
    },
    "SECONDS");

// A game time from 0 on (nan, inf and negative times are refused in the player's own words).
const CLI::Validator kGameTime(
    [](std::string& text) -> std::string {
        const auto v = FiniteNumber(text);
        if (v && *v >= 0.0 && *v < 1e9) return {};
        return "'" + text + "' is not a game time of 0 seconds or more";
    },
    "SECONDS");

// Both ends are allowed, so "0" and "1" pass while "1.01" is refused.
const CLI::Validator kSkill(
    [](std::string& text) -> std::string {
        const auto v = FiniteNumber(text);
        if (v && *v >= 0.0 && *v <= 1.0) return {};
        return "'" + text + "' is not a skill from 0 to 1";
    },
    "SKILL");

// Decimal digits only, and a value that fits 64 bits: "-1" must not wrap round to 2^64 - 1, and an
// empty text must not silently mean "a seed from the clock".
const CLI::Validator kSeed(
    [](std::string& text) -> std::string {
        const std::string bad = "'" + text + "' is not a seed (a whole number from 0 to 18446744073709551615)";
        // The largest 64-bit value has 20 digits, so longer text is refused outright, even when it
        // only has leading zeros.
        if (text.empty() || text.size() > 20) return bad;
        std::uint64_t v = 0;
        for (const char c : text) {
            if (c < '0' || c > '9') return bad;
            const auto d = static_cast<std::uint64_t>(c - '0');
            // Tested before multiplying, so v never wraps. With v at 1844674407370955161, a next
            // digit of 5 gives exactly the maximum and passes, while for 6 the limit drops to
            // 1844674407370955160 and the seed is refused.
            if (v > (std::numeric_limits<std::uint64_t>::max() - d) / 10) return bad;
            v = v * 10 + d;
        }
        return {};
    },
    "SEED");

const CLI::Validator kRenderScale(
    [](std::string& text) -> std::string {
        // The word passes unchanged; ParseOptions later recognises it and leaves the renderScale
        // field empty.
        if (text == "auto") return {};
        const auto v = FiniteNumber(text);
        if (v && *v >= 0.25 && *v <= 1.0) return {};
        return "'" + text + "' is not a render scale from 0.25 to 1 (or auto)";
    },
    "SCALE");

}  // namespace

// CLI11 holds references to the fields of o and to the strings size and renderScale, so these must
// stay alive and in place until parse has returned.
ParseResult ParseOptions(int argc, const char* const* argv) {
    CLI::App cli{"Plinkora: a one-finger arcade game of shop shelves, prices and a very busy hand."};
    cli.set_version_flag("--version", std::string("plinkora ") + PLINKORA_VERSION);
    Options o;
    // Set before the options are declared, because capture_default_str copies the current value
    // into the help text.
    o.dataDir = DefaultDataDir();
    cli.add_flag("--headless", o.headless, "Run the game loop without window or audio");
    cli.add_option("--seconds", o.seconds, "Stop after this many seconds of game time")->check(kPositiveSeconds);
    cli.add_option("--data-dir", o.dataDir, "Folder of the saved state")->capture_default_str();
    cli.add_option("--seed", o.seed, "Seed of the random source (same seed, same input: same run)")->check(kSeed);
    cli.add_option("--log-level", o.logLevel, "trace, debug, info, warn, error or off")
        ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "off"}))
        ->capture_default_str();
    cli.add_option("--screenshot", o.screenshot,
                   "Render the game into this PNG file and exit (works under Xvfb and with "
                   "SDL_VIDEODRIVER=offscreen, no X server needed)");
    cli.add_option("--at", o.screenshotAt, "Game time of the screenshot, in seconds")
        ->check(kGameTime)
        ->capture_default_str();
    cli.add_option("--script", o.script, "Play timed input from this file (format in the README)")
        ->check(CLI::ExistingFile);
    // A bare --bot takes the default string, which means skill 1. Without the option the field
    // stays empty, so "no bot" and "a bot of skill 0" remain distinct.
    cli.add_option("--bot", o.bot, "Let the bot play, at a skill from 0 (random swipes) to 1")
        ->expected(0, 1)
        ->default_str("1")
        ->check(kSkill);
    cli.add_option("--levels", o.levels, "Stop once this many levels have been played out")
        ->check(CLI::Range(1, 1000000));
    cli.add_option("--events", o.events, "Write the event log (one JSON object per line) to FILE, or - for stdout");
    cli.add_option("--content", o.contentDir,
                   "Play the authored tables of this folder (levels.json, catalogue.json, ...) instead of the "
                   "built-in ones; they are checked as strictly")
        ->check(CLI::ExistingDirectory);
    cli.add_flag("--demo", o.demo, "Show the renderer's demo shop instead of the game");
    std::string size;
    cli.add_option("--size", size, "Window (and screenshot) size WIDTHxHEIGHT, e.g. 1280x720 for landscape")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                int w = 0, h = 0;
                char x = 0, rest = 0;
                // Exactly three conversions must succeed: "540x960" gives three, "540" only one,
                // and "540x960p" four, because the last %c catches the trailing character.
                if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || x != 'x' || w < 160 || h < 160 ||
                    w > 8192 || h > 8192)
                    return "'" + text + "' is not a size (WIDTHxHEIGHT, each 160 to 8192)";
                return {};
            },
            "WxH"));
    cli.add_option("--frame-stats", o.frameStats,
                   "Write the windowed run's frame times (fps, p50, p99, worst, hitches, first frame) to FILE");
    cli.add_option("--frame-trace", o.frameTrace,
                   "Write one line per drawn frame to FILE: its steps, times and the one-off work done in it");
    std::string renderScale = "auto";
    cli.add_option("--render-scale", renderScale,
                   "Share of the window's resolution the 3D scene is drawn at, 0.25 to 1, or auto (lowered "
                   "while frames take too long; the interface is always sharp)")
        ->check(kRenderScale)
        ->capture_default_str();
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // Help and version requests derive from ParseError in CLI11, so their handlers must come
        // before the general one or they would be reported as bad options. exit prints the text
        // and returns the code.
        return {std::nullopt, cli.exit(e)};
    } catch (const CLI::CallForVersion& e) {
        return {std::nullopt, cli.exit(e)};
    } catch (const CLI::ParseError& e) {
        std::cerr << "plinkora: " << e.what() << "\nRun 'plinkora --help' for the options.\n";
        return {std::nullopt, 2};
    }
    // The validator has already accepted the text as a finite number from 0.25 to 1, so stof has a
    // valid number to read here.
    if (renderScale != "auto") o.renderScale = std::stof(renderScale);
    // Without --size the string is empty and the default width and height in Options stand.
    if (!size.empty()) std::sscanf(size.c_str(), "%dx%d", &o.windowWidth, &o.windowHeight);
    return {o, 0};
}

}  // namespace app
