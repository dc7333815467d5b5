/*
 * Opens an SDL window with an OpenGL context, turns SDL's event queue into window state and input,
 * and works out frame timing. Create yields either a finished window or an error text. After that
 * PollEvents publishes the drawable size to Screen and reports a quit, while Swap shows the frame
 * and checks whether vsync really holds it back. FramePacer is the clock-based alternative: it
 * only computes times and waits, and leaves the sleeping to its caller.
 */
#include "engine/platform/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/Input.h"

namespace eng {

namespace {

bool OffscreenAskedFor() {
    const char* v = std::getenv("SDL_VIDEODRIVER");
    return v && std::strcmp(v, "offscreen") == 0;
}

const char* const kNoDisplay =
    "no display found; run 'plinkora --headless' to play without a window (or set SDL_VIDEODRIVER=offscreen)";

}  // namespace

Window::CreateResult Window::Create(const WindowOptions& o) {
    CreateResult result;
    // Keeps SDL from making touch events out of mouse events, so one click does not arrive a
    // second time as a touch.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
#ifdef __linux__
    // Without a runtime folder no Wayland compositor can be reached, and libwayland would print an
    // error of its own while SDL probes it: leave Wayland out of the probe then.
    const auto unset = [](const char* name) {
        const char* v = std::getenv(name);
        return !v || !*v;
    };
    // Offscreen comes last, so it is reached only when X11 and KMSDRM both fail; the driver check
    // after initialisation then decides whether that result is acceptable.
    if (unset("SDL_VIDEODRIVER") && unset("WAYLAND_DISPLAY") && unset("XDG_RUNTIME_DIR"))
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11,kmsdrm,offscreen", SDL_HINT_DEFAULT);
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        result.error = std::string(kNoDisplay) + " (" + SDL_GetError() + ")";
        return result;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    // Offscreen can be reached as a mere fallback, and the player would then see nothing. It is
    // accepted only when the caller or the environment asked for it; otherwise it is reported as
    // having no display.
    if (driver && std::strcmp(driver, "offscreen") == 0 && !o.allowOffscreen && !OffscreenAskedFor()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        result.error = kNoDisplay;
        return result;
    }

    std::unique_ptr<Window> w(new Window());
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (o.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.hidden) flags |= SDL_WINDOW_HIDDEN;

    // Desktop GL 3.3 core first, then OpenGL ES 3.0: the renderer uses only what both offer. A
    // browser has only the second (WebGL2), so it is not asked for the first.
    struct Attempt {
        int profile, major, minor;
        bool gles;
    };
    const Attempt attempts[] = {
#ifndef __EMSCRIPTEN__
        {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false},
#endif
        {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true}};
    std::string lastError;
    // Each attempt makes its own window, because SDL applies the GL attributes when the window is
    // created; changing them afterwards would not affect an existing one.
    for (const Attempt& a : attempts) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        w->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                                      o.height, flags);
        if (!w->window_) {
            lastError = SDL_GetError();
            continue;
        }
        w->context_ = SDL_GL_CreateContext(w->window_);
        if (w->context_) {
            w->gles_ = a.gles;
            break;
        }
        // The error text is copied before further SDL calls can replace it. Clearing window_ below
        // keeps the destructor from destroying the same window again after the last attempt.
        lastError = SDL_GetError();
        SDL_DestroyWindow(w->window_);
        w->window_ = nullptr;
    }
    if (!w->context_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        result.error = "could not open an OpenGL 3.3 or OpenGL ES 3.0 window: " + lastError;
        return result;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    // Success here means only that the driver took the setting; MeasureSwap later checks whether
    // swaps really wait.
    if (o.vsync) w->vsyncAccepted_ = SDL_GL_SetSwapInterval(1) == 0;
    else SDL_GL_SetSwapInterval(0);
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(w->window_);
    // SDL reports a rate of 0 when it does not know it. The member then keeps its earlier value,
    // since MeasureSwap divides by it.
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        w->refreshRate_ = mode.refresh_rate;
    if (o.fullscreen) w->ApplyFullscreen(true);
    w->UpdateDrawableSize(false);  // Screen hears of it at the first PollEvents
    spdlog::info("window: {}x{} pixels, video driver {}, {} context, vsync {}", w->drawableW_, w->drawableH_,
                    w->videoDriver(), w->gles_ ? "OpenGL ES 3.0" : "OpenGL 3.3 core",
                    w->vsyncAccepted_ ? "asked" : "off");
    result.window = std::move(w);
    return result;
}

Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The last SDL user out frees SDL's own state (hints among it).
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

std::string Window::videoDriver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "";
}

// Drawable pixels per window unit: 2560 pixels across a 1280-unit window give 2. A window without
// a size gives 1, which avoids dividing by zero.
Vec2 Window::pixelScale() const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    if (ww <= 0 || wh <= 0) return {1.0f, 1.0f};
    return {static_cast<float>(drawableW_) / static_cast<float>(ww), static_cast<float>(drawableH_) / static_cast<float>(wh)};
}

