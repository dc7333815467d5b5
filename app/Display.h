#pragma once
// Display: the window, its GL context and the GL backend of a scene's renderer, for the windowed game
// and for screenshots. The headless game has none.
//
// The window opens hidden; Show() shows it once there is something to draw into it (a screenshot's
// window stays hidden).
//
// Per frame: PollEvents() before the scene's frame (input for that frame; false once the player
// closes the window), Present() after it (shows the frame). When the display does not pace swaps
// itself, SecondsToNextFrame() tells how long to wait before the next frame; the native loop waits
// with Wait(), a browser's frame callback needs neither. Capture() saves the frame just drawn.
//
// Keys handled here: F11 and Alt+Enter toggle fullscreen.
//
// Destroy the scene (and with it the GL backend) before the display: the context goes with it.
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/Window.h"
#include "engine/render/AdaptiveRenderScale.h"

namespace eng {
class Scene;
class GlBackend;
}  // namespace eng

namespace app {

struct DisplayOptions {
    int width = 540;  // window size in points; the drawable may be larger on high-DPI screens
    int height = 960;
    bool fullscreen = false;
    // Screenshots: hidden window, SDL's offscreen driver accepted, frames drawn into an offscreen
    // framebuffer of the window's drawable size (so nothing depends on the window being shown).
    bool capture = false;
    // The 3D scene's share of the resolution; none: adapts to the frames' work (screenshots: 1).
    std::optional<float> renderScale;
};

class Display {
public:
    // Null, with a one-line message for the player in `error`, when no window can be opened.
    static std::unique_ptr<Display> Open(const DisplayOptions& options, std::string* error);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // Puts a GL backend into the scene's render system (replacing the null one).
    bool Attach(eng::Scene& scene, std::string* error);
    // Shows the window (not a screenshot's).
    void Show();

    bool PollEvents();
    // Shows the frame. Where the display does not pace swaps, the frame is first finished and held
    // to its point of the period (eng::FramePacer::PresentAt), so frames come at even intervals.
    void Present();
    // How long the last Present() held the finished frame (not work).
    double presentWait() const { return presentWait_; }
    // Once per frame after Present(): the wait before the next frame (0 when the swap already waited
    // for the display, or when the frame ran late).
    double SecondsToNextFrame();
    static void Wait(double seconds);
    // A drawn frame's work, from its start to the end of its present without the present's hold (the
    // render scale adapts to it).
    void FrameWork(double seconds);
    // Writes the frame drawn last as a PNG.
    bool Capture(const std::string& path, std::string* error);

    eng::Window& window() { return *window_; }

private:
    Display() = default;
    static double Now();  // seconds, on SDL's performance counter
    static void WaitUntil(double when);
    std::unique_ptr<eng::Window> window_;
    eng::GlBackend* backend_ = nullptr;  // owned by the scene's render system
    eng::FramePacer pacer_;
    int pacedFps_ = 0;
    std::optional<eng::AdaptiveRenderScale> adaptiveScale_;  // when the scale is not fixed
    std::optional<float> fixedScale_;
    bool capture_ = false;
    bool toggleHeld_ = false;
    double presentWait_ = 0.0;
};

}  // namespace app
