#pragma once
// ObstacleZone: an obstacle on a shelf. Its collider (on `collTrans`, tagged "Obstacle") costs the
// hand a life when touched; from its first frame it sits on the layer "Active", which the hand meets
// (on "TransparentFX" it would be out of the hand's reach).
//
// Only `collTrans` is used while the game runs; the other fields describe the obstacle for the
// builders (its bones, a display colour and size, and how to settle it onto a shelf by a ray cast).
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Layers.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"

namespace game {

class ObstacleZone : public eng::Component {
public:
    // Authored.
    std::vector<eng::Handle<eng::Transform>> bones;
    eng::Handle<eng::Transform> collTrans;
    eng::Rgba colorGizmo{0.0f, 0.0f, 1.0f, 1.0f};
    eng::Vec3 size{0.2f, 0.2f, 0.2f};
    eng::LayerMask lmSnap = 0;
    eng::RaycastHit rHit_Snap;
    eng::Vec3 raycastOffset{0.0f, 0.1f, 0.1f};

    void Start() override { Activate(true); }

    // Puts the collider's object on the layer "Active" (true) or "TransparentFX" (false). A layer
    // the content has not named leaves the object where it is.
    void Activate(bool b);
};

}  // namespace game
