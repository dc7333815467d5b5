#pragma once
// Input: the state of the pointer, the touches and the keyboard for the current frame, and the size
// of the screen. Read it anywhere during a frame; it changes only when the frame loop calls
// Input::BeginFrame().
//
// Two sources feed it, through the same pending state:
// - the window (Window::PollEvents hands each SDL event to Input::HandleEvent), and
// - a script (headless runs, tests, the bot): Input::SetPointer / SetTouchCount / SetKey before the
//   frame that should see them.
// BeginFrame() latches what was fed since the previous frame into "this frame": a press and a release
// that both happen between two frames still show as pressed-this-frame and released-this-frame.
//
// Coordinates: pixels of the drawable area (not window points, so high-DPI screens give real
// pixels), x from the left edge, y measured UPWARDS from the bottom edge. SDL's own y grows downwards;
// the conversion happens here and nowhere else.
//
// The primary pointer is the first finger on a touch screen (while it stays down) and the left mouse
// button elsewhere. SDL's mouse events synthesised from touches are ignored, so a finger is never
// counted twice.
#include <array>
#include <cstdint>

#include "engine/core/Math.h"

union SDL_Event;

namespace eng {

enum class Key : std::uint8_t {
    Unknown = 0,
    Up, Down, Left, Right,
    Space, Enter, Escape, Backspace, Tab,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Minus,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    Count
};

// The size of the screen (the drawable area of the window, or the size a headless run pretends to
// have) in pixels. Headless runs default to the portrait 540x960 of the window.
class Screen {
public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    static int width() { return width_; }
    static int height() { return height_; }
    // Set by the window when its drawable size changes, or by a headless run / test.
    static void SetSize(int w, int h);

private:
    static inline int width_ = kDefaultWidth;
    static inline int height_ = kDefaultHeight;
};

class Input {
public:
    // --- read during a frame ---
    // The primary pointer went down during the time this frame covers.
    static bool PointerPressed() { return frame_.pressed; }
    // The primary pointer is down now.
    static bool PointerHeld() { return frame_.held; }
    // The primary pointer went up during the time this frame covers.
    static bool PointerReleased() { return frame_.released; }
    // Where the primary pointer is (or was last), pixels, y upwards from the bottom edge.
    static Vec2 PointerPosition() { return frame_.position; }
    // Fingers on the screen now (0 with a mouse).
    static int TouchCount() { return frame_.touchCount; }

    static bool KeyHeld(Key k) { return frame_.keys[Index(k)].held; }
    static bool KeyPressed(Key k) { return frame_.keys[Index(k)].pressed; }
    static bool KeyReleased(Key k) { return frame_.keys[Index(k)].released; }
    // Any key went down this frame.
    static bool AnyKeyPressed();

    // --- driven by the frame loop ---
    // Latches everything fed since the previous BeginFrame into this frame's state.
    static void BeginFrame();
    // Forgets every pointer, touch and key (a new scene, a new test).
    static void Reset();

    // --- fed by the window ---
    // Takes mouse, touch and keyboard events; `drawableScale` converts window points to drawable
    // pixels (SDL_GL_GetDrawableSize / SDL_GetWindowSize). Other events are ignored.
    static void HandleEvent(const SDL_Event& event, Vec2 drawableScale);
    // The window lost focus: every held key and the pointer are released (no stuck keys).
    static void ReleaseAll();

    // --- fed by a script (headless runs, tests) ---
    // Sets the primary pointer for the next frame: down or up, at `position` (pixels, y upwards).
    static void SetPointer(bool down, Vec2 position);
    // Sets the number of fingers on the screen for the next frame (the primary pointer is separate).
    static void SetTouchCount(int count);
    static void SetKey(Key k, bool down);

    // The key an SDL scancode stands for, Key::Unknown for the rest.
    static Key KeyFromScancode(int sdlScancode);

private:
    struct KeyState {
        bool held = false, pressed = false, released = false;
    };
    struct FrameState {
        bool pressed = false, held = false, released = false;
        Vec2 position{0.0f, 0.0f};
        int touchCount = 0;
        std::array<KeyState, static_cast<std::size_t>(Key::Count)> keys{};
    };
    // What the devices (or the script) did since the last BeginFrame.
    struct PendingState {
        bool down = false;       // the primary pointer is down now
        bool wentDown = false;   // it went down at least once since the last frame
        bool wentUp = false;     // it went up at least once since the last frame
        Vec2 position{0.0f, 0.0f};
        int touchCount = 0;
        std::int64_t primaryFinger = -1;  // SDL finger id holding the primary pointer, -1: none
        std::array<KeyState, static_cast<std::size_t>(Key::Count)> keys{};  // held = down now
    };

    static std::size_t Index(Key k) { return static_cast<std::size_t>(k); }
    static void PointerDown(Vec2 p);
    static void PointerUp(Vec2 p);
    static void KeyEvent(Key k, bool down);

    static FrameState frame_;      // defined in Input.cpp (g++ 12 rejects in-class
    static PendingState pending_;  // initialisation of nested types with member initializers)
};

}  // namespace eng
