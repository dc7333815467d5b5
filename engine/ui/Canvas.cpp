/*
 * Works out how large a canvas is on the current screen and keeps the canvas listed with the
 * scene's UiSystem while it is enabled. The scale is recomputed from the screen size on each call,
 * so a resize needs no notification.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiSystem.h"

namespace eng {

float Canvas::ScaleFor(Vec2 screen, Vec2 reference, float match) {
    if (screen.x <= 0.0f || screen.y <= 0.0f || reference.x <= 0.0f || reference.y <= 0.0f) return 1.0f;
    // Blending in log space makes halving and doubling weigh the same: at 540x1920 against
    // 1080x1920 with match 0.5, the logs are -1 and 0, giving 2^-0.5, about 0.71.
    const float logW = std::log2(screen.x / reference.x);
    const float logH = std::log2(screen.y / reference.y);
    return std::exp2(logW + (logH - logW) * Clamp01(match));
}

float Canvas::ExpandingScaleFor(Vec2 screen, Vec2 reference) {
    if (screen.x <= 0.0f || screen.y <= 0.0f || reference.x <= 0.0f || reference.y <= 0.0f) return 1.0f;
    return std::min(screen.x / reference.x, screen.y / reference.y);
}

float Canvas::scaleFactor() const {
    const Vec2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    return expand_ ? ExpandingScaleFor(screen, reference_) : ScaleFor(screen, reference_, match_);
}

Vec2 Canvas::size() const {
    return Vec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())) / scaleFactor();
}

bool Canvas::isRoot() const {
    // Starts at the parent, so the object's own canvas does not count.
    for (const GameObject* g = gameObject().parent(); g; g = g->parent())
        if (g->GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::OnEnable() { scene().System<UiSystem>().Register(*this); }

void Canvas::OnDisable() {
    if (auto* ui = scene().FindSystem<UiSystem>()) ui->Unregister(*this);
}

}  // namespace eng
