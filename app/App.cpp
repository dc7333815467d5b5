#include "app/App.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "app/DemoScene.h"
#include "app/Display.h"
#include "engine/platform/InputSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"

namespace app {

struct App::State {
    std::unique_ptr<Display> display;  // windowed runs and screenshots; outlives the scene
    std::unique_ptr<eng::Scene> scene;
    long long frameLimit = -1;  // frames to run, or -1 for no bound
    long long screenshotFrame = -1;  // the frame to save, or -1
};

App::App(Options options) : options_(std::move(options)), state_(std::make_unique<State>()) {}
App::~App() = default;

double App::gameSeconds() const {
    return state_->scene ? static_cast<double>(state_->scene->frameCount()) * static_cast<double>(eng::Time::kFixedStep) : 0.0;
}

bool App::Start() {
    eng::log::SetLevel(options_.logLevel);

    std::error_code ec;
    std::filesystem::create_directories(options_.dataDir, ec);
    if (ec) {
        spdlog::error("cannot create the data folder '{}': {}", options_.dataDir, ec.message());
        exitCode_ = 1;
        return false;
    }

    const std::uint64_t seed =
        options_.seed ? *options_.seed
                      : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    eng::Random::Global().Seed(seed);
    spdlog::info("seed {} (pass --seed {} to replay this run)", seed, seed);

    eng::Time::Reset();
    state_->scene = std::make_unique<eng::Scene>();
    state_->scene->System<eng::InputSystem>();
    if (!options_.headless || options_.screenshot) {
        DisplayOptions display;
        display.capture = options_.screenshot.has_value();
        std::string error;
        state_->display = Display::Open(display, &error);
        if (!state_->display || !state_->display->Attach(*state_->scene, &error)) {
            std::cerr << "plinkora: " << error << "\n";
            exitCode_ = 1;
            return false;
        }
    }
    BuildDemoScene(*state_->scene);  // until the game's own scene exists
    if (options_.screenshot)
        state_->screenshotFrame = std::llround(options_.screenshotAt / static_cast<double>(eng::Time::kFixedStep));
    if (options_.seconds) state_->frameLimit = static_cast<long long>(*options_.seconds / static_cast<double>(eng::Time::kFixedStep) + 0.5);
    return true;
}

bool App::Frame() {
    eng::Scene& scene = *state_->scene;
    if (state_->frameLimit >= 0 && scene.frameCount() >= state_->frameLimit) return false;
    Display* display = state_->display.get();
    if (display && !display->PollEvents()) return false;
    scene.Frame();
    if (state_->screenshotFrame >= 0 && scene.frameCount() > state_->screenshotFrame) {
        std::string error;
        if (!display->Capture(*options_.screenshot, &error)) {
            std::cerr << "plinkora: " << error << "\n";
            exitCode_ = 1;
        } else {
            spdlog::info("screenshot at {:.2f} s written to {}", gameSeconds() - static_cast<double>(eng::Time::kFixedStep),
                         *options_.screenshot);
        }
        return false;
    }
    if (display) display->Present();
    return true;
}

int App::Finish() {
    spdlog::info("ran {:.2f} s of game time", gameSeconds());
    state_->scene.reset();
    return exitCode_;
}

int Run(const Options& options) {
    App app(options);
    if (!app.Start()) return app.exitCode();
    while (app.Frame()) {
    }
    return app.Finish();
}

}  // namespace app
