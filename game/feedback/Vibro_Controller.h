#pragma once
// Vibro_Controller: the vibration setting ("Settings.vibro", on by default) and the vibration
// requests, turned into the device's rumble while vibration is on.
//
// A soft request (an item touched, many a second) has no effect: a rumble motor cannot tick that
// lightly. A medium request (an obstacle touched, vibration switched on) is a short, half-strength
// rumble, and a high one the device's ordinary full buzz. Without a device that can rumble every
// request does nothing; headless, the device is one that only records.
#include "engine/platform/Vibration.h"
#include "engine/scene/Component.h"

namespace game {

class Vibro_Controller : public eng::Component {
public:
    static constexpr float kMediumStrength = 0.5f;
    static constexpr float kMediumSeconds = 0.15f;

    static inline Vibro_Controller* instance = nullptr;

    bool vibrate = true;
    // authored: the program's vibration device (it outlives the scene); none vibrates nothing
    eng::Vibration* device = nullptr;

    void Awake() override;
    void OnDestroy() override;

    void Vibrate_Soft() {}
    void Vibrate_Medium();
    void Vibrate_High();
    void Vibrate_ON();
    void Vibrate_OFF();
    bool Is_Muted() const { return !vibrate; }
};

}  // namespace game
