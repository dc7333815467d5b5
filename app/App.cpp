#include "app/App.h"

#include <chrono>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"

namespace app {

struct App::State {
    std::unique_ptr<eng::Scene> scene;
    long long frameLimit = -1;  // frames to run, or -1 for no bound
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
    if (options_.seconds) state_->frameLimit = static_cast<long long>(*options_.seconds / static_cast<double>(eng::Time::kFixedStep) + 0.5);
    return true;
}

bool App::Frame() {
    eng::Scene& scene = *state_->scene;
    if (state_->frameLimit >= 0 && scene.frameCount() >= state_->frameLimit) return false;
    scene.Frame();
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