void Window::UpdateDrawableSize(bool publish) {
    SDL_GL_GetDrawableSize(window_, &drawableW_, &drawableH_);
    if (drawableW_ <= 0 || drawableH_ <= 0) SDL_GetWindowSize(window_, &drawableW_, &drawableH_);
    if (publish) Screen::SetSize(drawableW_, drawableH_);
}

void Window::Show() { SDL_ShowWindow(window_); }

bool Window::PollEvents() {
    SDL_Event e;
    const Vec2 scale = pixelScale();
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                    UpdateDrawableSize();
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    // The release of a held key goes to another window once focus is lost, so
                    // without this the key would seem held down.
                    Input::ReleaseAll();
                    focused_ = false;
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    focused_ = true;
                } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN) {
                    minimized_ = true;
                } else if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                           e.window.event == SDL_WINDOWEVENT_MAXIMIZED) {
                    minimized_ = false;
                }
                break;
            default:
                Input::HandleEvent(e, scale);
                break;
        }
    }
    // Repeated on every call, not just after a resize: Create reads the size without publishing
    // it, and this is where Screen first gets it.
    Screen::SetSize(drawableW_, drawableH_);
    return !quit_;
}

void Window::Swap() {
    SDL_GL_SwapWindow(window_);
    if (vsyncAccepted_ && !vsyncBroken_) MeasureSwap();
}

// A display that really waits for vsync never shows frames much faster than its refresh period.
// After a handful of frames, if most frame intervals were under half the period, vsync is taken as
// not working and the caller's FramePacer takes over.
void Window::MeasureSwap() {
    const unsigned long long now = SDL_GetPerformanceCounter();
    // The first swap has no predecessor to measure from and only sets the starting point.
    if (lastSwapCounter_ != 0) {
        const double dt = static_cast<double>(now - lastSwapCounter_) / static_cast<double>(SDL_GetPerformanceFrequency());
        const double period = 1.0 / static_cast<double>(refreshRate_);
        ++swapsMeasured_;
        // At 60 Hz the period is about 16.7 ms, so an interval below about 8.3 ms counts as fast.
        if (dt < 0.5 * period) ++fastSwaps_;
        if (swapsMeasured_ >= 20) {
            // Out of 20 intervals at least 11 must be fast; exactly 10 still passes. Both counts
            // then restart, so each verdict rests on its own 20 intervals.
            if (fastSwaps_ > 10) {
                vsyncBroken_ = true;
                spdlog::info("window: swaps do not wait for vsync here; pacing frames ourselves");
            }
            swapsMeasured_ = 0;
            fastSwaps_ = 0;
        }
    }
    lastSwapCounter_ = now;
}

void Window::ApplyFullscreen(bool on) {
    // fullscreen_ changes only when SDL succeeds, so after a refusal it still tells the mode in
    // effect.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
}

void Window::SetFullscreen(bool on) {
    ApplyFullscreen(on);
    UpdateDrawableSize();
}

// A rate of zero or less falls back to 60. The negative next_ means no schedule is running, and
// the history is dropped because its offsets were measured against the old period.
void FramePacer::SetTarget(int fps) {
    period_ = 1.0 / static_cast<double>(fps > 0 ? fps : 60);
    next_ = -1.0;
    readyCount_ = readyNext_ = 0;
}

// Evens out presentation by holding early frames to a common point in the period, chosen from how
// late recent frames became ready. With next_ at 10.000 s and a point of 4 ms, a frame ready at
// 10.003 is shown at 10.004, while one ready at 10.006 is shown at once.
double FramePacer::PresentAt(double ready) {
    if (next_ < 0.0) return ready;
    const double into = ready - next_;
    ready_[static_cast<std::size_t>(readyNext_)] = into;
    readyNext_ = (readyNext_ + 1) % kHistory;
    readyCount_ = std::min(readyCount_ + 1, kHistory);
    // Sorting works on a copy, since ready_ is a ring whose order decides which sample is
    // overwritten next. Until the ring is full, only the first readyCount_ entries hold samples.
    std::array<double, kHistory> sorted = ready_;
    const auto end = sorted.begin() + readyCount_;
    const auto share = sorted.begin() + static_cast<std::ptrdiff_t>(kReadyShare * static_cast<double>(readyCount_ - 1));
    std::nth_element(sorted.begin(), share, end);
    // The cap keeps a run of slow frames from pushing the point ever later into the period.
    const double point = std::min(*share, kLatestPoint * period_);
    return into < point ? next_ + point : ready;
}

double FramePacer::FrameDone(double now) {
    if (next_ < 0.0 || now - next_ > period_) {
        // The first frame, or one that overran its period: the schedule starts again from now, and
        // the next frame starts at once (it is late already; waiting would only make it later).
        next_ = now;
        return 0.0;
    }
    // Advances from the previous slot, not from now, so small delays do not add up. At 60 fps,
    // with next_ at 1.000 s and now at 1.010, the next slot is about 1.0167 and the wait about 6.7
    // ms.
    next_ += period_;
    const double wait = next_ - now;
    return wait > 0.0 ? wait : 0.0;
}

}  // namespace eng
