#pragma once
// Hit_Zone: an interface element that draws nothing but takes touches like any graphic (an
// invisible touch area). The interface toolkit has it; the game knows it by this name.
#include "engine/ui/Graphic.h"

namespace game {

using Hit_Zone = eng::HitZone;

}  // namespace game
