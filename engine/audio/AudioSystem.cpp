/*
 * Passes the frame's time and the pause to the attached device, and silences that device before
 * another replaces it.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/core/Time.h"

namespace eng {

void AudioSystem::Step() {
    if (device_) device_->Advance(Time::deltaTime());
}

void AudioSystem::Attach(AudioDevice* device) {
    if (device_ == device) return;
    if (device_) device_->StopAll();
    device_ = device;
}

void AudioSystem::SetPaused(bool paused) {
    if (device_) device_->SetPaused(paused);
}

}  // namespace eng
