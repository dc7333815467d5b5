/*
 * Owns the backend and one channel per backend voice, and drives both from Advance. Channels hold
 * plain pointers to the device and the backend, so a swap of backends must repoint each of them
 * before the old one is destroyed. Opening the system output ends with a backend in every case,
 * the null one being the last resort.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL2/SDL.h>

#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/Log.h"

namespace eng {

AudioDevice::AudioDevice(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
    if (!backend_) backend_ = std::make_unique<NullAudioBackend>(kDefaultChannels);
    const int n = backend_->channelCount();
    channels_.reserve(static_cast<std::size_t>(n));
    // AudioChannel's constructor is private and open to this class as a friend, but not to
    // make_unique, hence the plain new.
    for (int i = 0; i < n; ++i) channels_.push_back(std::unique_ptr<AudioChannel>(new AudioChannel(*this, *backend_, i)));
}

AudioDevice::~AudioDevice() = default;

std::unique_ptr<AudioDevice> AudioDevice::CreateHeadless(int channels) {
    return std::make_unique<AudioDevice>(std::make_unique<NullAudioBackend>(channels));
}

std::unique_ptr<AudioDevice> AudioDevice::OpenSystem(int channels) {
    return std::make_unique<AudioDevice>(OpenSystemBackend(channels));
}

std::unique_ptr<AudioBackend> AudioDevice::OpenSystemBackend(int channels) {
    std::string reason;
    std::unique_ptr<AudioBackend> backend = SdlAudioBackend::Open(channels, reason);
    // No backend means that the dummy driver failed as well; a backend with a reason runs on the
    // dummy driver; an empty reason means the first attempt worked.
    if (!backend) {
        spdlog::warn("Audio: no sound output ({}); the game runs without sound", reason);
        backend = std::make_unique<NullAudioBackend>(channels);
    } else if (!reason.empty()) {
        spdlog::warn("Audio: no sound device ({}); the game runs silent on SDL's dummy driver", reason);
    } else {
        spdlog::info("Audio: sound output on {}", backend->name());
    }
    return backend;
}

std::unique_ptr<AudioBackend> AudioDevice::OpenSystemBackendOnWorker(int channels) {
    std::unique_ptr<AudioBackend> backend = OpenSystemBackend(channels);
    // Comes last, because a later SDL call could set up the thread's state again.
    SDL_TLSCleanup();
    return backend;
}

void AudioDevice::SetBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend || backend->channelCount() != channelCount()) return;
    for (auto& c : channels_) {
        // Silences the old voice but leaves the channel's own state and countdown alone: a sound
        // with 2 s left stays busy for those 2 s.
        backend_->Halt(c->index_);
        c->backend_ = backend.get();
    }
    backend->SetPaused(paused_);
    backend_ = std::move(backend);
}

std::vector<AudioChannel*> AudioDevice::channels() {
    std::vector<AudioChannel*> out;
    out.reserve(channels_.size());
    for (auto& c : channels_) out.push_back(c.get());
    return out;
}

void AudioDevice::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    backend_->SetPaused(paused);
}

void AudioDevice::StopAll() {
    for (auto& c : channels_) c->Stop();
}

void AudioDevice::Advance(float seconds) {
    const double dt = static_cast<double>(seconds);
    // The backend first, so that a voice that ends within this frame frees its channel in it.
    backend_->Advance(dt);
    if (paused_) return;
    for (auto& c : channels_) c->Update(dt);
}

AudioChannel* PlayOnFirstFree(const std::vector<AudioChannel*>& channels, const AudioClipPtr& clip, float volume) {
    if (!clip) return nullptr;
    for (AudioChannel* c : channels) {
        if (c == nullptr || c->isPlaying()) continue;
        // Volume and clip are set before Play, which passes both to the backend.
        c->SetVolume(volume);
        c->SetClip(clip);
        c->Play();
        return c;
    }
    return nullptr;
}

}  // namespace eng
