#pragma once
// Window: the SDL2 window with its OpenGL context (3.3 core, or OpenGL ES 3.0 where that is what the
// system offers). Portrait 540x960 by default, resizable, high-DPI aware, with a fullscreen toggle.
//
// Contract:
// - Create() starts SDL's video subsystem and makes the context current; it fails with a one-line
//   message (never a dialog) when there is no display. With no display and no driver asked for, SDL
//   picks its invisible "offscreen" driver without a word: Create() treats that as "no display"
//   unless the options allow it (screenshots and benchmarks do) or SDL_VIDEODRIVER=offscreen was set
//   on purpose.
// - PollEvents() hands every input event to Input, keeps Screen's size equal to the drawable size,
//   and reports whether the player asked to quit. It never blocks. Create() leaves Screen alone:
//   Screen hears of a new window's size from its first PollEvents() on, so other threads may read
//   Screen while a window is being made (the game builds its scene beside it).
// - Vsync is asked for; whether the display really paces swaps is measured (Xvfb and the offscreen
//   driver accept a swap interval and then do not wait). FramePacer tells the caller how long to wait
//   when it must pace frames itself; the waiting is the caller's (the engine never sleeps).
// - Leak checkers: Mesa keeps a few small blocks of its driver, its shader compiler and its
//   rasteriser's first frame for good (about 350 bytes). Programs checked for leaks turn leak
//   checking off while a window lives (the app's Display and the GL tests do).
#include <array>
#include <memory>
#include <string>

#include "engine/core/Math.h"

struct SDL_Window;

namespace eng {

struct WindowOptions {
    std::string title = "Plinkora";
    int width = 540;   // window points
    int height = 960;
    bool resizable = true;
    bool highDpi = true;
    bool fullscreen = false;
    bool vsync = true;
    bool hidden = false;           // for screenshots and benchmarks on a real display
    bool allowOffscreen = false;   // accept SDL's offscreen driver (no display needed)
};

class Window {
public:
    struct CreateResult {
        std::unique_ptr<Window> window;  // null on failure
        std::string error;               // one line, for the player
    };
    static CreateResult Create(const WindowOptions& options);

    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Pumps SDL's events into Input and the window state. Returns false once quitting was asked.
    bool PollEvents();
    bool quitRequested() const { return quit_; }
    // The player is not looking: the window is minimised (or hidden) or another window has the
    // keyboard focus. Follows the window events seen by PollEvents; a window that never hears of its
    // focus (no window manager) counts as in front.
    bool inBackground() const { return minimized_ || !focused_; }
    void RequestQuit() { quit_ = true; }

    // Shows a window made hidden (WindowOptions::hidden).
    void Show();

    // Presents the frame drawn into the default framebuffer.
    void Swap();

    void SetFullscreen(bool on);
    void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
    bool fullscreen() const { return fullscreen_; }

    // Drawable size in pixels (larger than the window's size in points on high-DPI screens).
    int drawableWidth() const { return drawableW_; }
    int drawableHeight() const { return drawableH_; }
    // Drawable pixels per window point, per axis.
    Vec2 pixelScale() const;

    // Whether the swap interval was accepted, and whether swaps were then seen to wait for it.
    bool vsyncRequested() const { return vsyncAccepted_; }
    bool vsyncEffective() const { return vsyncAccepted_ && !vsyncBroken_; }
    // Refresh rate of the display, 60 when unknown.
    int refreshRate() const { return refreshRate_; }

    // "x11", "wayland", "offscreen", ...
    std::string videoDriver() const;
    bool isGles() const { return gles_; }
    SDL_Window* sdlWindow() const { return window_; }

private:
    Window() = default;
    void ApplyFullscreen(bool on);
    // Measures the drawable size; `publish` also tells Screen.
    void UpdateDrawableSize(bool publish = true);
    void MeasureSwap();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool quit_ = false;
    bool focused_ = true;
    bool minimized_ = false;
    bool fullscreen_ = false;
    bool gles_ = false;
    bool vsyncAccepted_ = false;
    bool vsyncBroken_ = false;
    int refreshRate_ = 60;
    int drawableW_ = 0, drawableH_ = 0;
    // Swap timing, to find out whether vsync really waits.
    unsigned long long lastSwapCounter_ = 0;
    int swapsMeasured_ = 0;
    int fastSwaps_ = 0;
};

// Paces frames to a target rate when the display does not (no vsync). Pure arithmetic on the times
// the caller passes in; the caller does the waiting.
//
// Frames start at the beginning of each period. Each is shown at the same point of its period, a
// little after most frames are ready (PresentAt), as a display's vertical blank would: the frames
// reach the screen at even intervals whatever each one's work was, for the few milliseconds of
// latency that point costs over the quickest frames.
class FramePacer {
public:
    // How many recent frames the presenting point is learnt from, and the share of them ready by it.
    static constexpr int kHistory = 60;
    static constexpr double kReadyShare = 0.9;
    // The latest point of the period a frame is held to: the present and the next frame's start
    // must still fit.
    static constexpr double kLatestPoint = 0.8;

    explicit FramePacer(int targetFps = 60) { SetTarget(targetFps); }
    void SetTarget(int fps);
    // Call with the time a frame is drawn and ready to show; returns when to show it (`ready` itself
    // when the frame is late for its point, or when no period has started yet).
    double PresentAt(double readySeconds);
    // Call once per frame with the current time in seconds; returns how long to wait before the
    // next frame (0 when late). A frame that overran its period starts the schedule again from now:
    // no wait, and no burst of frames to catch up.
    double FrameDone(double nowSeconds);
    double period() const { return period_; }

private:
    double period_ = 1.0 / 60.0;
    double next_ = -1.0;  // the start of the current period; negative before the first frame
    std::array<double, kHistory> ready_{};  // recent frames' readiness, seconds into their period
    int readyCount_ = 0;
    int readyNext_ = 0;
};

}  // namespace eng
