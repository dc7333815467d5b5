#pragma once
// Small builders for the services' own panels (the house ads, the board): rectangles, rounded
// faces, labels and a round close button, on a canvas of 1080x1920 reference units.
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace eng {
class Canvas;
}

namespace game::overlay {

// The ink of the overlays' dark texts and buttons.
inline const eng::Rgba kInk = eng::Rgba::Hex(0x1d1d2c);

// The overlay's own canvas on `go`, above the game's screens at `sortOrder`, laid out like them.
eng::Canvas& OverlayCanvas(eng::GameObject& go, int sortOrder);
// A child laid out at `position` from `anchor` of its parent, centred on its pivot.
eng::GameObject& Box(eng::GameObject& parent, const char* name, eng::Vec2 anchor, eng::Vec2 position, eng::Vec2 size);
// A child over the whole of its parent.
eng::GameObject& Fill(eng::GameObject& parent, const char* name);
eng::Image& Rounded(eng::GameObject& go, const eng::Rgba& colour, float radius);
eng::Text& Label(eng::GameObject& parent, const char* name, eng::Vec2 anchor, eng::Vec2 position, eng::Vec2 size,
                 const std::string& text, float fontSize, const eng::Rgba& colour);
// A round button with a cross; Escape presses it.
eng::Button& CloseButton(eng::GameObject& parent, const char* name, eng::Vec2 anchor, eng::Vec2 position);
// Where a button is on screen (pixels, y upwards) when a tap there would press it, else nothing.
std::optional<eng::Vec2> PressableAt(const eng::Button* button);

}  // namespace game::overlay
