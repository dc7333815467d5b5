#pragma once
// Timed pointer and key input for headless runs, tests and the bot.
//
// Script format (a text file, one action per line; '#' starts a comment; blank lines are skipped):
//   <seconds> press <x> <y>          the pointer goes down at (x, y)
//   <seconds> drag <x> <y>           the held pointer moves to (x, y)
//   <seconds> release                the pointer goes up where it is
//   <seconds> tap <x> <y>            press, and release one frame later
//   <seconds> swipe up|down [<px>]   a vertical swipe of px pixels (default 120) from the middle of
//                                    the screen: press, two moves over two frames, release
//   <seconds> button <command>       a tap on the centre of the command button with that text
//                                    ("start", "next", "replay", ...), where it is on screen then
//   <seconds> ad close               a tap on the close button of the full-screen ad shown (a
//                                    rewarded video closed early grants nothing)
//   <seconds> ad watch               the full-screen ad shown runs its course and is closed: a
//                                    rewarded video once played to its end (its reward comes with
//                                    the close), an interstitial as soon as its close button appears
//   <seconds> key <name>             a key pressed and released one frame later (up, down, space,
//                                    enter, escape, a..z, 0..9, minus)
//   <seconds> type <text>            the keys of the text (letters, digits, '-'), one a frame: into
//                                    the field being edited (tap it first: "button level")
// <seconds> is game time (frames / 60). Pixel positions are measured upwards from the bottom edge.
// Actions run in file order; an action whose time has come is applied at the start of the first
// frame at or after it. Every action of one frame is applied before that frame's input is latched.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/Input.h"

namespace app {

struct ScriptAction {
    enum class Kind { Press, Drag, Release, Tap, Swipe, Button, Key, Type, WatchAd };
    double time = 0.0;
    Kind kind = Kind::Tap;
    eng::Vec2 position{0, 0};
    float pixels = 120.0f;  // swipe length, signed: positive is upwards
    std::string text;       // button command, or the text to type
    eng::Key key = eng::Key::Unknown;
    int line = 0;           // source line, for messages
};

struct ParsedScript {
    std::vector<ScriptAction> actions;
    std::string error;  // empty when the whole script parsed
};

ParsedScript ParseScript(const std::string& text);
// Reads and parses a file; a missing file is an error naming the path.
ParsedScript LoadScript(const std::string& path);

// Finds where a command button is on screen: its centre in pixels (y upwards), or nothing when no
// such button is visible and pressable now.
using ButtonLocator = std::function<std::optional<eng::Vec2>(const std::string& command)>;

// Turns actions into the pointer and key states of each frame, through eng::Input's script feed.
// The bot queues its swipes and taps here too, so a run has exactly one input path.
class InputPlayer {
public:
    explicit InputPlayer(ButtonLocator locateButton = {}) : locate_(std::move(locateButton)) {}

    void Add(ScriptAction action);
    void AddAll(const std::vector<ScriptAction>& actions);
    // Queues an action at the current time (the bot).
    void Now(ScriptAction action, double now);

    // Call once per frame before eng::Input::BeginFrame(), with the game time of that frame.
    void Feed(double now);

    bool idle() const { return queue_.empty() && steps_.empty() && !watching_; }
    // Button presses that found no button, as "<command>@<seconds>".
    const std::vector<std::string>& missedButtons() const { return missed_; }

private:
    struct Step {  // one frame's worth of pointer or key change
        enum class What { Down, Move, Up, KeyDown, KeyUp } what;
        eng::Vec2 position{0, 0};
        eng::Key key = eng::Key::Unknown;
    };
    void Expand(const ScriptAction& a, double now);

    ButtonLocator locate_;
    std::vector<ScriptAction> queue_;  // sorted by time, stable
    std::size_t next_ = 0;
    std::vector<std::vector<Step>> steps_;  // steps_[0] is applied this frame, steps_[1] the next...
    eng::Vec2 pointer_{0, 0};
    bool down_ = false;
    bool watching_ = false;  // an "ad watch" waits for the ad to end
    std::vector<std::string> missed_;
};

}  // namespace app
