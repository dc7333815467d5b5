#include "app/Display.h"

#include <SDL.h>

#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/render/GlBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"

namespace app {

namespace {

// $XDG_CACHE_HOME/plinkora/programs, or ~/.cache/plinkora/programs; empty when neither is known.
std::string ProgramCacheDir() {
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return std::string(xdg) + "/plinkora/programs";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.cache/plinkora/programs";
    return {};
}

}  // namespace

std::unique_ptr<Display> Display::Open(const DisplayOptions& o, std::string* error) {
#if defined(__SANITIZE_ADDRESS__)
    // Mesa keeps blocks of its own for good (Window.h); nothing allocated while a window lives is
    // leak-checked. Headless runs are checked in full.
    __lsan_disable();
#endif
    eng::WindowOptions w;
    w.width = o.width;
    w.height = o.height;
    w.fullscreen = o.fullscreen;
    w.hidden = true;  // until Show()
    w.allowOffscreen = o.capture;
    w.vsync = !o.capture;
    auto created = eng::Window::Create(w);
    if (!created.window) {
        if (error) *error = created.error;
#if defined(__SANITIZE_ADDRESS__)
        __lsan_enable();
#endif
        return nullptr;
    }
    std::unique_ptr<Display> d(new Display());
    d->window_ = std::move(created.window);
    d->capture_ = o.capture;
    if (o.capture) d->fixedScale_ = 1.0f;
    else if (o.renderScale) d->fixedScale_ = *o.renderScale;
    else d->adaptiveScale_.emplace();
    return d;
}

Display::~Display() {
    window_.reset();
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
}

bool Display::Attach(eng::Scene& scene, std::string* error) {
    auto backend = eng::GlBackend::Create(error);
    if (!backend) return false;
    if (capture_ && !backend->SetOffscreenTarget(window_->drawableWidth(), window_->drawableHeight())) {
        if (error) *error = "cannot make an offscreen framebuffer for the screenshot";
        return false;
    }
    backend->SetRenderScale(fixedScale_.value_or(1.0f));
    backend->SetWarmUp(adaptiveScale_.has_value());  // the scale changes while the game runs
    backend->SetProgramCache(ProgramCacheDir());
    backend_ = backend.get();
    scene.System<eng::RenderSystem>().SetBackend(std::move(backend));
    return true;
}

void Display::Show() {
    if (!capture_) window_->Show();
}

bool Display::PollEvents() {
    if (!window_->PollEvents()) return false;
    // Fullscreen toggle: F11, or Alt+Enter. Read from the pending input (this runs before the frame
    // latches it), through SDL's keyboard state.
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    const bool alt = keys[SDL_SCANCODE_LALT] || keys[SDL_SCANCODE_RALT];
    const bool down = keys[SDL_SCANCODE_F11] || (alt && keys[SDL_SCANCODE_RETURN]);
    if (down && !toggleHeld_ && !capture_) window_->ToggleFullscreen();
    toggleHeld_ = down;
    return true;
}

void Display::Present() {
    presentWait_ = 0.0;
    if (capture_) return;  // frames go to the offscreen framebuffer
#ifndef __EMSCRIPTEN__  // a browser shows the frames at its own pace
    if (!window_->vsyncEffective() && backend_) {
        // Paced here: the frame is finished, then shown at its point of the period.
        backend_->Finish();
        const double ready = Now();
        const double at = pacer_.PresentAt(ready);
        if (at > ready) {
            WaitUntil(at);
            presentWait_ = Now() - ready;
        }
    }
#endif
    window_->Swap();
}

double Display::SecondsToNextFrame() {
    if (capture_ || window_->vsyncEffective()) return 0.0;
    if (eng::Time::targetFrameRate() != pacedFps_) {
        pacedFps_ = eng::Time::targetFrameRate();
        pacer_.SetTarget(pacedFps_);
    }
    return pacer_.FrameDone(Now());
}

void Display::Wait(double seconds) {
    if (seconds > 0.0005) SDL_Delay(static_cast<Uint32>(seconds * 1000.0));
}

double Display::Now() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

void Display::WaitUntil(double when) {
    // Asleep to within a millisecond (a sleep may overshoot by about that), then on the clock.
    const double left = when - Now();
    if (left > 0.0015) SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000.0));
    while (Now() < when) SDL_Delay(0);
}

void Display::FrameWork(double seconds) {
    if (adaptiveScale_ && backend_ && adaptiveScale_->FrameWork(seconds)) {
        backend_->SetRenderScale(adaptiveScale_->scale());
        spdlog::debug("render scale {:.4g}", adaptiveScale_->scale());
    }
}

bool Display::Capture(const std::string& path, std::string* error) {
    if (!backend_) {
        if (error) *error = "nothing was drawn";
        return false;
    }
    const int w = eng::Screen::width(), h = eng::Screen::height();
    return eng::WritePng(path, w, h, backend_->ReadPixels(w, h), error);
}

}  // namespace app
