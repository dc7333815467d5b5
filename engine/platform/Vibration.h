#pragma once
// Vibration: the device's rumble, for short feedback on hits and switches.
//
// Contract:
// - Vibrate(strength, seconds) clamps strength to 0..1 and seconds to 0..kMaxSeconds; a request
//   with nothing left to do (strength or time 0) is ignored. It never blocks and never fails
//   loudly: without a device that can rumble it does nothing.
// - HapticVibration uses SDL's haptic rumble on the first device that offers it (a game pad, a
//   phone's vibrator); NullVibration vibrates nothing and keeps every request, for headless runs
//   and tests.
// - OnVibrate(strength, seconds) is raised for every request that is not dropped, with the clamped
//   values, before the device is asked: the same with a rumble device, without one, and headless.
#include <SDL2/SDL_haptic.h>

#include <vector>

#include "engine/core/Event.h"

namespace eng {

class Vibration {
public:
    static constexpr float kMaxSeconds = 5.0f;
    // A phone's ordinary buzz.
    static constexpr float kDefaultSeconds = 0.4f;

    virtual ~Vibration() = default;

    void Vibrate(float strength = 1.0f, float seconds = kDefaultSeconds);
    // True when requests reach something that vibrates.
    virtual bool available() const = 0;

    Event<float, float> OnVibrate;

protected:
    // Receives clamped values, strength and seconds both above 0.
    virtual void DoVibrate(float strength, float seconds) = 0;
};

class HapticVibration final : public Vibration {
public:
    // Opens the rumble device at once, or (openNow false) only at Open(): finding it (SDL scans the
    // input devices) takes about ten milliseconds that a start-up may rather spend after its first
    // frame. Until then requests reach nothing.
    explicit HapticVibration(bool openNow = true);
    // Opens the device if not yet done (once: later calls do nothing).
    void Open();
    ~HapticVibration() override;
    HapticVibration(const HapticVibration&) = delete;
    HapticVibration& operator=(const HapticVibration&) = delete;

    bool available() const override { return haptic_ != nullptr; }

protected:
    void DoVibrate(float strength, float seconds) override;

private:
    SDL_Haptic* haptic_ = nullptr;
    bool opened_ = false;
    bool subsystem_ = false;
    bool warned_ = false;
};

class NullVibration final : public Vibration {
public:
    struct Request {
        float strength = 0.0f;
        float seconds = 0.0f;
    };

    bool available() const override { return false; }
    // Every request since creation or the last Clear, clamped, in order.
    const std::vector<Request>& requests() const { return requests_; }
    void Clear() { requests_.clear(); }

protected:
    void DoVibrate(float strength, float seconds) override { requests_.push_back({strength, seconds}); }

private:
    std::vector<Request> requests_;
};

}  // namespace eng
