/*
 * Decides whether a selectable can be pressed and finds the graphic that shows it held.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/RectTransform.h"

namespace eng {

bool Selectable::IsPressable() const {
    if (!interactable_ || !isActiveAndEnabled() || !ui::IsShown(gameObject())) return false;
    if (!ui::GroupStateOf(gameObject()).interactable) return false;
    // The frame includes every scale from the root canvas down, so a zero scale on an ancestor
    // blocks presses too.
    const auto frame = ui::FrameOf(gameObject());
    return frame && frame->Visible();
}

void Selectable::SetTargetGraphic(Graphic* g) { targetGraphic_ = Handle<Graphic>(g); }

Graphic* Selectable::targetGraphic() const {
    if (Graphic* g = targetGraphic_.get()) return g;
    return GetComponent<Graphic>();
}

}  // namespace eng
