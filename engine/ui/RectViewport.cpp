/*
 * Turns the target element's screen bounds into a camera rect given as fractions of the screen.
 */
#include "engine/ui/RectViewport.h"

#include <algorithm>

#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void RectViewport::Fit() {
    Camera* camera = GetComponent<Camera>();
    const RectTransform* rect = target.get();
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    if (!camera || !rect || w <= 0.0f || h <= 0.0f) return;
    const Rect b = rect->ScreenBounds();
    const Vec2 min{std::clamp(b.min.x, 0.0f, w), std::clamp(b.min.y, 0.0f, h)};
    const Vec2 max{std::clamp(b.max.x, 0.0f, w), std::clamp(b.max.y, 0.0f, h)};
    // Less than one pixel left after clipping keeps the previous rect, which avoids an empty
    // viewport.
    if (max.x - min.x < 1.0f || max.y - min.y < 1.0f) return;
    // On a screen 1000 wide, an element from 250 to 750 gives x 0.25 and width 0.5.
    camera->SetRect({min.x / w, min.y / h, (max.x - min.x) / w, (max.y - min.y) / h});
}

}  // namespace eng
