#pragma once
// Visibility: deactivates its parent object once its own object has left the view of every camera
// behind the hand (a piece of track the hand has passed; one that the camera turned away from while
// it still lay ahead stays). It watches the cameras only while it is enabled.
#include "engine/scene/Component.h"

namespace game {

class Visibility : public eng::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void OnBecameInvisible() override;
};

}  // namespace game
