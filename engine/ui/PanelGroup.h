#pragma once
// PanelGroup: a group of interface elements (the object's subtree) with an opacity and two flags.
//
// - alpha (0..1) multiplies the opacity of everything drawn under it; nested groups multiply.
// - interactable: while false, no button or input field under it can be pressed. A press that lands
//   on one of them is still taken (it does not fall through to what lies below) and does nothing.
// - blocksInput: while false, nothing under it takes touches: presses pass through to whatever lies
//   below, as if the group's elements were not there. They are still drawn.
// A flag holds only while every enabled group above the element (its own included) allows it. The
// opacity plays no part in touches: a group faded to 0 still takes them unless a flag says
// otherwise (a fade-out's buttons stay pressable until the fade's end makes them non-interactable).
// A disabled PanelGroup component has no effect.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace eng {

class GameObject;

class PanelGroup final : public Component {
public:
    float alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = Clamp01(a); }
    bool interactable() const { return interactable_; }
    void SetInteractable(bool b) { interactable_ = b; }
    bool blocksInput() const { return blocksInput_; }
    void SetBlocksInput(bool b) { blocksInput_ = b; }

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksInput_ = true;
};

// The combined effect of every enabled group from an object up to its root canvas.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksInput = true;

    // The state of a child: this state combined with the child's own enabled group, if it has one.
    GroupState With(const GameObject& child) const;
};

namespace ui {
GroupState GroupStateOf(const GameObject& object);
}  // namespace ui

}  // namespace eng
