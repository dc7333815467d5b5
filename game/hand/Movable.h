#pragma once
// Movable: a prop that bobs up and down. Each time it is enabled it moves its local y to `height`
// and back, forever (eased in and out, `speed` seconds each way), from wherever it stands. Once it
// has left the view of every camera it stops (without finishing the move) and deactivates itself.
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"

namespace game {

class Movable : public eng::Component {
public:
    // Authored.
    float height = 0.1f;  // the local height it moves to
    float speed = 1.0f;   // seconds of one move (a duration, not a speed)

    eng::Handle<eng::Transform> target;  // its own transform

    void OnEnable() override;
    void OnDisable() override;
    void OnBecameInvisible() override;
};

}  // namespace game
