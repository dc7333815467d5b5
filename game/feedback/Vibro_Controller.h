#pragma once
// Vibro_Controller: the vibration setting ("Settings.vibro", on by default) and the vibration
// requests. Soft and medium requests have no effect on this platform; they are counted.
#include "engine/scene/Component.h"

namespace game {

class Vibro_Controller : public eng::Component {
public:
    static inline Vibro_Controller* instance = nullptr;

    bool vibrate = true;
    int softRequests = 0;
    int mediumRequests = 0;

    void Awake() override;
    void OnDestroy() override;

    void Vibrate_Soft() { ++softRequests; }
    void Vibrate_Medium() { ++mediumRequests; }
    void Vibrate_ON();
    void Vibrate_OFF();
    bool Is_Muted() const { return !vibrate; }
};

}  // namespace game
