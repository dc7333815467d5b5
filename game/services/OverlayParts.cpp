/*
 * Builds overlay panels in code from a few nested helpers. OverlayCanvas prepares the root, Box
 * and Fill add child rectangles, and Rounded and Label put visuals on them; CloseButton combines
 * Box, Rounded and Label. The helpers keep no state, and the references they return belong to the
 * scene's objects.
 */
#include "game/services/OverlayParts.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiShapes.h"
#include "engine/ui/UiSystem.h"

namespace game::overlay {

eng::Canvas& OverlayCanvas(eng::GameObject& go, int sortOrder) {
    auto& canvas = go.AddComponent<eng::Canvas>();
    canvas.SetReferenceResolution(eng::Canvas::kDefaultReference);
    canvas.SetExpands(true);  // laid out over the game's screens, which expand the same way
    canvas.SetSortOrder(sortOrder);
    // The object may already have a rectangle, so one is added only if it is absent.
    if (!go.GetComponent<eng::RectTransform>()) go.AddComponent<eng::RectTransform>();
    return canvas;
}

// The pivot is the middle, so position places the centre: a width of 132 reaches 66 units to
// either side.
eng::GameObject& Box(eng::GameObject& parent, const char* name, eng::Vec2 anchor, eng::Vec2 position, eng::Vec2 size) {
    eng::GameObject& go = parent.CreateChild(name);
    go.AddComponent<eng::RectTransform>().Place(anchor, {0.5f, 0.5f}, position, size);
    return go;
}

eng::GameObject& Fill(eng::GameObject& parent, const char* name) {
    eng::GameObject& go = parent.CreateChild(name);
    go.AddComponent<eng::RectTransform>().Stretch();
    return go;
}

eng::Image& Rounded(eng::GameObject& go, const eng::Rgba& colour, float radius) {
    auto& img = go.AddComponent<eng::Image>();
    img.SetSprite(eng::ui::RoundedRect());
    // The second argument scales the sprite's own corners to the wanted radius; a radius equal to
    // kRoundedRadius gives 1.
    img.SetSliced(eng::ui::kRoundedRadius, radius / eng::ui::kRoundedRadius);
    img.SetColor(colour);
    return img;
}

eng::Text& Label(eng::GameObject& parent, const char* name, eng::Vec2 anchor, eng::Vec2 position, eng::Vec2 size,
                 const std::string& text, float fontSize, const eng::Rgba& colour) {
    auto& t = Box(parent, name, anchor, position, size).AddComponent<eng::Text>();
    t.SetText(text);
    t.SetFontSize(fontSize);
    t.SetColor(colour);
    t.SetAlignment(eng::TextAlignment::Center);
    t.SetWrap(true);
    return t;
}

eng::Button& CloseButton(eng::GameObject& parent, const char* name, eng::Vec2 anchor, eng::Vec2 position) {
    eng::GameObject& go = Box(parent, name, anchor, position, {132.0f, 132.0f});
    // A radius of 66 is half the 132 side, which turns the square into a circle.
    Rounded(go, eng::Rgba(kInk.r, kInk.g, kInk.b, 0.85f), 66.0f);
    auto& button = go.AddComponent<eng::Button>();
    button.SetShortcut(eng::ButtonShortcut::Cancel);
    Label(go, "cross", {0.5f, 0.5f}, {0.0f, 4.0f}, {132.0f, 132.0f}, "X", 64.0f, eng::Rgba::White());
    return button;
}

// A null button leaves ui null as well, so one check covers a missing button and a missing UI
// system.
std::optional<eng::Vec2> PressableAt(const eng::Button* b) {
    const eng::UiSystem* ui = b ? b->scene().FindSystem<eng::UiSystem>() : nullptr;
    if (!ui) return std::nullopt;
    return ui->PressPointOf(*b);
}

}  // namespace game::overlay
