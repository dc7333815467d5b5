// The browser's entry point: the same game as the native main(), with the browser's frame callback
// calling App::Frame() once per displayed frame instead of a loop (the browser paces the frames and
// presents what a frame drew when the callback returns).
//
// Order of a visit: main() mounts the saved-state folder on the browser's persistent storage and
// hands the frame callback to the browser; the callbacks wait until the saved files are loaded, then
// start the game in the first of them (a window can only be paced by the browser once its frame
// callback exists) and run frames from the next. Every committed write of the saved state is copied
// to the persistent storage.
//
// The page hears of the visit's milestones through Module.onGameEvent(name, value): "started",
// "firstFrame" (milliseconds since navigation), "over" (the exit code).
#include <emscripten.h>

#include <memory>

#include "app/App.h"
#include "app/Options.h"
#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/web/BrowserStorage.h"

namespace {

// The page's in-memory file system keeps only this folder from one visit to the next.
constexpr const char* kDataFolder = "/data";

// clang-format off
EM_JS(void, plinkora_tell_page, (const char* name, double value), {
    if (Module.onGameEvent) Module.onGameEvent(UTF8ToString(name), value);
});
// clang-format on

struct Visit {
    app::Options options;
    std::unique_ptr<app::App> app;
    long long framesDrawn = 0;
    double firstFrameAt = 0.0;  // milliseconds since navigation
};

void End(const Visit& visit, int exitCode) {
    if (visit.framesDrawn > 1) {
        const double seconds = (emscripten_get_now() - visit.firstFrameAt) / 1000.0;
        spdlog::info("frames: {} drawn in {:.1f} s, {:.1f} a second", visit.framesDrawn, seconds,
                     static_cast<double>(visit.framesDrawn - 1) / seconds);
    }
    eng::BrowserStorage::Sync();
    emscripten_cancel_main_loop();
    plinkora_tell_page("over", exitCode);
}

void Frame(void* arg) {
    Visit& visit = *static_cast<Visit*>(arg);
    if (!visit.app) {
        if (!eng::BrowserStorage::ready()) return;
        visit.app = std::make_unique<app::App>(visit.options);
        if (!visit.app->Start()) {
            End(visit, visit.app->exitCode());
            return;
        }
        if (eng::PreferenceStore* store = visit.app->store())
            store->OnCommitted.Subscribe([] { eng::BrowserStorage::Sync(); });
        eng::BrowserStorage::Sync();  // what the start wrote (the first visit's defaults)
        plinkora_tell_page("started", 0.0);
        return;
    }
    if (!visit.app->Frame()) {
        End(visit, visit.app->Finish());
        return;
    }
    if (visit.framesDrawn++ == 0) {
        visit.firstFrameAt = emscripten_get_now();
        plinkora_tell_page("firstFrame", visit.firstFrameAt);
    }
}

}  // namespace

int main(int argc, char** argv) {
    app::ParseResult parsed = app::ParseOptions(argc, argv);
    if (!parsed.options) {
        plinkora_tell_page("over", parsed.exitCode);
        return parsed.exitCode;
    }
    // Lives as long as the page: the browser calls Frame() after main() has returned.
    static Visit visit;
    visit.options = *parsed.options;
    visit.options.dataDir = kDataFolder;
    eng::BrowserStorage::Mount(kDataFolder);
    emscripten_set_main_loop_arg(&Frame, &visit, 0, 0);
    return 0;
}
