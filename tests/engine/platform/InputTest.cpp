#include "engine/platform/Input.h"

#include <SDL.h>
#include <gtest/gtest.h>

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

}  // namespace
