#pragma once
// AudioChannel: one voice of the AudioDevice. It holds a clip, a volume and a mute flag, and plays
// the clip at once or after a delay.
//
// Contract:
// - Busy: `isPlaying()` is true from Play() until the clip has played to its end, and from
//   PlayDelayed() on, through the wait, until the delayed sound has ended. A channel waiting to
//   start counts as busy, so nothing else takes it in the meantime. Stop() makes it free at once.
// - Time: the end of a sound and the delay of PlayDelayed are seen by the device's frame-driven
//   Advance, in game time; a channel never changes state on its own between two frames. During the
//   device's pause, delays do not count down and sounds keep their place. A sound ends when its
//   clip's length of game time has passed, whatever the backend's own clock says, so the channels
//   are busy and free on the same frames with a sound card, with none and headless (a windowed
//   frame that runs late leaves the channel busy a little after the voice has ended).
// - Mute silences the channel and changes nothing else: a muted channel plays, is busy and frees
//   itself exactly as an audible one, so code that picks channels behaves the same with sound off.
// - Play() and PlayDelayed() begin the clip from its start, ending whatever the channel played or
//   was waiting to play. With no clip they do nothing and the channel stays free.
// - Setting a different clip stops the channel (setting the same clip again changes nothing).
// - Channels belong to their AudioDevice: references to them are valid while the device lives.
#include "engine/audio/AudioClip.h"

namespace eng {

class AudioBackend;
class AudioDevice;

class AudioChannel {
public:
    AudioChannel(const AudioChannel&) = delete;
    AudioChannel& operator=(const AudioChannel&) = delete;

    int index() const { return index_; }

    void SetClip(AudioClipPtr clip);
    const AudioClipPtr& clip() const { return clip_; }

    // 0..1; values outside are clamped, NaN reads as 0. Applies at once, also to a sound playing.
    void SetVolume(float volume);
    float volume() const { return volume_; }

    void SetMute(bool mute);
    bool mute() const { return mute_; }

    void Play();
    // Plays after `seconds` of game time; 0 or less plays at once.
    void PlayDelayed(float seconds);
    void Stop();

    bool isPlaying() const { return state_ != State::Idle; }
    // A delayed play is waiting to start (isPlaying() is true as well).
    bool isWaiting() const { return state_ == State::Waiting; }

private:
    friend class AudioDevice;
    enum class State { Idle, Waiting, Playing };

    AudioChannel(AudioDevice& device, AudioBackend& backend, int index)
        : device_(&device), backend_(&backend), index_(index) {}
    void Begin();
    // One frame of unpaused game time.
    void Update(double seconds);
    float audibleVolume() const { return mute_ ? 0.0f : volume_; }

    AudioDevice* device_;
    AudioBackend* backend_;
    int index_;
    AudioClipPtr clip_;
    float volume_ = 1.0f;
    bool mute_ = false;
    State state_ = State::Idle;
    double delay_ = 0.0;
    double remaining_ = 0.0;  // game time left of the sound playing
};

}  // namespace eng
