/*
 * Combines the enabled panel groups on the path from a root canvas down to an object: With adds
 * one object's group to a state, and GroupStateOf applies it along the whole chain.
 */
#include "engine/ui/PanelGroup.h"

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace eng {

GroupState GroupState::With(const GameObject& child) const {
    GroupState s = *this;
    const auto* g = child.GetComponent<PanelGroup>();
    if (g && g->enabled()) {
        // Nested alphas multiply: 0.5 inside 0.5 gives 0.25. A flag once false stays false further
        // down.
        s.alpha *= g->alpha();
        s.interactable = s.interactable && g->interactable();
        s.blocksInput = s.blocksInput && g->blocksInput();
    }
    return s;
}

namespace ui {

GroupState GroupStateOf(const GameObject& object) {
    // Groups count from the root canvas down; groups above the root canvas are outside the interface.
    std::vector<const GameObject*> chain;
    std::size_t rootIndex = 0;
    bool found = false;
    for (const GameObject* g = &object; g; g = g->parent()) {
        chain.push_back(g);
        if (g->GetComponent<Canvas>()) {
            // Overwritten at each canvas met on the way up, so the outermost one remains.
            rootIndex = chain.size() - 1;
            found = true;
        }
    }
    GroupState s;
    // Without a canvas, the whole chain counts.
    const std::size_t top = found ? rootIndex + 1 : chain.size();
    for (std::size_t i = top; i-- > 0;) s = s.With(*chain[i]);
    return s;
}

}  // namespace ui
}  // namespace eng
