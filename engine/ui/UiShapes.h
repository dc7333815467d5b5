#pragma once
// Procedural pictures for interface panels, made once and shared.
#include "engine/render/Sprite.h"

namespace eng::ui {

// A white square of kRoundedSize pixels with corners rounded by kRoundedRadius pixels and smooth
// (anti-aliased) edges, in alpha. Draw it as a Sliced image with a border of kRoundedRadius so the
// corners keep their shape at any size: rounded panels, buttons and bars.
inline constexpr int kRoundedSize = 64;
inline constexpr float kRoundedRadius = 24.0f;
const SpritePtr& RoundedRect();

}  // namespace eng::ui
