/*
 * Computes a graphic's final vertex colour and decides whether an object is visible in the
 * interface.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace eng {

Color32 Graphic::drawColor() const {
    return Color32::From({color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a});
}

namespace ui {

bool IsShown(const GameObject& object) {
    if (!object.activeInHierarchy()) return false;
    bool underCanvas = false;
    // The walk includes the object itself; one disabled canvas at any level hides it, and having
    // no canvas at all also means not shown.
    for (const GameObject* g = &object; g; g = g->parent()) {
        if (const auto* c = g->GetComponent<Canvas>()) {
            if (!c->enabled()) return false;
            underCanvas = true;
        }
    }
    return underCanvas;
}

}  // namespace ui
}  // namespace eng
