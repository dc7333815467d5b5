#pragma once
// Selectable: what a press can reach, the common part of Button and InputField.
//
// A tap (pointer down and up, both over the same selectable, see UiSystem.h) calls OnClick when the
// selectable is pressable at the moment the pointer comes up. Pressable means:
//   - its object is shown (active, under an enabled canvas), and the component is enabled;
//   - it is scaled to something: no scale of 0 on it or above it (a button growing from scale 0
//     cannot be pressed until it has a size);
//   - it is interactable itself, and every panel group above it is interactable.
// While held down, the selectable tints its target graphic (by default the graphic on its own
// object) with pressedTint.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace eng {

class Graphic;

class Selectable : public Component {
public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool b) { interactable_ = b; }

    bool IsPressable() const;

    // The graphic tinted while the selectable is held; the graphic on the same object when unset.
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* g);
    Rgba pressedTint() const { return pressedTint_; }
    void SetPressedTint(const Rgba& t) { pressedTint_ = t; }

    // A tap landed on this selectable while it was pressable. Called by the UiSystem.
    virtual void OnClick() = 0;

protected:
    Selectable() = default;
    Selectable(const Selectable&) = default;

private:
    bool interactable_ = true;
    Handle<Graphic> targetGraphic_;
    Rgba pressedTint_{0.78f, 0.78f, 0.78f, 1.0f};
};

}  // namespace eng
