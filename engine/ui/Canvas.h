#pragma once
// Canvas: the root of a tree of interface elements, drawn over the 3D scene (screen overlay).
//
// Scaling: the canvas is laid out in canvas units for a reference resolution and scaled to the
// screen: scaleFactor = 2 ^ lerp(log2(screen.w / ref.w), log2(screen.h / ref.h), matchWidthOrHeight)
// pixels per canvas unit (match 0: the canvas is exactly the reference width wide; 1: exactly the
// reference height high). Expanding instead, scaleFactor = min(screen.w / ref.w, screen.h / ref.h):
// the whole reference rectangle stays on the screen and the canvas grows past it along the screen's
// longer side (a portrait layout shown whole on a landscape window). The canvas's size in canvas
// units is the screen size / scaleFactor, so elements anchored to the edges follow the screen's shape.
//
// Showing: the canvas draws and takes touches while its component is enabled and its object is
// active ("show or hide a canvas" = enable or disable the component). Canvases are drawn in
// ascending sortOrder (then in the order they were first enabled), so the highest is on top and
// gets touches first. A canvas inside another canvas's tree is part of that tree: it has no scale
// or order of its own, but disabling it hides its subtree.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace eng {

class Canvas final : public Component {
public:
    static constexpr Vec2 kDefaultReference{1080.0f, 1920.0f};

    Vec2 referenceResolution() const { return reference_; }
    void SetReferenceResolution(Vec2 r) { reference_ = r; }
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float m) { match_ = Clamp01(m); }
    bool expands() const { return expand_; }
    void SetExpands(bool expand) { expand_ = expand; }
    int sortOrder() const { return sortOrder_; }
    void SetSortOrder(int order) { sortOrder_ = order; }

    // Pixels per canvas unit at the current screen size (eng::Screen).
    float scaleFactor() const;
    // The canvas's size in canvas units at the current screen size.
    Vec2 size() const;
    // Screen pixels <-> canvas units (both y up, origin at the bottom-left corner).
    Vec2 ScreenToCanvas(Vec2 screen) const { return screen / scaleFactor(); }
    Vec2 CanvasToScreen(Vec2 canvas) const { return canvas * scaleFactor(); }

    static float ScaleFor(Vec2 screen, Vec2 reference, float match);
    static float ExpandingScaleFor(Vec2 screen, Vec2 reference);

    // A canvas is a root canvas when none of its ancestors holds a canvas.
    bool isRoot() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    Vec2 reference_ = kDefaultReference;
    float match_ = 0.5f;
    bool expand_ = false;
    int sortOrder_ = 0;
};

}  // namespace eng
