#pragma once
// RectViewport: keeps the camera on its object drawing into the screen rectangle of an interface
// element, so a 3D picture sits in its place in a panel whatever the screen's size and shape (a
// pop-up's reward turning in front of its card, portrait or landscape).
//
// At Start and every Update the camera's rect becomes the element's screen bounds (clipped to the
// screen) over the screen's size; the camera's aspect follows, and its vertical field of view spans
// the element's height. A missing element, or one with no area on screen, leaves the rect alone.
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace eng {

class RectTransform;

class RectViewport final : public Component {
public:
    RectViewport() = default;
    RectViewport(const RectViewport&) = default;

    Handle<RectTransform> target;

    // Puts the camera's rect on the element now.
    void Fit();

    void Start() override { Fit(); }
    void Update() override { Fit(); }
};

}  // namespace eng
