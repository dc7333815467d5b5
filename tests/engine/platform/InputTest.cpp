#include "engine/platform/Input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/platform/InputSystem.h"
#include "engine/platform/Window.h"

namespace {

using eng::Input;
using eng::Key;
using eng::Vec2;

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        eng::Screen::SetSize(540, 960);
    }
    void TearDown() override { Input::Reset(); }
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
};

TEST_F(InputTest, ScriptedPointerAcrossFrames) {
    struct Step {
        bool feed, down;
        bool pressed, held, released;
    };
    // feed=false: nothing fed before that frame.
    const Step steps[] = {
        {true, true, true, true, false},    // goes down
        {false, false, false, true, false},  // stays down
        {true, false, false, false, true},  // goes up
        {false, false, false, false, false},
    };
    for (const Step& s : steps) {
        if (s.feed) Input::SetPointer(s.down, {100, 200});
        Input::BeginFrame();
        EXPECT_EQ(Input::PointerPressed(), s.pressed);
        EXPECT_EQ(Input::PointerHeld(), s.held);
        EXPECT_EQ(Input::PointerReleased(), s.released);
    }
    EXPECT_EQ(Input::PointerPosition(), Vec2(100, 200));
}

TEST_F(InputTest, AClickBetweenTwoFramesIsNotLost) {
    Input::SetPointer(true, {10, 10});
    Input::SetPointer(false, {12, 10});
    Input::BeginFrame();
    EXPECT_TRUE(Input::PointerPressed());
    EXPECT_TRUE(Input::PointerReleased());
    EXPECT_FALSE(Input::PointerHeld());
    Input::BeginFrame();
    EXPECT_FALSE(Input::PointerPressed());
    EXPECT_FALSE(Input::PointerReleased());
}

TEST_F(InputTest, KeysPressedOncePerPress) {
    Input::SetKey(Key::Up, true);
    Input::BeginFrame();
    EXPECT_TRUE(Input::KeyPressed(Key::Up));
    EXPECT_TRUE(Input::KeyHeld(Key::Up));
    EXPECT_TRUE(Input::AnyKeyPressed());
    Input::SetKey(Key::Up, true);  // a repeat while held is not a new press
    Input::BeginFrame();
    EXPECT_FALSE(Input::KeyPressed(Key::Up));
    EXPECT_TRUE(Input::KeyHeld(Key::Up));
    Input::ReleaseAll();
    Input::BeginFrame();
    EXPECT_TRUE(Input::KeyReleased(Key::Up));
    EXPECT_FALSE(Input::KeyHeld(Key::Up));
}

TEST_F(InputTest, MousePositionIsInDrawablePixelsUpFromTheBottom) {
    // A high-DPI window: 2 drawable pixels per point; screen 540x960 pixels, window 270x480 points.
    Input::HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 10, 0), {2, 2});
    Input::BeginFrame();
    EXPECT_TRUE(Input::PointerPressed());
    EXPECT_EQ(Input::PointerPosition(), Vec2(20, 960));
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 10;
    move.motion.y = 480;
    Input::HandleEvent(move, {2, 2});
    Input::BeginFrame();
    EXPECT_EQ(Input::PointerPosition(), Vec2(20, 0));
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, FirstFingerIsThePrimaryPointerAndSynthesisedMouseIsIgnored) {
    Input::HandleEvent(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), {1, 1});
    Input::HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 270, 240, SDL_TOUCH_MOUSEID), {1, 1});
    Input::BeginFrame();
    EXPECT_TRUE(Input::PointerPressed());
    EXPECT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::PointerPosition(), Vec2(270, 720));

    Input::HandleEvent(Finger(SDL_FINGERDOWN, 9, 0.1f, 0.1f), {1, 1});
    Input::HandleEvent(Finger(SDL_FINGERMOTION, 9, 0.2f, 0.2f), {1, 1});  // the second finger does not steer
    Input::BeginFrame();
    EXPECT_EQ(Input::TouchCount(), 2);
    EXPECT_FALSE(Input::PointerPressed());
    EXPECT_EQ(Input::PointerPosition(), Vec2(270, 720));

    Input::HandleEvent(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f), {1, 1});
    Input::HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 270, 480, SDL_TOUCH_MOUSEID), {1, 1});
    Input::BeginFrame();
    EXPECT_TRUE(Input::PointerReleased());
    EXPECT_FALSE(Input::PointerHeld());
    EXPECT_EQ(Input::TouchCount(), 1);
    // The remaining finger does not become the primary pointer until every finger has lifted.
    Input::HandleEvent(Finger(SDL_FINGERUP, 9, 0.2f, 0.2f), {1, 1});
    Input::HandleEvent(Finger(SDL_FINGERDOWN, 11, 0.5f, 0.5f), {1, 1});
    Input::BeginFrame();
    EXPECT_TRUE(Input::PointerPressed());
    EXPECT_EQ(Input::TouchCount(), 1);
}

