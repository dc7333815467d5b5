/*
 * Turns timed script text into actions and plays them back as pointer and key states, one frame at
 * a time. ParseScript yields either the actions of the whole text or a single error, and
 * InputPlayer keeps actions in a queue ordered by time. Feed, called once a frame, has Expand turn
 * the due actions into lists of steps, one list a frame, then applies the front list to
 * eng::Input. Gestures that fall due together therefore play one after another. The parser and the
 * playback of typed text share one table of key names.
 */
#include "app/InputScript.h"

#include "game/contract/SceneNames.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace app {

namespace {

// Case is ignored, because the copy is lowered before any comparison. Letters and digits are
// computed as offsets, so "c" gives Key::A + 2; this relies on A to Z and Num0 to Num9 being
// consecutive enumerators.
std::optional<eng::Key> KeyFromName(std::string name) {
    for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name == "up") return eng::Key::Up;
    if (name == "down") return eng::Key::Down;
    if (name == "left") return eng::Key::Left;
    if (name == "right") return eng::Key::Right;
    if (name == "space") return eng::Key::Space;
    if (name == "enter" || name == "return") return eng::Key::Enter;
    if (name == "escape" || name == "esc") return eng::Key::Escape;
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z')
        return static_cast<eng::Key>(static_cast<int>(eng::Key::A) + (name[0] - 'a'));
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
        return static_cast<eng::Key>(static_cast<int>(eng::Key::Num0) + (name[0] - '0'));
    if (name == "minus" || name == "-") return eng::Key::Minus;
    return std::nullopt;
}

}  // namespace

// Stops at the first bad line: fail drops the actions gathered so far, so a caller gets no
// half-read script. Equal times are accepted and keep their file order.
ParsedScript ParseScript(const std::string& text) {
    ParsedScript out;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    double lastTime = 0.0;
    auto fail = [&](const std::string& why) {
        out.error = "line " + std::to_string(lineNo) + ": " + why;
        out.actions.clear();
        return out;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        // Cutting the comment first leaves a line such as "# note" without a time word, so it is
        // skipped below, though it still counts in lineNo.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string timeWord, verb;
        if (!(words >> timeWord)) continue;
        ScriptAction a;
        a.line = lineNo;
        try {
            std::size_t used = 0;
            a.time = std::stod(timeWord, &used);
            // stod stops at the first character it cannot use: "1.5s" reads as 1.5 with 3 of 4
            // characters used. The throw sends that case to the same message as text with no
            // number at all.
            if (used != timeWord.size()) throw std::invalid_argument("trailing");
        } catch (...) {
            return fail("'" + timeWord + "' is not a time in seconds");
        }
        // Written as a negation so that nan, which stod accepts and which compares false with
        // everything, is refused as well.
        if (!(a.time >= 0.0)) return fail("time must be 0 or more");
        if (a.time < lastTime) return fail("times must not go backwards");
        lastTime = a.time;
        if (!(words >> verb)) return fail("an action is missing after the time");
        auto readXY = [&]() -> bool {
            float x, y;
            if (!(words >> x >> y)) return false;
            a.position = {x, y};
            return true;
        };
        if (verb == "press" || verb == "drag" || verb == "tap") {
            a.kind = verb == "press" ? ScriptAction::Kind::Press
                     : verb == "drag" ? ScriptAction::Kind::Drag
                                      : ScriptAction::Kind::Tap;
            if (!readXY()) return fail(verb + " needs x and y in pixels");
        } else if (verb == "release") {
            a.kind = ScriptAction::Kind::Release;
        } else if (verb == "swipe") {
            std::string dir;
            if (!(words >> dir) || (dir != "up" && dir != "down")) return fail("swipe needs up or down");
            a.kind = ScriptAction::Kind::Swipe;
            float px = 120.0f;
            if (words >> px) {
                if (!(px > 0.0f)) return fail("swipe length must be positive");
            } else {
                // With no length given, nothing is stored and px stays 120. The failed state must
                // be cleared either way, or the check for an extra word below could not read the
                // leftover of "swipe up fast" and would let it pass.
                words.clear();
            }
            a.pixels = dir == "up" ? px : -px;
        } else if (verb == "button") {
            a.kind = ScriptAction::Kind::Button;
            if (!(words >> a.text)) return fail("button needs a command text");
        } else if (verb == "type") {
            // The rest of the line, one key a character: letters, digits and '-'.
            a.kind = ScriptAction::Kind::Type;
            if (!(words >> a.text)) return fail("type needs the text to type");
            // Expand dereferences the key lookup without a test, so each character has to be known
            // before the action is queued.
            for (char c : a.text)
                if (!KeyFromName(std::string(1, c))) return fail(std::string("cannot type '") + c + "'");
        } else if (verb == "ad") {
            std::string what;
            if (!(words >> what) || (what != "close" && what != "watch")) return fail("ad needs close or watch");
            // Closing an ad is an ordinary button action whose command is kAdClose. The text "ad
            // watch" only serves to name the action in the list of misses.
            a.kind = what == "close" ? ScriptAction::Kind::Button : ScriptAction::Kind::WatchAd;
            a.text = what == "close" ? game::names::overlay::kAdClose : "ad watch";
        } else if (verb == "key") {
            std::string name;
            if (!(words >> name)) return fail("key needs a key name");
            auto k = KeyFromName(name);
            if (!k) return fail("unknown key '" + name + "'");
            a.kind = ScriptAction::Kind::Key;
            a.key = *k;
        } else {
            return fail("unknown action '" + verb + "'");
        }
        std::string extra;
        if (words >> extra) return fail("unexpected '" + extra + "'");
        out.actions.push_back(std::move(a));
    }
    return out;
}

