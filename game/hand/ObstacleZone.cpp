/*
 * Moves the obstacle's collider object between two named physics layers, resolved in the scene's
 * physics world on each call.
 */
#include "game/hand/ObstacleZone.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/contract/SceneNames.h"

namespace game {

void ObstacleZone::Activate(bool b) {
    eng::Transform* t = collTrans.get();
    if (!t) return;
    const int layer = scene().System<eng::PhysicsWorld>().layers().NameToLayer(b ? names::layer::kActive : names::layer::kTransparentFX);
    // A negative index stands for an unknown name and must not reach SetLayer.
    if (layer >= 0) t->gameObject().SetLayer(layer);
}

}  // namespace game
