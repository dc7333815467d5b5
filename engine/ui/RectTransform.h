#pragma once
// RectTransform: where an interface element sits inside its parent's rectangle.
//
// An interface element is a GameObject under a Canvas. Its RectTransform (a component beside the
// object's Transform) holds the layout: anchors, pivot, anchored position and size. The object's
// Transform adds only its local scale (x, y) and local rotation, applied about the pivot; the
// Transform's local position is NOT used by the interface (the layout owns positions), so tween
// the anchored position, never the Transform's position, to move an element.
//
// Layout rules (all in canvas units; y up):
//   anchor box   = the parent's rectangle scaled by anchorMin..anchorMax (a point when they match)
//   size         = anchor box size + sizeDelta (so with point anchors, sizeDelta is the size)
//   pivot point  = anchor box's point at `pivot` (0,0 bottom-left .. 1,1 top-right) + anchoredPosition
//   rect()       = the element's rectangle around its pivot: min = -pivot * size, max = (1 - pivot) * size
// then scaled and rotated about the pivot by the object's Transform. A canvas's root object covers
// the whole screen (rect from (0, 0) to the canvas size); an object under a canvas without a
// RectTransform behaves as one stretched over its parent (anchors 0..1, no offsets).
//
// The screen-space answers (localToScreen, ScreenPosition, ...) are computed on demand from the
// canvas down, so they are right at any moment, even straight after a change; they are meant for
// set-up and occasional queries, not for every element every frame (the UiSystem walks the tree
// once per frame for drawing and touches).
#include <optional>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiMesh.h"

namespace eng {

class GameObject;
class Canvas;

class RectTransform final : public Component {
public:
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 anchoredPosition() const { return anchoredPosition_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vec2 a) { anchorMin_ = a; }
    void SetAnchorMax(Vec2 a) { anchorMax_ = a; }
    void SetAnchors(Vec2 min, Vec2 max) {
        anchorMin_ = min;
        anchorMax_ = max;
    }
    void SetPivot(Vec2 p) { pivot_ = p; }
    void SetAnchoredPosition(Vec2 p) { anchoredPosition_ = p; }
    void SetSizeDelta(Vec2 s) { sizeDelta_ = s; }

    // A fixed-size element: anchored at one point of the parent (both anchors `anchor`), with its
    // pivot, its position relative to that point and its size.
    void Place(Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size);
    // Stretched over the parent, inset by `insetMin` from the bottom-left and `insetMax` from the
    // top-right edges.
    void Stretch(Vec2 insetMin = {0.0f, 0.0f}, Vec2 insetMax = {0.0f, 0.0f});

    // The element's rectangle in its own units, around the pivot (see the top of this file).
    Rect rect() const;
    // Own units -> screen pixels (y up from the bottom edge). Identity when not under a canvas.
    glm::mat3 localToScreen() const;
    // The pivot in screen pixels.
    Vec2 ScreenPosition() const;
    // The smallest screen-aligned box around the element's four corners, in pixels.
    Rect ScreenBounds() const;
    // Whether a screen point falls inside the element's (scaled, rotated) rectangle. Never true for
    // an element scaled to nothing.
    bool ContainsScreenPoint(Vec2 screen) const;
    // The root canvas above this element, or nullptr.
    Canvas* canvas() const;

private:
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_{0.0f, 0.0f};
    Vec2 sizeDelta_{100.0f, 100.0f};
};

// The layout of one element: its rectangle in its own units and the matrix to screen pixels.
struct UiFrame {
    glm::mat3 toScreen{1.0f};
    Rect rect;

    // False when the element is scaled (or turned edge-on) to nothing: it draws nothing visible and
    // takes no touches.
    bool Visible() const;
    // The screen point in the element's own units; only meaningful when Visible().
    Vec2 ScreenToLocal(Vec2 screen) const;
    bool ContainsScreenPoint(Vec2 screen) const;
};

namespace ui {
// The frame of a canvas's root object: the whole screen, in canvas units.
UiFrame CanvasFrame(const Canvas& canvas);
// The frame of `child` inside its parent's frame (see RectTransform above).
UiFrame ChildFrame(const UiFrame& parent, const GameObject& child);
// The frame of any object under a canvas, computed from its root canvas down; none outside canvases.
std::optional<UiFrame> FrameOf(const GameObject& object);
// The outermost canvas among the object and its ancestors, or nullptr.
Canvas* RootCanvasOf(const GameObject& object);
}  // namespace ui

}  // namespace eng
