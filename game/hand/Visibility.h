#pragma once
// Visibility: deactivates its parent object once its own object has left the view of every camera
// (a piece of track the hand has passed).
#include "engine/scene/Component.h"

namespace game {

class Visibility : public eng::Component {
public:
    void Awake() override;
    void OnBecameInvisible() override;
};

}  // namespace game
