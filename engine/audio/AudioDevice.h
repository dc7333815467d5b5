#pragma once
// AudioDevice: the game's sound output, a fixed set of channels over one backend.
//
// Contract:
// - Frame-driven: the frame loop calls Advance(frame time) once per frame; that is the only place
//   where sounds end and delayed plays start. Nothing here reads the wall clock, starts a thread or
//   registers a callback on the mixer's thread.
// - SetPaused(true) is the global pause: every sound holds where it is, delays stop counting, and a
//   sound started during the pause waits at its start; SetPaused(false) carries on from there.
//   Channels stay busy through the pause. Play, Stop, volume and mute keep working while paused.
// - OnSoundStart(channel) is raised each time a channel begins its clip: at Play(), or when a
//   delayed play's wait ends inside Advance(). A sound started during the pause is reported when it
//   is started, not when the pause ends. It is raised for muted channels too (they play silently),
//   and it is the same with every backend, so a headless run reports what a windowed run plays.
//   Listeners may read the channel but must not play or stop channels from the callback.
// - The device outlives everything holding its channels (it is made by the program's start-up,
//   before the scene, and dropped after it).
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioChannel.h"
#include "engine/core/Event.h"

namespace eng {

class AudioDevice {
public:
    static constexpr int kDefaultChannels = 8;

    explicit AudioDevice(std::unique_ptr<AudioBackend> backend);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // No device at all: sounds last their clip's length in game time and nothing is heard.
    static std::unique_ptr<AudioDevice> CreateHeadless(int channels = kDefaultChannels);
    // The system's sound output through SDL2_mixer. Without a usable sound card it falls back to
    // SDL's dummy driver (and, should that fail too, to the headless backend), logging exactly one
    // warning; the game goes on silent either way. Never returns null.
    static std::unique_ptr<AudioDevice> OpenSystem(int channels = kDefaultChannels);
    // The backend OpenSystem opens, for SetBackend. Never null.
    static std::unique_ptr<AudioBackend> OpenSystemBackend(int channels = kDefaultChannels);
    // The same from a thread SDL did not start (a worker of the caller's): SDL keeps some state per
    // thread (its last error text) and frees it by itself only on its own threads, so this frees it
    // before returning. Never null.
    static std::unique_ptr<AudioBackend> OpenSystemBackendOnWorker(int channels = kDefaultChannels);

    // Hands the channels over to `backend` (one with as many channels; null or another count is
    // refused and changes nothing): a device can start silent and take the system's output later,
    // once the first frame is shown, since opening a sound server can take a tenth of a second.
    // Channels keep their state and game time; what they play at the moment goes on silently and
    // the next sounds are heard. The pause carries over.
    void SetBackend(std::unique_ptr<AudioBackend> backend);

    int channelCount() const { return static_cast<int>(channels_.size()); }
    AudioChannel& channel(int index) { return *channels_.at(static_cast<std::size_t>(index)); }
    const AudioChannel& channel(int index) const { return *channels_.at(static_cast<std::size_t>(index)); }
    // Every channel in order, for code that keeps its own list of them.
    std::vector<AudioChannel*> channels();

    void SetPaused(bool paused);
    bool paused() const { return paused_; }
    void StopAll();

    void Advance(float seconds);

    Event<const AudioChannel&> OnSoundStart;

    AudioBackend& backend() { return *backend_; }
    const AudioBackend& backend() const { return *backend_; }

private:
    std::unique_ptr<AudioBackend> backend_;
    std::vector<std::unique_ptr<AudioChannel>> channels_;
    bool paused_ = false;
};

// Takes the first channel of `channels`, in order, that is not playing: sets its volume and clip and
// plays it at once. When every channel is busy the sound is dropped, no channel is touched, and the
// result is null. Null entries are skipped; a null clip takes no channel.
AudioChannel* PlayOnFirstFree(const std::vector<AudioChannel*>& channels, const AudioClipPtr& clip, float volume);

}  // namespace eng
