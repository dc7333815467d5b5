#pragma once
// AudioBackend: what turns the channels' requests into sound (or into nothing, headless).
//
// The AudioDevice and its channels hold all the game-facing logic (delays, pause, busy state); a
// backend only starts, stops and re-levels voices and reports whether a voice still sounds. Every
// call comes from the frame loop's thread.
//
// Contract for implementations:
// - Channels are numbered 0 .. channelCount() - 1; each is one voice. `Start` replaces whatever the
//   channel played and begins `clip` from its first sample at `volume` (0..1, already including the
//   channel's mute).
// - While paused, nothing advances: voices keep their place, and a voice started during the pause
//   holds at its first sample until the pause ends. `IsSounding` stays true for held voices.
// - `IsSounding(c)` is true from `Start` until the clip has played to its end or `Halt(c)`.
// - `Advance(seconds)` is called once per frame with the frame's game time, pause or not.
#include <string>

#include "engine/audio/AudioClip.h"

namespace eng {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // "null", or "sdl:" followed by SDL's driver name ("sdl:pulseaudio", "sdl:dummy").
    virtual std::string name() const = 0;
    // False when nothing can be heard: the null backend, or SDL's dummy driver.
    virtual bool audible() const = 0;
    virtual int channelCount() const = 0;

    virtual void Start(int channel, const AudioClipPtr& clip, float volume) = 0;
    virtual void Halt(int channel) = 0;
    virtual void SetVolume(int channel, float volume) = 0;
    virtual bool IsSounding(int channel) const = 0;
    virtual void SetPaused(bool paused) = 0;
    virtual void Advance(double seconds) = 0;
};

}  // namespace eng
