#include "engine/audio/NullAudioBackend.h"

#include <algorithm>

namespace eng {

namespace {
// Frame times are sums of float steps; a voice within a microsecond of its end has ended, so a clip
// of exactly N frames is busy for N frames and not N + 1.
constexpr double kEndTolerance = 1e-6;
}  // namespace

NullAudioBackend::NullAudioBackend(int channels) : voices_(static_cast<std::size_t>(std::max(0, channels))) {}

void NullAudioBackend::Start(int channel, const AudioClipPtr& clip, float volume) {
    Voice& v = voices_.at(static_cast<std::size_t>(channel));
    v.clip = clip;
    v.volume = volume;
    v.remaining = clip ? static_cast<double>(clip->frameCount()) / static_cast<double>(clip->sampleRate()) : 0.0;
    ++startCount_;
}

void NullAudioBackend::Halt(int channel) {
    Voice& v = voices_.at(static_cast<std::size_t>(channel));
    v.clip.reset();
    v.remaining = 0.0;
}

void NullAudioBackend::SetVolume(int channel, float volume) { voices_.at(static_cast<std::size_t>(channel)).volume = volume; }

bool NullAudioBackend::IsSounding(int channel) const {
    const Voice& v = voices_.at(static_cast<std::size_t>(channel));
    return v.clip != nullptr;
}

void NullAudioBackend::Advance(double seconds) {
    if (paused_ || !(seconds > 0.0)) return;
    for (Voice& v : voices_) {
        if (!v.clip) continue;
        v.remaining -= seconds;
        if (v.remaining <= kEndTolerance) {
            v.clip.reset();
            v.remaining = 0.0;
        }
    }
}

}  // namespace eng
