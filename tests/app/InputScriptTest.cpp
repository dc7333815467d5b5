/*
 * Tests scripted input in two stages: script text parsed into timed actions, and those actions
 * played into eng::Input frame by frame. The parser tests compare actions and error texts
 * directly. The player tests parse a short script, add its actions to an InputPlayer and step it
 * at 60 frames a second, feeding the player before eng::Input::BeginFrame and reading the input
 * state after it. That state is shared by the whole process, so each player test resets it first.
 */
#include "app/InputScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(InputScript, ParsesEveryAction) {
    const auto p = app::ParseScript(
        "# a comment\n"
        "0.5 press 10 20\n"
        "0.6 drag 10 40   # trailing comment\n"
        "0.7 release\n"
        "\n"
        "1 tap 5 5\n"
        "2 swipe up\n"
        "2.5 swipe down 60\n"
        "3 button start\n"
        "4 key space\n");
    ASSERT_EQ(p.error, "");
    // Ten lines give eight actions, as the comment line and the blank one add none. The count is
    // asserted because the checks below index up to 7.
    ASSERT_EQ(p.actions.size(), 8u);
    EXPECT_EQ(p.actions[0].kind, app::ScriptAction::Kind::Press);
    EXPECT_EQ(p.actions[1].position, eng::Vec2(10, 40));
    // A swipe without a length gets 120 pixels, and the direction is kept as the sign: "down 60"
    // becomes -60.
    EXPECT_FLOAT_EQ(p.actions[4].pixels, 120.0f);
    EXPECT_FLOAT_EQ(p.actions[5].pixels, -60.0f);
    EXPECT_EQ(p.actions[6].text, "start");
    EXPECT_EQ(p.actions[7].key, eng::Key::Space);
}

TEST(InputScript, RejectsMalformedLinesWithTheirNumber) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"x press 1 2", "line 1: 'x' is not a time in seconds"},
        {"1 press 1", "line 1: press needs x and y in pixels"},
        {"1 swipe sideways", "line 1: swipe needs up or down"},
        {"1 swipe up -5", "line 1: swipe length must be positive"},
        {"1 jump", "line 1: unknown action 'jump'"},
        {"2 tap 1 1\n1 tap 1 1", "line 2: times must not go backwards"},
        {"-1 tap 1 1", "line 1: time must be 0 or more"},
        {"1 key hyperspace", "line 1: unknown key 'hyperspace'"},
        {"1 release now", "line 1: unexpected 'now'"},
        {"1 type", "line 1: type needs the text to type"},
        {"1 type 3.5", "line 1: cannot type '.'"},
    };
    for (const auto& [text, error] : cases) {
        const auto p = app::ParseScript(text);
        EXPECT_EQ(p.error, error) << text;
        EXPECT_TRUE(p.actions.empty());
    }
}

// Runs the player frame by frame and records what eng::Input saw.
struct Seen {
    bool pressed, held, released;
    eng::Vec2 pos;
};
// Time restarts at 0 on each call, with frame f at f/60 s. Feeding before BeginFrame makes an
// action appear in the row of the frame it was fed in, so seen[f] can be compared with the
// script's times.
std::vector<Seen> RunFrames(app::InputPlayer& player, int frames) {
    std::vector<Seen> out;
    for (int f = 0; f < frames; ++f) {
        player.Feed(f / 60.0);
        eng::Input::BeginFrame();
        out.push_back({eng::Input::PointerPressed(), eng::Input::PointerHeld(), eng::Input::PointerReleased(),
                       eng::Input::PointerPosition()});
    }
    return out;
}

TEST(InputPlayer, SwipeIsAPressTwoMovesAndARelease) {
    eng::Input::Reset();
    // The swipe names no start point and begins at the centre of the screen, so this size is what
    // gives (270, 480) below.
    eng::Screen::SetSize(540, 960);
    app::InputPlayer player;
    for (const auto& a : app::ParseScript("0.05 swipe up 100").actions) player.Add(a);
    const auto seen = RunFrames(player, 8);
    // 0.05 s is frame 3.
    EXPECT_FALSE(seen[2].held);
    EXPECT_TRUE(seen[3].pressed);
    EXPECT_EQ(seen[3].pos, eng::Vec2(270, 480));
    // The 100 pixels are split into two moves of 50, so y goes 480, 530, 580 on frames 3 to 5, and
    // the release follows on frame 6.
    EXPECT_EQ(seen[4].pos, eng::Vec2(270, 530));
    EXPECT_EQ(seen[5].pos, eng::Vec2(270, 580));
    EXPECT_TRUE(seen[5].held);
    EXPECT_TRUE(seen[6].released);
    EXPECT_FALSE(seen[6].held);
    EXPECT_TRUE(player.idle());
}

// Both swipes are due at time 0, yet they must not overlap. Each takes four frames, so the first
// fills frames 0 to 3, the second 4 to 7, and ten frames are enough for both.
TEST(InputPlayer, GesturesQueuedTogetherRunOneAfterTheOther) {
    eng::Input::Reset();
    app::InputPlayer player;
    for (const auto& a : app::ParseScript("0 swipe up\n0 swipe down").actions) player.Add(a);
    const auto seen = RunFrames(player, 10);
    int presses = 0;
    for (const auto& s : seen) presses += s.pressed;
    EXPECT_EQ(presses, 2);
    EXPECT_TRUE(seen[4].pressed);  // the second swipe begins after the first one's release
}

TEST(InputPlayer, ButtonTapsWhereTheLocatorSaysOrIsRecordedAsMissed) {
    eng::Input::Reset();
    // Stands in for the lookup of a button on screen: "start" has a position, and any other
    // command has none.
    app::InputPlayer player([](const std::string& cmd) -> std::optional<eng::Vec2> {
        if (cmd == "start") return eng::Vec2(100, 200);
        return std::nullopt;
    });
    for (const auto& a : app::ParseScript("0 button start\n0 button next").actions) player.Add(a);
    const auto seen = RunFrames(player, 3);
    EXPECT_TRUE(seen[0].pressed);
    EXPECT_EQ(seen[0].pos, eng::Vec2(100, 200));
    EXPECT_TRUE(seen[1].released);
    // The tap on "start" takes frames 0 and 1, so the third frame is there for "next" to be tried
    // and recorded.
    ASSERT_EQ(player.missedButtons().size(), 1u);
    EXPECT_EQ(player.missedButtons()[0].substr(0, 5), "next@");
}

TEST(InputPlayer, TypePressesEachCharactersKeyOnAFrameOfItsOwn) {
    eng::Input::Reset();
    app::InputPlayer player;
    for (const auto& a : app::ParseScript("0 type -2a").actions) player.Add(a);
    const eng::Key keys[] = {eng::Key::Minus, eng::Key::Num2, eng::Key::A};
    for (int f = 0; f < 7; ++f) {
        player.Feed(f / 60.0);
        eng::Input::BeginFrame();
        // Presses fall on even frames only: '-' on 0, '2' on 2 and 'a' on 4. Checking all three
        // keys on every frame also proves that the odd frames between them show no press.
        for (int k = 0; k < 3; ++k) EXPECT_EQ(eng::Input::KeyPressed(keys[k]), f == 2 * k) << "frame " << f << " key " << k;
    }
    EXPECT_TRUE(player.idle());
}

}  // namespace
