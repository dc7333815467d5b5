/*
 * Computes where elements lie, as a rectangle around the pivot plus a matrix to screen pixels.
 * FrameOf climbs to the outermost canvas, takes its CanvasFrame and applies ChildFrame once per
 * object on the way back down. The RectTransform queries call it afresh each time and keep no
 * result, so each costs a walk through the ancestors.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace eng {

void RectTransform::Place(Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
    anchorMin_ = anchorMax_ = anchor;
    pivot_ = pivot;
    anchoredPosition_ = position;
    sizeDelta_ = size;
}

void RectTransform::Stretch(Vec2 insetMin, Vec2 insetMax) {
    anchorMin_ = {0.0f, 0.0f};
    anchorMax_ = {1.0f, 1.0f};
    // With stretched anchors the pivot point sits at `pivot` of the anchor box: offset it so that
    // the edges land at the insets whatever the pivot.
    sizeDelta_ = -(insetMin + insetMax);
    // With a parent 100 wide, insets 10 and 30 and pivot 0.5, sizeDelta is -40 and the position 5
    // - 15 = -10. The pivot lands at 40 with a size of 60, so the edges are at 10 and 70. The
    // result depends on the current pivot_; a pivot changed afterwards moves the edges.
    anchoredPosition_ = insetMin * (Vec2(1.0f) - pivot_) - insetMax * pivot_;
}

Rect RectTransform::rect() const {
    if (auto f = ui::FrameOf(gameObject())) return f->rect;
    // Not under a canvas: the size is what the anchors' offsets say of a parent of size 0.
    return {-pivot_ * sizeDelta_, (Vec2(1.0f) - pivot_) * sizeDelta_};
}

glm::mat3 RectTransform::localToScreen() const {
    if (auto f = ui::FrameOf(gameObject())) return f->toScreen;
    return glm::mat3(1.0f);
}

Vec2 RectTransform::ScreenPosition() const { return TransformPoint2D(localToScreen(), {0.0f, 0.0f}); }

Rect RectTransform::ScreenBounds() const {
    auto f = ui::FrameOf(gameObject());
    if (!f) return {};
    const Rect r = f->rect;
    const Vec2 corners[4] = {r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}};
    // Starts inside out, so the first corner replaces both min and max.
    Rect out{Vec2(1e30f), Vec2(-1e30f)};
    for (const Vec2& c : corners) {
        const Vec2 p = TransformPoint2D(f->toScreen, c);
        out.min = glm::min(out.min, p);
        out.max = glm::max(out.max, p);
    }
    return out;
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    auto f = ui::FrameOf(gameObject());
    return f && f->ContainsScreenPoint(screen);
}

Canvas* RectTransform::canvas() const { return ui::RootCanvasOf(gameObject()); }

bool UiFrame::Visible() const {
    // The determinant of the 2x2 scale and rotation part is the factor by which areas grow; it is
    // 0 when an axis is squeezed to nothing.
    const float det = toScreen[0][0] * toScreen[1][1] - toScreen[1][0] * toScreen[0][1];
    return std::fabs(det) > 1e-12f && std::isfinite(det);
}

Vec2 UiFrame::ScreenToLocal(Vec2 screen) const { return TransformPoint2D(glm::inverse(toScreen), screen); }

// Visible() has to come first: ScreenToLocal inverts the matrix, which has no inverse when the
// determinant is 0.
bool UiFrame::ContainsScreenPoint(Vec2 screen) const { return Visible() && rect.Contains(ScreenToLocal(screen)); }

namespace ui {

UiFrame CanvasFrame(const Canvas& canvas) {
    UiFrame f;
    const float s = canvas.scaleFactor();
    // A pure scale with no offset, so the canvas's (0, 0) is the screen's (0, 0).
    f.toScreen = glm::mat3(s, 0.0f, 0.0f, 0.0f, s, 0.0f, 0.0f, 0.0f, 1.0f);
    f.rect = {{0.0f, 0.0f}, canvas.size()};
    return f;
}

UiFrame ChildFrame(const UiFrame& parent, const GameObject& child) {
    // These defaults stretch an object without a RectTransform over its parent's whole rectangle.
    Vec2 anchorMin{0.0f}, anchorMax{1.0f}, pivot{0.5f}, position{0.0f}, sizeDelta{0.0f};
    if (const auto* rt = child.GetComponent<RectTransform>()) {
        anchorMin = rt->anchorMin();
        anchorMax = rt->anchorMax();
        pivot = rt->pivot();
        position = rt->anchoredPosition();
        sizeDelta = rt->sizeDelta();
    }
    const Vec2 psize = parent.rect.size();
    const Vec2 boxMin = parent.rect.min + anchorMin * psize;
    const Vec2 boxMax = parent.rect.min + anchorMax * psize;
    const Vec2 size = boxMax - boxMin + sizeDelta;
    // For a parent spanning -100 to 100, both anchors at 0.5 and a position of 20, the anchor box
    // is the point 0 and the pivot lands at 20.
    const Vec2 pivotPoint = boxMin + (boxMax - boxMin) * pivot + position;

    // Scale and rotation about the pivot, from the object's Transform: the rotation's action on
    // the x and y axes as seen from the front (a turn about y squeezes the element, as it should).
    const Transform& t = child.transform();
    // GLM matrices are indexed by column, so r[0] is where the x axis goes. A 60 degree turn about
    // y makes r[0][0] 0.5 and halves the width.
    const glm::mat3 r = glm::mat3_cast(t.localRotation());
    const Vec3 s = t.localScale();
    glm::mat3 local(1.0f);
    local[0] = glm::vec3(r[0][0] * s.x, r[0][1] * s.x, 0.0f);
    local[1] = glm::vec3(r[1][0] * s.y, r[1][1] * s.y, 0.0f);
    local[2] = glm::vec3(pivotPoint, 1.0f);

    UiFrame f;
    // The parent's matrix stands on the left, so a point goes through the child's scale, rotation
    // and offset first.
    f.toScreen = parent.toScreen * local;
    // The pivot is the origin of the element's own units: a width of 80 with pivot 0.25 spans -20
    // to 60.
    f.rect = {-pivot * size, (Vec2(1.0f) - pivot) * size};
    return f;
}

Canvas* RootCanvasOf(const GameObject& object) {
    Canvas* root = nullptr;
    // No early exit: a later match is further out and replaces the nearer canvas.
    for (const GameObject* g = &object; g; g = g->parent())
        if (auto* c = g->GetComponent<Canvas>()) root = c;
    return root;
}

std::optional<UiFrame> FrameOf(const GameObject& object) {
    std::vector<const GameObject*> chain;
    std::size_t rootIndex = 0;
    bool found = false;
    for (const GameObject* g = &object; g; g = g->parent()) {
        chain.push_back(g);
        if (g->GetComponent<Canvas>()) {
            rootIndex = chain.size() - 1;
            found = true;
        }
    }
    if (!found) return std::nullopt;
    UiFrame f = CanvasFrame(*chain[rootIndex]->GetComponent<Canvas>());
    // The chain runs from the object (index 0) upwards, so counting down from below rootIndex goes
    // from the canvas's child to the object. When the object is the root canvas itself, the loop
    // does not run.
    for (std::size_t i = rootIndex; i-- > 0;) f = ChildFrame(f, *chain[i]);
    return f;
}

}  // namespace ui
}  // namespace eng
