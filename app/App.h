#pragma once
// The game process: set-up from the options, then one frame per call of Frame().
//
// The loop itself lives outside: the native main() calls Frame() until it returns false, waiting
// SecondsToNextFrame() between calls; a web build hands Frame() to the browser's frame callback.
// Frame() never blocks or sleeps.
//
// Headless, each Frame() is one simulation step. In a window each Frame() is one drawn frame that
// runs as many fixed 1/60 s steps as the wall clock asks for since the previous one (up to a few;
// see eng::FixedStepClock), so game time keeps to real time when frames drop; the drawn poses are
// blended between the last two steps. The steps are the same either way: the same seed and input
// give the same run headless and in a window.
#include <memory>

#include "app/Options.h"

namespace eng {
class PreferenceStore;
}

namespace app {

// The process exit codes beside 0 (a run played out): 1 the game could not start or its output
// could not be written, 2 a bad option or script, 3 the authored content was refused.
inline constexpr int kExitContentRefused = 3;

class App {
public:
    explicit App(Options options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Prepares the data folder, the saved state, the random source and the scene, and opens the
    // window (beside the rest, on another thread; shown once the scene is attached to it). False
    // (with the reason logged) when the game cannot start; exitCode() tells the process exit code then.
    bool Start();
    // Runs one frame. False once the run is over (time bound reached, window closed).
    bool Frame();
    // After Frame(): how long the native loop should wait before the next frame (a window without
    // vsync paces itself to the game's frame rate; 0 headless).
    double SecondsToNextFrame();
    // Ends the run: summary, flushes. Returns the process exit code.
    int Finish();

    int exitCode() const { return exitCode_; }
    // The saved state, once Start() has opened it (null before).
    eng::PreferenceStore* store() const;
    double gameSeconds() const;

private:
    struct State;
    // Everything of Start() but the window: the checks, the saved state, the services and the
    // scene, built for a window when `presented`. On a worker while a window opens.
    bool Prepare(bool presented);
    bool RunOver() const;
    // One simulation step with its input (the bot's, the script's), then the recorder; `draw` also
    // draws (Scene::Frame), else the step alone (Scene::Step).
    void RunStep(bool draw);
    Options options_;
    std::unique_ptr<State> state_;
    int exitCode_ = 0;
};

// Start, the frame loop, Finish: the whole native run.
int Run(const Options& options);

}  // namespace app
