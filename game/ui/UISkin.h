#pragma once
// UISkin: one cell of the skins screen, found by its skin's ID. Its notification dot is stored
// under "Notify." + ID.
#include <string>

#include "engine/scene/Component.h"

namespace game {

class UISkin : public eng::Component {
public:
    std::string ID;  // the skin's ID

    void Set_Notify();
    void Remove_Notify();
    // The stored dot: shown when not 0.
    bool HasNotify() const;
};

}  // namespace game
