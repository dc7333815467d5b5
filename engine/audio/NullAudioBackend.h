#pragma once
// The headless backend: no device, no sound, but every voice lasts exactly its clip's length in game
// time. It never reads the wall clock: a voice ends only through Advance, so a headless run, run at
// any speed, sees the same busy channels frame by frame as the windowed game would.
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace eng {

class NullAudioBackend final : public AudioBackend {
public:
    // What one channel is doing, for tests and tools that want to see what would be heard.
    struct Voice {
        AudioClipPtr clip;        // null when idle
        float volume = 0.0f;      // as last set, mute included
        double remaining = 0.0;   // seconds of game time left to play
    };

    explicit NullAudioBackend(int channels);

    std::string name() const override { return "null"; }
    bool audible() const override { return false; }
    int channelCount() const override { return static_cast<int>(voices_.size()); }

    void Start(int channel, const AudioClipPtr& clip, float volume) override;
    void Halt(int channel) override;
    void SetVolume(int channel, float volume) override;
    bool IsSounding(int channel) const override;
    void SetPaused(bool paused) override { paused_ = paused; }
    void Advance(double seconds) override;

    const Voice& voice(int channel) const { return voices_.at(static_cast<std::size_t>(channel)); }
    // Number of Start calls since creation: how many sounds were begun.
    long long startCount() const { return startCount_; }

private:
    std::vector<Voice> voices_;
    bool paused_ = false;
    long long startCount_ = 0;
};

}  // namespace eng
