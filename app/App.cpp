#include "app/App.h"

#include <chrono>
#include <ctime>
#include <cmath>
#include <exception>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <system_error>

#include "app/Bot.h"
#include "app/DemoScene.h"
#include "app/Display.h"
#include "app/EventLog.h"
#include "app/FrameStats.h"
#include "app/InputScript.h"
#include "app/RunRecorder.h"
#include "content/GameScene.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/FixedStepClock.h"
#include "engine/core/FrameTrace.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputSystem.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "engine/platform/Vibration.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"
#include "content/ServiceContent.h"
#include "content/SoundSet.h"
#include "engine/platform/DeviceDialogs.h"
#include "engine/platform/LinkOpener.h"
#include "engine/services/AnalyticsService.h"
#include "game/feedback/Audio_Manager.h"
#include "engine/services/LeaderboardService.h"
#include "engine/services/ServiceStore.h"
#include "game/save/SavedState.h"

namespace app {

namespace {

// The wall clock of the windowed loop, in seconds.
double WallSeconds() { return FrameStats::SinceLaunch(); }

// Start-up work done on a worker thread beside the main one; the browser build has no threads, so
// there it runs when its result is first waited for.
#ifdef __EMSCRIPTEN__
constexpr std::launch kOnWorker = std::launch::deferred;
#else
constexpr std::launch kOnWorker = std::launch::async;
#endif

}  // namespace

struct App::State {
    // Declared in the order they must outlive each other: services first, the scene last.
    std::unique_ptr<eng::SqlitePreferenceStore> store;
    std::unique_ptr<eng::JsonLinesAnalyticsService> analytics;
    std::unique_ptr<eng::SqliteServiceStore> serviceStore;
    std::unique_ptr<eng::LocalLeaderboardService> leaderboard;
    std::unique_ptr<eng::LinkOpener> links;
    std::unique_ptr<eng::RecordingDeviceDialogs> headlessDialogs;  // headless runs draw no dialog
    std::unique_ptr<EventLog> events;
    std::unique_ptr<eng::AudioDevice> audio;    // the sound card in a window; the null device headless
    std::unique_ptr<eng::Vibration> vibration;  // the rumble in a window; a recording one headless
    eng::HapticVibration* haptic = nullptr;     // `vibration` in a window, opened after the first frame
    std::unique_ptr<Display> display;  // windowed runs and screenshots; outlives the scene
    std::unique_ptr<InputPlayer> input;
    std::unique_ptr<Bot> bot;
    std::unique_ptr<RunRecorder> recorder;
    std::unique_ptr<eng::Scene> scene;
    std::unique_ptr<content::GameScene> game;
    std::unique_ptr<FrameStats> frameStats;  // --frame-stats in a window
    std::unique_ptr<std::ofstream> frameTrace;  // --frame-trace in a window
    long long framesDrawn = 0;
    eng::FixedStepClock clock;                // a window's steps per drawn frame
    long long frameLimit = -1;       // frames to run, or -1 for no bound
    long long screenshotFrame = -1;  // the frame to save, or -1
    bool inBackground = false;       // the window is minimised or has lost the focus
    bool soundOutputPending = false; // the system's sound output is still to be opened
    // The system's sound output while a worker opens it; the frames go on meanwhile.
    std::future<std::unique_ptr<eng::AudioBackend>> soundOutput;
};

App::App(Options options) : options_(std::move(options)), state_(std::make_unique<State>()) {}

App::~App() {
    // The scene goes before the store and the services its controllers use.
    if (state_) {
        state_->recorder.reset();
        state_->scene.reset();
        game::SavedState::Bind(nullptr);
    }
}

double App::gameSeconds() const {
    return state_->scene ? static_cast<double>(state_->scene->frameCount()) * static_cast<double>(eng::Time::kFixedStep)
                         : 0.0;
}

eng::PreferenceStore* App::store() const { return state_->store.get(); }

bool App::Start() {
    eng::log::SetLevel(options_.logLevel);
    State& s = *state_;
    // Headless, nothing shows the scene: work that only shows is skipped (eng::Scene::presented).
    const bool windowed = !options_.headless || options_.screenshot.has_value();
    if (!windowed) return Prepare(false);

    // A window: the game is prepared on a worker while this thread opens the window, whose GL
    // driver takes the longer to load; the scene is attached to the window, and the window shown,
    // once both are done. The scene is built for the window's size: Screen holds it from here on
    // (the window tells Screen its own size only from its first frame on, so nothing here writes
    // what the worker reads).
    eng::Screen::SetSize(options_.windowWidth, options_.windowHeight);
    std::future<bool> prepared = std::async(kOnWorker, [this] { return Prepare(true); });
    DisplayOptions display;
    display.capture = options_.screenshot.has_value();
    display.width = options_.windowWidth;
    display.height = options_.windowHeight;
    display.renderScale = options_.renderScale;
    std::string error;
    std::unique_ptr<Display> opened = Display::Open(display, &error);
    // What the preparation refused comes first (the content, the data folder, the event log, the
    // script: all of them were checked before a window was asked for); its window was never shown.
    if (!prepared.get()) return false;
    s.display = std::move(opened);
    if (!s.display || !s.display->Attach(*s.scene, &error)) {
        std::cerr << "plinkora: " << error << "\n";
        exitCode_ = 1;
        return false;
    }
    s.display->Show();
    if (options_.frameStats && !options_.screenshot) s.frameStats = std::make_unique<FrameStats>();
    return true;
}

bool App::Prepare(bool presented) {
    State& s = *state_;

    // The authored tables are checked before anything is written: refused content leaves no data
    // folder, no saved state and no log behind.
    const std::string contentDir = options_.contentDir.value_or(content::DefaultContentDir());
    if (!options_.demo) {
        try {
            content::LoadedProgressionContent(contentDir);
            content::LoadedServiceSettings(contentDir);
        } catch (const content::ContentError& e) {
            std::cerr << "plinkora: the content in " << contentDir << " is refused: " << e.what() << "\n";
            exitCode_ = kExitContentRefused;
            return false;
        }
    }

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

    if (options_.events) {
        std::string error;
        s.events = EventLog::Open(*options_.events, &error);
        if (!s.events) {
            std::cerr << "plinkora: " << error << "\n";
            exitCode_ = 1;
            return false;
        }
    }
    ParsedScript script;
    if (options_.script) {
        script = LoadScript(*options_.script);
        if (!script.error.empty()) {
            std::cerr << "plinkora: " << script.error << "\n";
            exitCode_ = 2;
            return false;
        }
    }

    if (options_.frameTrace && !options_.headless && !options_.screenshot) {
        s.frameTrace = std::make_unique<std::ofstream>(*options_.frameTrace, std::ios::trunc);
        if (!*s.frameTrace) {
            std::cerr << "plinkora: cannot write the frame trace to '" << *options_.frameTrace << "'\n";
            exitCode_ = 1;
            return false;
        }
        eng::trace::Enable(true);  // the start-up's notes come with the first frame
    }

    // The game's sounds are synthesised on a worker of their own while the saved state and the
    // services open: a pure function of the content, which the scene's build then waits for.
    std::future<void> sounds;
    if (!options_.demo) sounds = std::async(kOnWorker, [] { content::GameSoundSet(); });

    const std::filesystem::path dataDir(options_.dataDir);
    // The writes of each frame are committed together at its end, without waiting for the disk (a
    // commit survives the process being killed); the disk is synced when nobody watches the frames:
    // the window leaving the foreground, and the end of the run.
    s.store = eng::SqlitePreferenceStore::Open(dataDir / eng::SqlitePreferenceStore::kFileName,
                                               eng::SqlitePreferenceStore::Sync::Normal);
    s.store->HoldWrites(true);
    game::SavedState::Bind(s.store.get());
    s.analytics = std::make_unique<eng::JsonLinesAnalyticsService>((dataDir / "analytics.jsonl").string());
    s.serviceStore = eng::SqliteServiceStore::Open(dataDir / eng::SqliteServiceStore::kFileName);
    s.leaderboard = std::make_unique<eng::LocalLeaderboardService>(*s.serviceStore, [] {
        return static_cast<std::int64_t>(std::time(nullptr));
    });
    if (options_.headless)
        s.links = std::make_unique<eng::RecordingLinkOpener>(true);  // a headless run opens nothing
    else
        s.links = std::make_unique<eng::SystemLinkOpener>();
    if (options_.headless && !options_.screenshot) s.headlessDialogs = std::make_unique<eng::RecordingDeviceDialogs>();

    // Sound and rumble only for a player at a window; headless runs and screenshots hear the same
    // sounds and feel the same requests on devices that only keep time and record.
    // A player's sound output opens once the first frame is shown (App::Frame): asking the sound
    // server can take a tenth of a second, which the first frame should not wait for.
    const bool player = !options_.headless && !options_.screenshot;
    s.audio = eng::AudioDevice::CreateHeadless();
    s.soundOutputPending = player;
    if (player) {
        auto haptic = std::make_unique<eng::HapticVibration>(false);  // opened after the first frame
        s.haptic = haptic.get();
        s.vibration = std::move(haptic);
    } else {
        s.vibration = std::make_unique<eng::NullVibration>();
    }

    eng::Time::Reset();
    eng::Input::Reset();  // a new run (several can run in one process: the scenario tests)
    s.scene = std::make_unique<eng::Scene>();
    s.scene->System<eng::InputSystem>();
    s.scene->SetPresented(presented);

    if (options_.demo) {
        BuildDemoScene(*s.scene);
    } else {
        // Everything that watches the game subscribes before the scene's first frame.
        s.recorder = std::make_unique<RunRecorder>(s.events.get());
        s.recorder->WatchServices(*s.store, *s.analytics, *s.leaderboard);
        s.recorder->WatchDevices(*s.audio, *s.vibration);
        content::GameSceneOptions game;
        game.services.analytics = s.analytics.get();
        game.services.contentDir = contentDir;
        game.services.audio = s.audio.get();
        game.services.vibration = s.vibration.get();
        game.services.leaderboard = s.leaderboard.get();
        game.services.links = s.links.get();
        game.services.dialogs = s.headlessDialogs.get();
        // Scripted and bot runs are not asked for consent: the dialog would take their presses.
        if (!options_.script && !options_.bot) game.services.serviceStore = s.serviceStore.get();
        game.services.adsFill = true;
        game.services.adSeed = seed ^ 0xad5eed5ULL;
        sounds.wait();
        try {
            s.game = content::BuildGameScene(*s.scene, game);
        } catch (const std::exception& e) {  // the scene check: a name or reference missing
            std::cerr << "plinkora: " << e.what() << "\n";
            exitCode_ = 1;
            return false;
        }
        s.recorder->WatchScene();
    }
    // The textures the first frame shows are painted, and their mip chains worked out, here (on the
    // worker while the window opens) rather than in the first frame.
    if (presented) s.scene->PrepareDraw();

    s.input = std::make_unique<InputPlayer>(&RunRecorder::LocateCommandButton);
    s.input->AddAll(script.actions);
    if (options_.bot) s.bot = std::make_unique<Bot>(*options_.bot, seed, *s.input, &RunRecorder::LocateCommandButton);

    if (options_.screenshot)
        s.screenshotFrame = std::llround(options_.screenshotAt / static_cast<double>(eng::Time::kFixedStep));
    double seconds = options_.seconds.value_or(0.0);
    if (!options_.seconds && options_.headless && !options_.levels) seconds = kDefaultHeadlessSeconds;
    if (seconds > 0.0) s.frameLimit = static_cast<long long>(seconds / static_cast<double>(eng::Time::kFixedStep) + 0.5);
    s.store->CommitHeld();  // the first launch's keys, in one transaction
    return true;
}

bool App::RunOver() const {
    const State& s = *state_;
    if (s.frameLimit >= 0 && s.scene->frameCount() >= s.frameLimit) return true;
    return options_.levels && s.recorder && s.recorder->levelsPlayedOut() >= *options_.levels;
}

void App::RunStep(bool draw) {
    State& s = *state_;
    const double now = eng::Time::time();
    if (s.bot) s.bot->Frame(now);
    s.input->Feed(now);
    if (draw) s.scene->Frame();
    else s.scene->Step();
    s.store->CommitHeld();  // the writes of this frame, in one transaction
    if (s.leaderboard) s.leaderboard->Pump();
    if (s.recorder) s.recorder->AfterFrame();
}

bool App::Frame() {
    State& s = *state_;
    eng::Scene& scene = *s.scene;
    if (RunOver()) return false;
    Display* display = s.display.get();
    if (!display) {  // headless: one step per call, as fast as the caller calls
        RunStep(true);
        return true;
    }
    const double frameStart = WallSeconds();
    if (!display->PollEvents()) return false;
    if (display->window().inBackground() != s.inBackground) {
        // The player looks elsewhere: the game's sound holds until the window is back in front.
        s.inBackground = !s.inBackground;
        if (game::Audio_Manager* audio = game::Audio_Manager::instance)
            s.inBackground ? audio->Mute_GlobalAudio() : audio->Resume_GlobalAudio();
        // Nobody watches the frames now: the moment to sync the saved state to the disk.
        if (s.inBackground) s.store->Flush();
    }

    if (s.screenshotFrame >= 0) {
        // The steps up to the picture run as fast as they can; only the frame saved is drawn.
        RunStep(false);
        if (scene.frameCount() <= s.screenshotFrame) return true;
        scene.Draw(1.0f);
        std::string error;
        if (!display->Capture(*options_.screenshot, &error)) {
            std::cerr << "plinkora: " << error << "\n";
            exitCode_ = 1;
        } else {
            spdlog::info("screenshot at {:.2f} s written to {}",
                         gameSeconds() - static_cast<double>(eng::Time::kFixedStep), *options_.screenshot);
        }
        return false;
    }

    // Game time keeps to the wall clock: as many fixed steps as the time since the last frame holds
    // (a few at most), then one drawn frame, its poses blended between the last two steps.
    const int steps = s.clock.Advance(frameStart);
    auto& render = scene.System<eng::RenderSystem>();
    int ran = 0;
    while (ran < steps && !(ran > 0 && RunOver())) {
        if (ran == steps - 1) render.RememberPoses();
        RunStep(false);
        ++ran;
    }
    const double stepped = WallSeconds();
    scene.Draw(s.clock.blend());
    const double drawn = WallSeconds();
    display->Present();
    const double presented = WallSeconds();
    const double held = display->presentWait();
    const double work = presented - frameStart - held;
    display->FrameWork(work);
    if (s.frameStats) s.frameStats->FrameDrawn(presented, work, ran);
    if (s.frameTrace) {
        const auto ms = [](double seconds) { return std::round(seconds * 1e5) / 100.0; };
        TracedFrame f;
        f.frame = s.framesDrawn;
        f.gameSeconds = gameSeconds();
        f.startMs = ms(frameStart);
        f.steps = ran;
        f.stepMs = ms(stepped - frameStart);
        f.drawMs = ms(drawn - stepped);
        f.presentMs = ms(presented - drawn - held);
        f.holdMs = ms(held);
        f.workMs = ms(work);
        const eng::FrameStats& drew = render.lastFrame();
        f.draws = drew.drawCalls;
        f.instances = drew.instances;
        f.triangles = drew.triangles;
        f.notes = eng::trace::TakeNotes();
        *s.frameTrace << f.ToJson() << '\n';
    }
    ++s.framesDrawn;
    if (s.soundOutputPending) {
        // Opened on a worker (SDL's audio needs no particular thread), handed over here once ready
        // (in the browser: opened here, on the next frame): the frames after the first do not wait
        // for the sound server either.
        s.soundOutputPending = false;
        if (s.haptic) s.haptic->Open();
        const int channels = s.audio->channelCount();
        s.soundOutput = std::async(kOnWorker, [channels] { return eng::AudioDevice::OpenSystemBackendOnWorker(channels); });
    } else if (s.soundOutput.valid() &&
               s.soundOutput.wait_for(std::chrono::seconds(0)) != std::future_status::timeout) {
        s.audio->SetBackend(s.soundOutput.get());
    }
    return true;
}

double App::SecondsToNextFrame() {
    return state_->display ? state_->display->SecondsToNextFrame() : 0.0;
}

int App::Finish() {
    State& s = *state_;
    if (s.soundOutput.valid()) s.soundOutput.get();  // a run that ended while it opened: closed with it
    if (s.store) s.store->Flush();
    if (s.input)
        for (const std::string& missed : s.input->missedButtons())
            spdlog::warn("script: no pressable button for '{}'", missed);
    if (s.recorder) {
        s.recorder->EndRun();
        for (const std::string& line : s.recorder->SummaryLines()) std::cout << line << "\n";
    }
    spdlog::info("ran {:.2f} s of game time", gameSeconds());
    if (s.events && !s.events->Close()) {
        std::cerr << "plinkora: " << s.events->error() << "\n";
        if (exitCode_ == 0) exitCode_ = 1;
    }
    if (s.frameTrace) {
        eng::trace::Enable(false);
        s.frameTrace->flush();
        if (!*s.frameTrace) {
            std::cerr << "plinkora: cannot write the frame trace to '" << *options_.frameTrace << "'\n";
            if (exitCode_ == 0) exitCode_ = 1;
        }
        s.frameTrace.reset();
    }
    if (s.frameStats) {
        const std::string figures = s.frameStats->Figures().ToJson();
        std::cout << "frame stats: " << figures << "\n";
        std::ofstream out(*options_.frameStats);
        out << figures << "\n";
        if (!out) {
            std::cerr << "plinkora: cannot write the frame stats to '" << *options_.frameStats << "'\n";
            if (exitCode_ == 0) exitCode_ = 1;
        }
    }
    s.recorder.reset();
    s.scene.reset();
    game::SavedState::Bind(nullptr);
    return exitCode_;
}

int Run(const Options& options) {
    App app(options);
    if (!app.Start()) return app.exitCode();
    while (app.Frame()) Display::Wait(app.SecondsToNextFrame());
    return app.Finish();
}

}  // namespace app
