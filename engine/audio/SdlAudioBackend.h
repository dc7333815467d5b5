#pragma once
// The sound-card backend on SDL2_mixer: engine channel i is Mix channel i.
//
// Traps this class keeps away from the game:
// - SDL_mixer mixes on its own audio thread. Nothing here registers a callback on that thread:
//   whether a voice has ended is polled with Mix_Playing from the frame loop.
// - Starting a Mix channel while the others are paused would make it sound through the pause, so a
//   start during the pause is held and issued when the pause ends.
// - SDL_mixer is process-wide: one backend can be open at a time.
#include <SDL2/SDL_mixer.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace eng {

class SdlAudioBackend final : public AudioBackend {
public:
    // Opens the system's sound output with `channels` Mix channels. When that fails (typically: no
    // sound card, so the default ALSA driver cannot open a device), retries on SDL's "dummy" driver,
    // which consumes sound in real time and plays nothing; `fallbackReason` then says why the real
    // output failed. Returns null, with the reason, when even the dummy driver cannot be opened or
    // another SdlAudioBackend is open. Logs nothing: the caller decides what the player is told.
    static std::unique_ptr<SdlAudioBackend> Open(int channels, std::string& fallbackReason);

    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    std::string name() const override { return "sdl:" + driver_; }
    bool audible() const override { return driver_ != "dummy" && driver_ != "disk"; }
    int channelCount() const override { return static_cast<int>(channels_.size()); }

    void Start(int channel, const AudioClipPtr& clip, float volume) override;
    void Halt(int channel) override;
    void SetVolume(int channel, float volume) override;
    bool IsSounding(int channel) const override;
    void SetPaused(bool paused) override;
    // Forgets voices that have ended and frees converted clips no channel can still reach.
    void Advance(double seconds) override;

    // Converted clips currently kept (for tests of the cache's upkeep).
    std::size_t convertedClipCount() const { return converted_.size(); }

private:
    SdlAudioBackend(int channels, std::string driver, int frequency, Uint16 format, int outChannels);

    // A clip in the output format. Mix_QuickLoad_RAW does not copy: `bytes` must outlive `chunk`.
    struct Converted {
        std::weak_ptr<const AudioClip> clip;
        std::vector<Uint8> bytes;
        Mix_Chunk* chunk = nullptr;
    };
    struct Channel {
        std::uint64_t clipId = 0;  // the converted clip last handed to Mix on this channel; 0: none
        AudioClipPtr held;         // a start waiting for the pause to end
        float volume = 0.0f;
    };

    Mix_Chunk* ChunkFor(const AudioClipPtr& clip);
    void Issue(int channel, const AudioClipPtr& clip, float volume);

    std::vector<Channel> channels_;
    std::unordered_map<std::uint64_t, Converted> converted_;
    std::string driver_;
    int frequency_ = 0;
    Uint16 format_ = 0;
    int outChannels_ = 0;
    bool paused_ = false;
    bool warnedPlayFailure_ = false;
};

}  // namespace eng