ParsedScript LoadScript(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        ParsedScript out;
        out.error = "cannot read '" + path + "'";
        return out;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    ParsedScript parsed = ParseScript(buffer.str());
    if (!parsed.error.empty()) parsed.error = path + ": " + parsed.error;
    return parsed;
}

// upper_bound places the action behind those of equal time: adding 2.0 to 1.0, 2.0, 3.0 puts it
// just before 3.0. The search starts at next_, since earlier entries are already expanded; an
// overdue action thus goes to the front of the waiting ones and still plays.
void InputPlayer::Add(ScriptAction action) {
    auto at = std::upper_bound(queue_.begin() + static_cast<std::ptrdiff_t>(next_), queue_.end(), action.time,
                               [](double t, const ScriptAction& a) { return t < a.time; });
    queue_.insert(at, std::move(action));
}

void InputPlayer::AddAll(const std::vector<ScriptAction>& actions) {
    for (const auto& a : actions) Add(a);
}

void InputPlayer::Now(ScriptAction action, double now) {
    action.time = now;
    Add(std::move(action));
}

void InputPlayer::Expand(const ScriptAction& a, double now) {
    // A new action starts once the steps already queued are done, so gestures never interleave.
    const std::size_t base = steps_.size();
    // Frame 0 is the first frame after the steps already queued. The reference holds only until
    // the next call, because growing steps_ can move the lists.
    auto at = [&](std::size_t frame) -> std::vector<Step>& {
        if (steps_.size() <= base + frame) steps_.resize(base + frame + 1);
        return steps_[base + frame];
    };
    using W = Step::What;
    switch (a.kind) {
        case ScriptAction::Kind::Press: at(0).push_back({W::Down, a.position}); break;
        case ScriptAction::Kind::Drag: at(0).push_back({W::Move, a.position}); break;
        case ScriptAction::Kind::Release: at(0).push_back({W::Up, pointer_}); break;
        case ScriptAction::Kind::Tap:
            at(0).push_back({W::Down, a.position});
            at(1).push_back({W::Up, a.position});
            break;
        case ScriptAction::Kind::Swipe: {
            const eng::Vec2 start(static_cast<float>(eng::Screen::width()) * 0.5f,
                                  static_cast<float>(eng::Screen::height()) * 0.5f);
            // On a screen 960 high, a swipe of 120 goes down at y 480, moves to 540 and 600, and
            // lifts at 600.
            at(0).push_back({W::Down, start});
            at(1).push_back({W::Move, start + eng::Vec2(0, a.pixels * 0.5f)});
            at(2).push_back({W::Move, start + eng::Vec2(0, a.pixels)});
            at(3).push_back({W::Up, start + eng::Vec2(0, a.pixels)});
            break;
        }
        case ScriptAction::Kind::Button: {
            std::optional<eng::Vec2> where = locate_ ? locate_(a.text) : std::nullopt;
            if (!where) {
                missed_.push_back(a.text + "@" + std::to_string(now));
                break;
            }
            at(0).push_back({W::Down, *where});
            at(1).push_back({W::Up, *where});
            break;
        }
        case ScriptAction::Kind::WatchAd:
            if (!locate_ || !locate_(game::names::overlay::kAd)) {
                missed_.push_back(a.text + "@" + std::to_string(now));
                break;
            }
            // Set only after locate_ has proved callable, which is why Feed can call it without a
            // test while watching.
            watching_ = true;
            break;
        case ScriptAction::Kind::Key:
            at(0).push_back({W::KeyDown, {}, a.key});
            at(1).push_back({W::KeyUp, {}, a.key});
            break;
        case ScriptAction::Kind::Type:
            // Each character's key pressed on one frame and released on the next.
            for (std::size_t i = 0; i < a.text.size(); ++i) {
                const eng::Key k = *KeyFromName(std::string(1, a.text[i]));
                // "a7" takes four frames: A down, A up, 7 down, 7 up.
                at(2 * i).push_back({W::KeyDown, {}, k});
                at(2 * i + 1).push_back({W::KeyUp, {}, k});
            }
            break;
    }
}

