#pragma once
// AudioClip: a short sound held as decoded samples, ready for any audio backend.
//
// Contract:
// - A clip is immutable once made and shared as `AudioClipPtr`; channels keep it alive while they
//   hold it, so a clip may be dropped by its loader while it still plays.
// - Samples are 32-bit floats in -1..1, interleaved when there is more than one channel (1 or 2),
//   at the clip's own sample rate; the backend converts to its output format.
// - `length()` is the playing time in seconds: frames / sample rate. The headless backend keeps a
//   channel busy for exactly this long in game time, so it must not depend on any device.
// - Loading decodes the file at once with SDL's WAV reader, which needs no open audio device: clips
//   can be loaded, measured and played headless the same as in the windowed game.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
public:
    // `samples` holds frames * channels values. A channel count other than 1 or 2, a sample rate
    // below 1 or a sample count that is not a whole number of frames is a programming error: the
    // clip is then made empty (length 0) and an error is logged.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

    // Reads a WAV file (any encoding SDL's WAV reader takes: 8/16/24/32-bit PCM, float, ADPCM).
    // Returns null and logs a warning when the file is missing or unreadable; never throws.
    static AudioClipPtr LoadWav(const std::string& path);
    // Writes the clip as a 16-bit PCM WAV file at its own rate and channel count (samples beyond
    // -1..1 are clamped). False, with the reason in `error`, when the file cannot be written.
    bool SaveWav(const std::string& path, std::string* error = nullptr) const;

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    std::size_t frameCount() const { return channels_ > 0 ? samples_.size() / static_cast<std::size_t>(channels_) : 0; }
    // Playing time in seconds.
    float length() const;
    const std::vector<float>& samples() const { return samples_; }

    // Largest absolute sample value; 0 for a silent clip.
    float Peak() const;
    // Root mean square of all samples.
    float Rms() const;
    // Mean of all samples: the DC offset, 0 for a well-balanced sound.
    float Mean() const;
    // Samples at full scale (magnitude 1 or more): what a 16-bit file would clip.
    std::size_t ClippedCount() const;

    // Unique for the life of the process, never reused: backends key their converted copies by it.
    std::uint64_t id() const { return id_; }

private:
    std::string name_;
    int sampleRate_ = 0;
    int channels_ = 0;
    std::vector<float> samples_;
    std::uint64_t id_ = 0;
};

}  // namespace eng
