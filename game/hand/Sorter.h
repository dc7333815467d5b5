#pragma once
// Sorter: gives the renderer on its object a sorting layer and an order within it. The settings are
// authored data: they are applied when the object is created (and again by Apply after a change).
#include <string>

#include "engine/scene/Component.h"

namespace game {

class Sorter : public eng::Component {
public:
    // Authored.
    std::string layerName = "Default";
    int order = 0;

    void Awake() override { Apply(); }
    void Apply();
};

}  // namespace game
