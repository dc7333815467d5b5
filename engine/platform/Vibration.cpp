/*
 * Clamps each rumble request, tells listeners about it, then passes it to the backend that
 * overrides DoVibrate. The SDL backend searches for a device at most once per object; without one,
 * requests still raise OnVibrate and then end quietly in DoVibrate.
 */
#include "engine/platform/Vibration.h"

#include <SDL2/SDL.h>

#include <cmath>

#include "engine/core/Log.h"

namespace eng {

void Vibration::Vibrate(float strength, float seconds) {
    // NaN fails every comparison and is dropped with the zero requests.
    if (!(strength > 0.0f) || !(seconds > 0.0f)) return;
    strength = strength < 1.0f ? strength : 1.0f;
    seconds = seconds < kMaxSeconds ? seconds : kMaxSeconds;
    OnVibrate.Raise(strength, seconds);
    DoVibrate(strength, seconds);
}

HapticVibration::HapticVibration(bool openNow) {
    if (openNow) Open();
}

void HapticVibration::Open() {
    if (opened_) return;
    // Set before the attempt, so a failed search is not repeated by a later call either.
    opened_ = true;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
        spdlog::debug("Vibration: no haptic support: {}", SDL_GetError());
        return;
    }
    subsystem_ = true;
    const int count = SDL_NumHaptics();
    for (int i = 0; i < count && haptic_ == nullptr; ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (h == nullptr) continue;
        // A device that opens but cannot rumble is closed at once, which leaves haptic_ as the one
        // handle the destructor has to close.
        if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
            haptic_ = h;
            spdlog::info("Vibration: rumble on {}", SDL_HapticName(i) != nullptr ? SDL_HapticName(i) : "a haptic device");
        } else {
            SDL_HapticClose(h);
        }
    }
    if (haptic_ == nullptr) spdlog::debug("Vibration: no device that can rumble; vibration does nothing");
}

HapticVibration::~HapticVibration() {
    if (haptic_ != nullptr) {
        SDL_HapticRumbleStop(haptic_);
        SDL_HapticClose(haptic_);
    }
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void HapticVibration::DoVibrate(float strength, float seconds) {
    if (haptic_ == nullptr) return;
    // SDL takes whole milliseconds: 0.4 s becomes 400, and the clamp in Vibrate keeps this at 5000
    // or less.
    const auto ms = static_cast<Uint32>(std::lround(seconds * 1000.0f));
    if (SDL_HapticRumblePlay(haptic_, strength, ms) != 0 && !warned_) {
        warned_ = true;
        spdlog::warn("Vibration: the device refused to rumble: {}", SDL_GetError());
    }
}

}  // namespace eng
