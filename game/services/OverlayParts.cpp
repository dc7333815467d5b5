#include "game/services/OverlayParts.h"

#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiShapes.h"
#include "engine/ui/UiSystem.h"

namespace game::overlay {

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
    Rounded(go, eng::Rgba::Hex(0x1d1d2c, 0.85f), 66.0f);
    auto& button = go.AddComponent<eng::Button>();
    button.SetShortcut(eng::ButtonShortcut::Cancel);
    Label(go, "cross", {0.5f, 0.5f}, {0.0f, 4.0f}, {132.0f, 132.0f}, "X", 64.0f, eng::Rgba::White());
    return button;
}

std::optional<eng::Vec2> PressableAt(const eng::Button* b) {
    if (!b || !b->IsPressable() || !b->gameObject().activeInHierarchy()) return std::nullopt;
    if (eng::ui::GroupStateOf(b->gameObject()).alpha <= 0.0f) return std::nullopt;
    const auto frame = eng::ui::FrameOf(b->gameObject());
    const eng::UiSystem* ui = b->scene().FindSystem<eng::UiSystem>();
    if (!frame || !ui) return std::nullopt;
    const eng::Vec2 centre = eng::TransformPoint2D(frame->toScreen, frame->rect.center());
    if (ui->PressTargetAt(centre) != b) return std::nullopt;
    return centre;
}

}  // namespace game::overlay
