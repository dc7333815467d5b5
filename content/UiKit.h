#pragma once
// The pieces the game's screens are built from (content/GameUiBuilder.cpp and the panel builders
// beside it): elements placed by anchor in canvas units (the canvases' reference is 1080x1920),
// rounded faces, labels, panel groups, buttons with an icon, and the game's palette.
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/Text.h"

namespace content::ui {

using eng::GameObject;
using eng::Rgba;
using eng::Vec2;

inline const Rgba kInk = Rgba::Hex(0x1d1d2c);
inline const Rgba kGrey = Rgba::Hex(0x6b6b7b);
inline const Rgba kCard = Rgba::Hex(0xfbfaf7);  // opaque: nothing of the shop shows through a card
inline const Rgba kShade = Rgba::Hex(0x1d1d2c, 0.72f);  // HUD pills over the shop
inline const Rgba kOrange = Rgba::Hex(0xff8a00);
inline const Rgba kGreen = Rgba::Hex(0x2eb872);
inline const Rgba kRed = Rgba::Hex(0xe5484d);
inline const Rgba kGold = Rgba::Hex(0xffd23f);
inline const Rgba kAmber = Rgba::Hex(0xe89200);  // gold that reads on a card
inline const Rgba kBlue = Rgba::Hex(0x3d7bf2);
inline const Rgba kPurple = Rgba::Hex(0x8a5cf6);
inline const Rgba kRingBack = Rgba::Hex(0xdedbe6);
inline const Rgba kCell = Rgba::Hex(0xeeebf3);

inline constexpr Vec2 kCentre{0.5f, 0.5f};
inline constexpr Vec2 kTop{0.5f, 1.0f};
inline constexpr Vec2 kBottom{0.5f, 0.0f};
inline constexpr Vec2 kLeft{0.0f, 0.5f};
inline constexpr Vec2 kRight{1.0f, 0.5f};
inline constexpr Vec2 kTopLeft{0.0f, 1.0f};
inline constexpr Vec2 kTopRight{1.0f, 1.0f};
inline constexpr Vec2 kBottomRight{1.0f, 0.0f};

// A child with a rectangle: anchored at `anchor` of its parent, its `pivot` at `position`.
GameObject& Element(GameObject& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot = kCentre);
// A child covering its parent.
GameObject& Stretched(GameObject& parent, const char* name);
// A rounded rectangle of `radius` canvas units at the corners.
eng::Image& Rounded(GameObject& go, const Rgba& colour, float radius);
// An image of `sprite` that takes no touches.
eng::Image& Picture(GameObject& go, const eng::SpritePtr& sprite, const Rgba& colour);
eng::Text& Label(GameObject& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size, const std::string& text,
                 float fontSize, const Rgba& colour, eng::TextAlignment alignment = eng::TextAlignment::Center,
                 Vec2 pivot = kCentre);
eng::PanelGroup& Group(GameObject& go, float alpha, bool blocksInput);
// A rounded button face that takes the touch, with its caption and, when given, an icon to the
// caption's left.
eng::Button& FaceButton(GameObject& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size, const char* caption,
                        float fontSize, const Rgba& face, eng::ButtonShortcut shortcut, const eng::SpritePtr& icon = nullptr);
// A caption on a face, with an icon to its left when given: the pair centred on the face.
void IconCaption(GameObject& face, Vec2 size, const char* caption, float fontSize, const eng::SpritePtr& icon,
                 const Rgba& colour);
// A round button of `diameter` showing only an icon (white on `face`); the icon's image is returned
// through `iconOut` when asked.
eng::Button& RoundIconButton(GameObject& parent, const char* name, Vec2 anchor, Vec2 position, float diameter,
                             const Rgba& face, const eng::SpritePtr& icon, eng::Image** iconOut = nullptr);
// A red notification dot with a white rim, at the top right of `parent` (inactive: the controller shows it).
GameObject& NotifyDot(GameObject& parent, float diameter, Vec2 at);

}  // namespace content::ui
