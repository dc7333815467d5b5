/*
 * Copies the authored layer and order onto the object's renderer; without a renderer it does
 * nothing.
 */
#include "game/hand/Sorter.h"

#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"

namespace game {

void Sorter::Apply() {
    eng::Renderer* r = GetComponent<eng::Renderer>();
    if (!r) return;
    r->SetSortingLayerName(layerName);
    r->SetSortingOrder(order);
}

}  // namespace game
