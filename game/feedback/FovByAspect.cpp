/*
 * Picks a field of view by screen shape for the camera on the same object. Apply sets it on
 * enabling and after a size change, while FovFor only reports it to other code.
 */
#include "game/feedback/FovByAspect.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace game {

float FovByAspect::ScreenAspect(int width, int height) {
    if (width <= 0) return 0.0f;
    // In doubles, so that 1920 / 1080 truncates to 1.77 and not to a float's 1.7699999.
    return static_cast<float>(std::trunc(100.0 * static_cast<double>(height) / static_cast<double>(width)) / 100.0);
}

void FovByAspect::OnEnable() { Apply(); }

void FovByAspect::Update() {
    if (eng::Screen::width() != seenWidth_ || eng::Screen::height() != seenHeight_) Apply();
}

const FovAspectData* FovByAspect::Match(int width, int height) const {
    const float a = ScreenAspect(width, height);
    // Order matters where entries lie close together: a screen of 1.77 takes an entry of 1.80
    // listed before one of 1.77. The 1e-6 keeps float rounding from rejecting an entry exactly
    // aspectError away.
    for (const FovAspectData& d : data)
        if (std::fabs(a - d.aspect) <= aspectError + 1e-6f) return &d;
    return nullptr;
}

float FovByAspect::FovFor(const eng::Camera& camera, float fallback) {
    const FovByAspect* f = camera.GetComponent<FovByAspect>();
    if (!f || !f->enabled() || camera.orthographic()) return fallback;
    const FovAspectData* d = f->Match(eng::Screen::width(), eng::Screen::height());
    return d ? d->fov : fallback;
}

void FovByAspect::Apply() {
    // Recorded before the early returns, so an orthographic camera is not warned about every
    // frame.
    seenWidth_ = eng::Screen::width();
    seenHeight_ = eng::Screen::height();
    eng::Camera* cam = GetComponent<eng::Camera>();
    if (!cam) return;
    if (cam->orthographic()) {
        spdlog::warn("Works with Camera Perspective mode !!!");
        return;
    }
    if (const FovAspectData* d = Match(seenWidth_, seenHeight_)) cam->SetFieldOfView(d->fov);
}

}  // namespace game