TEST_F(InputTest, TheInputStageLatchesBeforeUpdates) {
    struct Reader : eng::Component {
        bool sawPress = false;
        void Update() override { sawPress = sawPress || Input::PointerPressed(); }
    };
    eng::Scene scene;
    scene.System<eng::InputSystem>();
    auto& r = scene.CreateObject("reader").AddComponent<Reader>();
    Input::SetPointer(true, {1, 1});
    scene.Frame();
    EXPECT_TRUE(r.sawPress);
}

TEST(FramePacer, WaitsOutThePeriodAndStartsAgainAfterALateFrame) {
    eng::FramePacer p(60);
    const double T = 1.0 / 60.0;
    EXPECT_EQ(p.FrameDone(0.0), 0.0);                        // the first frame starts the schedule
    EXPECT_NEAR(p.FrameDone(0.004), T - 0.004, 1e-9);        // a frame that took 4 ms
    EXPECT_NEAR(p.FrameDone(T + 0.016), T - 0.016, 1e-9);    // 16 ms: still within its period
    // A frame that overran its period is not followed by a sleep (a whole period's, before): the
    // next frame starts at once and the schedule runs on from there.
    EXPECT_EQ(p.FrameDone(3.5 * T), 0.0);
    EXPECT_NEAR(p.FrameDone(3.5 * T + 0.002), T - 0.002, 1e-9);
    EXPECT_EQ(p.FrameDone(1.0), 0.0);  // a stall
    EXPECT_NEAR(p.FrameDone(1.0 + 0.004), T - 0.004, 1e-9);
    EXPECT_EQ(p.FrameDone(1.0 + 3.5 * T), 0.0);
    EXPECT_NEAR(p.FrameDone(1.0 + 3.5 * T + 0.001), T - 0.001, 1e-9);
}

// Frames of uneven work are shown at one point of their period, learnt from when most of them are
// ready: even intervals on the screen, with late frames shown at once and the point kept early
// enough for the present and the next frame's start.
TEST(FramePacer, ShowsFramesAtOnePointOfThePeriod) {
    const double T = 1.0 / 60.0;
    eng::FramePacer p(60);
    EXPECT_EQ(p.PresentAt(0.003), 0.003);  // no period started yet
    p.FrameDone(0.004);                     // the schedule starts: periods at 0.004 + k T
    double start = 0.004;
    const double ready[] = {0.006, 0.011, 0.008, 0.007, 0.012, 0.009, 0.010, 0.006, 0.008, 0.011};
    std::vector<double> shown;
    for (int round = 0; round < 6; ++round)
        for (const double r : ready) {
            const double at = p.PresentAt(start + r);
            EXPECT_GE(at, start + r);
            shown.push_back(at - start);
            p.FrameDone(at + 0.001);
            start += T;
        }
    // After the first rounds every frame but the slowest (a tenth of them) is shown 11 ms into its
    // period; the slowest, at once.
    for (std::size_t i = 20; i < shown.size(); ++i)
        EXPECT_NEAR(shown[i], std::max(0.011, ready[i % 10]), 1e-9) << "frame " << i;

    const double late = p.PresentAt(start + 0.014);  // later than the point: shown at once
    EXPECT_EQ(late, start + 0.014);

    eng::FramePacer slow(60);
    slow.FrameDone(0.0);
    double at = 0.0;
    for (int i = 0; i < 60; ++i) at = slow.PresentAt(0.9 * T - 1e-4);  // frames ready just in time
    EXPECT_EQ(at, 0.9 * T - 1e-4);  // never held past the latest point
    EXPECT_NEAR(slow.PresentAt(0.5 * T), eng::FramePacer::kLatestPoint * T, 1e-12);
}

}  // namespace
