#pragma once
// Frame timing. The simulation runs a fixed step of 1/60 s whatever the display does: game time is
// frames / 60. Read these anywhere; only the scene's frame loop advances them.
namespace eng {

class Time {
public:
    static constexpr float kFixedStep = 1.0f / 60.0f;

    // Seconds of game time covered by the current frame (always the fixed step).
    static float deltaTime() { return kFixedStep; }
    // Game time since the engine started, in seconds.
    static double time() { return static_cast<double>(frame_) * static_cast<double>(kFixedStep); }
    // Game time since the current scene was loaded, in seconds.
    static float timeSinceLevelLoad() {
        return static_cast<float>(static_cast<double>(frame_ - levelLoadFrame_) * static_cast<double>(kFixedStep));
    }
    // Frames run since the engine started.
    static long long frameCount() { return frame_; }

    // The frame rate the game asks the display for (the windowed loop paces itself to it).
    static int targetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // Driven by the scene.
    static void AdvanceFrame() { ++frame_; }
    static void MarkLevelLoaded() { levelLoadFrame_ = frame_; }
    static void Reset() {
        frame_ = 0;
        levelLoadFrame_ = 0;
        targetFrameRate_ = 60;
    }

private:
    static inline long long frame_ = 0;
    static inline long long levelLoadFrame_ = 0;
    static inline int targetFrameRate_ = 60;
};

}  // namespace eng
