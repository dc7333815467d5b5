#pragma once
// A hidden window with its GL context, for the tests and benchmarks that draw: no vsync, one pixel
// per point, and SDL's offscreen driver accepted (Mesa draws without any display).
//
// Leak checking is paused from Open() until the window is closed again: Mesa keeps blocks of its own
// while and after a context lives (engine/platform/Window.h). Close the window after everything
// drawn with it (scenes holding a GL backend) is gone.
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/platform/Window.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace testsupport {

class GlTestWindow {
public:
    enum class Driver {
        offscreen,  // SDL's offscreen driver, unless SDL_VIDEODRIVER names another (e.g. x11 under Xvfb)
        system,     // SDL's own choice: the display when there is one, else the offscreen driver
    };

    GlTestWindow() = default;
    ~GlTestWindow() { Close(); }
    GlTestWindow(const GlTestWindow&) = delete;
    GlTestWindow& operator=(const GlTestWindow&) = delete;

    // Opens a `width` x `height` window; false (and error() says why) when none can be made.
    bool Open(int width, int height, Driver driver = Driver::offscreen) {
        Close();
#if defined(__SANITIZE_ADDRESS__)
        __lsan_disable();
#endif
        leakChecksPaused_ = true;
        if (driver == Driver::offscreen) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        eng::WindowOptions o;
        o.width = width;
        o.height = height;
        o.hidden = true;
        o.allowOffscreen = true;
        o.vsync = false;
        o.highDpi = false;
        auto made = eng::Window::Create(o);
        window_ = std::move(made.window);
        error_ = made.error;
        return window_ != nullptr;
    }
    void Close() {
        window_.reset();
        if (!leakChecksPaused_) return;
        leakChecksPaused_ = false;
#if defined(__SANITIZE_ADDRESS__)
        __lsan_enable();
#endif
    }

    eng::Window* get() const { return window_.get(); }
    eng::Window* operator->() const { return window_.get(); }
    explicit operator bool() const { return window_ != nullptr; }
    const std::string& error() const { return error_; }

private:
    std::unique_ptr<eng::Window> window_;
    std::string error_;
    bool leakChecksPaused_ = false;
};

}  // namespace testsupport
