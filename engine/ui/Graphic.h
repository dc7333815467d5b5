#pragma once
// Graphic: an interface element that draws (Image, Text) or at least takes touches (HitZone).
//
// Drawing: each frame the UiSystem asks every shown graphic for its mesh (BuildMesh, in the
// element's rectangle units) and places it on screen; the opacity of the panel groups above it
// multiplies the mesh's colours. Show or hide a graphic by enabling or disabling the component.
//
// Touches: a graphic with raycastTarget takes touches inside its rectangle while it is shown and
// every panel group above it blocks input; its colour and opacity play no part (a fully
// transparent image still takes touches). The topmost graphic under the pointer gets the press;
// the press then goes to the nearest button or input field on it or above it (see UiSystem.h).
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiMesh.h"

namespace eng {

class Graphic : public Component {
public:
    const Rgba& color() const { return color_; }
    void SetColor(const Rgba& c) { color_ = c; }
    // The colour's own opacity (the panel groups' opacity comes on top when drawn).
    float alpha() const { return color_.a; }
    void SetAlpha(float a) { color_.a = a; }

    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool b) { raycastTarget_ = b; }

    // Multiplies the colour when drawn; set by a button while it is held down (its press feedback),
    // so that the authored colour and its tweens stay untouched.
    void SetStateTint(const Rgba& tint) { tint_ = tint; }
    const Rgba& stateTint() const { return tint_; }
    // color() times the state tint, as a vertex colour.
    Color32 drawColor() const;

    // Appends what the graphic draws for its element's rectangle `rect` (own units) to `out`, which
    // the caller has cleared; sets out.texture. Leaving `out` empty draws nothing.
    virtual void BuildMesh(const Rect& rect, UiMesh& out) const = 0;

protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;

    Rgba color_ = Rgba::White();
    bool raycastTarget_ = true;
    Rgba tint_ = Rgba::White();
};

// An element that draws nothing but takes touches like any graphic: an invisible touch area.
class HitZone final : public Graphic {
public:
    void BuildMesh(const Rect& /*rect*/, UiMesh& /*out*/) const override {}
};

namespace ui {
// Whether an object is shown in the interface now: active in the scene, under a root canvas, and
// every canvas on the way (the root's included) enabled.
bool IsShown(const GameObject& object);
}  // namespace ui

}  // namespace eng