void InputPlayer::Feed(double now) {
    // Half a frame of tolerance, so "2.0" lands on frame 120 despite rounding.
    while (next_ < queue_.size() && queue_[next_].time <= now + 0.5 / 60.0) Expand(queue_[next_++], now);
    // Expanded actions stay in the queue until the last one is taken; idle() can only become true
    // once they are cleared here.
    if (next_ == queue_.size() && next_ > 0) {
        queue_.clear();
        next_ = 0;
    }
    // The ad is looked at only when no steps are pending. If it has gone, the watch ends without a
    // tap; if its done button is found, the press is applied in this same call and the release in
    // the next.
    if (watching_ && steps_.empty()) {
        // Watching: the ad runs its course; an interstitial is closed once it lets itself be.
        if (!locate_(game::names::overlay::kAd)) {
            watching_ = false;
        } else if (const std::optional<eng::Vec2> done = locate_(game::names::overlay::kAdDone)) {
            watching_ = false;
            steps_.push_back({{Step::What::Down, *done}});
            steps_.push_back({{Step::What::Up, *done}});
        }
    }
    if (steps_.empty()) return;
    for (const Step& s : steps_.front()) {
        switch (s.what) {
            case Step::What::Down:
                pointer_ = s.position;
                down_ = true;
                eng::Input::SetPointer(true, pointer_);
                break;
            case Step::What::Move:
                pointer_ = s.position;
                // Passing down_ on keeps the button state as it was, so a move without an earlier
                // press does not press the pointer.
                eng::Input::SetPointer(down_, pointer_);
                break;
            case Step::What::Up:
                pointer_ = s.position;
                down_ = false;
                eng::Input::SetPointer(false, pointer_);
                break;
            case Step::What::KeyDown: eng::Input::SetKey(s.key, true); break;
            case Step::What::KeyUp: eng::Input::SetKey(s.key, false); break;
        }
    }
    // Removing one list per call is what puts the press and the release of a tap on separate
    // frames.
    steps_.erase(steps_.begin());
}

}  // namespace app
