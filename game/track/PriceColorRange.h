#pragma once
// PriceColorRange: one price band of the price tags (a plain value record).
#include <string>

#include "engine/core/Math.h"

namespace game {

struct PriceColorRange {
    std::string name;        // label; not read by the game
    eng::Rgba colorBack;     // the tag's sprite
    eng::Rgba colorText;     // the tag's text
    int priceMin = 0;        // included
    int priceMax = 0;        // excluded
};

}  // namespace game
