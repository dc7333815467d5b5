/*
 * Runs each channel as a small state machine: Play and PlayDelayed lead to Playing or Waiting,
 * Stop returns to Idle, and the device's Update calls make the timed changes. The backend is only
 * told to start, stop and re-level voices; the end of a sound comes from remaining_, not from
 * asking the backend.
 */
#include "engine/audio/AudioChannel.h"

#include <cmath>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioDevice.h"

namespace eng {

namespace {
// Delays are sums of float frame steps: a wait within a microsecond of its end is over, so a delay
// of N frames starts on frame N and not N + 1.
constexpr double kDelayTolerance = 1e-6;
}  // namespace

void AudioChannel::SetClip(AudioClipPtr clip) {
    if (clip == clip_) return;
    Stop();
    clip_ = std::move(clip);
}

void AudioChannel::SetVolume(float volume) {
    volume_ = std::isnan(volume) ? 0.0f : (volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume));
    if (state_ == State::Playing) backend_->SetVolume(index_, audibleVolume());
}

void AudioChannel::SetMute(bool mute) {
    mute_ = mute;
    if (state_ == State::Playing) backend_->SetVolume(index_, audibleVolume());
}

void AudioChannel::Play() {
    if (!clip_) return;
    Begin();
}

void AudioChannel::PlayDelayed(float seconds) {
    if (!clip_) return;
    // Written as a negation so that NaN also plays at once.
    if (!(seconds > 0.0f)) {
        Begin();
        return;
    }
    if (state_ == State::Playing) backend_->Halt(index_);
    state_ = State::Waiting;
    delay_ = static_cast<double>(seconds);
}

void AudioChannel::Stop() {
    if (state_ == State::Playing) backend_->Halt(index_);
    state_ = State::Idle;
    delay_ = 0.0;
}

void AudioChannel::Begin() {
    backend_->Start(index_, clip_, audibleVolume());
    state_ = State::Playing;
    delay_ = 0.0;
    remaining_ = static_cast<double>(clip_->length());
    // Raised last, with state_ and remaining_ already set, so a listener sees the channel as
    // playing.
    device_->OnSoundStart.Raise(*this);
}

void AudioChannel::Update(double seconds) {
    switch (state_) {
        case State::Idle: break;
        case State::Playing:
            remaining_ -= seconds;
            if (remaining_ <= kDelayTolerance) state_ = State::Idle;
            break;
        case State::Waiting:
            // With 0.1 s frames a 0.3 s delay counts down to 0.2, 0.1 and about 0, and starts in
            // the third call.
            delay_ -= seconds;
            if (delay_ <= kDelayTolerance) Begin();
            break;
    }
}

}  // namespace eng
