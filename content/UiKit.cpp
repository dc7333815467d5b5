/*
 * Builds the recurring pieces of the game's interface under a parent the caller gives, and returns
 * the part a caller is likely to go on adjusting. Element makes the placed objects; the labels,
 * buttons and dots here go through it, then get their text or image from Label, Rounded or
 * Picture. FaceButton leaves its contents to IconCaption, which measures the text to centre it
 * together with the icon. The helpers keep no state between calls.
 */
#include "content/UiKit.h"

#include "content/UiIcons.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiShapes.h"

namespace content::ui {

GameObject& Element(GameObject& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot) {
    GameObject& go = parent.CreateChild(name);
    go.AddComponent<eng::RectTransform>().Place(anchor, pivot, position, size);
    return go;
}

GameObject& Stretched(GameObject& parent, const char* name) {
    GameObject& go = parent.CreateChild(name);
    go.AddComponent<eng::RectTransform>().Stretch();
    return go;
}

eng::Image& Rounded(GameObject& go, const Rgba& colour, float radius) {
    auto& img = go.AddComponent<eng::Image>();
    img.SetSprite(eng::ui::RoundedRect());
    // The second argument is the wanted radius as a fraction of the sprite's own: half of
    // kRoundedRadius gives 0.5.
    img.SetSliced(eng::ui::kRoundedRadius, radius / eng::ui::kRoundedRadius);
    img.SetColor(colour);
    return img;
}

eng::Image& Picture(GameObject& go, const eng::SpritePtr& sprite, const Rgba& colour) {
    auto& img = go.AddComponent<eng::Image>();
    img.SetSprite(sprite);
    img.SetColor(colour);
    // An icon lies over its button's face, so as a raycast target it could catch the touch meant
    // for the face.
    img.SetRaycastTarget(false);
    return img;
}

eng::Text& Label(GameObject& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size, const std::string& text,
                 float fontSize, const Rgba& colour, eng::TextAlignment alignment, Vec2 pivot) {
    auto& t = Element(parent, name, anchor, position, size, pivot).AddComponent<eng::Text>();
    t.SetText(text);
    t.SetFontSize(fontSize);
    t.SetColor(colour);
    t.SetAlignment(alignment);
    t.SetWrap(false);
    return t;
}

eng::PanelGroup& Group(GameObject& go, float alpha, bool blocksInput) {
    auto& g = go.AddComponent<eng::PanelGroup>();
    g.SetAlpha(alpha);
    g.SetBlocksInput(blocksInput);
    return g;
}

eng::Button& FaceButton(GameObject& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size, const char* caption,
                        float fontSize, const Rgba& face, eng::ButtonShortcut shortcut, const eng::SpritePtr& icon) {
    GameObject& go = Element(parent, name, anchor, position, size);
    // Half the height as radius makes the short ends semicircles: a face 120 high gets corners of
    // 60.
    Rounded(go, face, size.y * 0.5f);
    auto& button = go.AddComponent<eng::Button>();
    button.SetShortcut(shortcut);
    IconCaption(go, size, caption, fontSize, icon, Rgba::White());
    return button;
}

void IconCaption(GameObject& face, Vec2 size, const char* caption, float fontSize, const eng::SpritePtr& icon,
                 const Rgba& colour) {
    if (!icon) {
        Label(face, "label", kCentre, {0.0f, 0.0f}, size, caption, fontSize, colour);
        return;
    }
    // The icon to the left of the caption, the pair centred on the face.
    const float iconSize = fontSize * 0.9f;
    const float gap = fontSize * 0.3f;
    // The width is known only once text and font size are set, so the label is made first and
    // placed again below.
    eng::Text& label = Label(face, "label", kCentre, {0.0f, 0.0f}, size, caption, fontSize, colour, eng::TextAlignment::Left,
                             {0.0f, 0.5f});
    float captionWidth = label.PreferredSize().x;
    // When no width can be measured it is estimated per byte: five ASCII letters at size 40 count
    // as 124 units.
    if (captionWidth <= 0.0f) captionWidth = 0.62f * fontSize * static_cast<float>(std::string(caption).size());
    // At font size 40 and a caption 150 wide, icon 36 and gap 12 make 198: left is -99, the icon's
    // centre -81 and the caption starts at -51.
    const float left = -(iconSize + gap + captionWidth) * 0.5f;
    // The pivot is the left edge, so the 4 spare units extend to the right and don't shift the
    // text.
    label.GetComponent<eng::RectTransform>()->Place(kCentre, {0.0f, 0.5f}, {left + iconSize + gap, 0.0f},
                                                    {captionWidth + 4.0f, size.y});
    Picture(Element(face, "icon", kCentre, {left + iconSize * 0.5f, 0.0f}, {iconSize, iconSize}), icon, colour);
}

eng::Button& RoundIconButton(GameObject& parent, const char* name, Vec2 anchor, Vec2 position, float diameter,
                             const Rgba& face, const eng::SpritePtr& icon, eng::Image** iconOut) {
    GameObject& go = Element(parent, name, anchor, position, {diameter, diameter});
    // Not made with Picture, which would switch off the raycast target on the disc that is the
    // button's face.
    auto& back = go.AddComponent<eng::Image>();
    back.SetSprite(icons::Dot());
    back.SetColor(face);
    auto& button = go.AddComponent<eng::Button>();
    button.SetTargetGraphic(&back);
    eng::Image& img = Picture(Element(go, "icon", kCentre, {0.0f, 0.0f}, Vec2(diameter * 0.56f)), icon, Rgba::White());
    if (iconOut) *iconOut = &img;
    return button;
}

GameObject& NotifyDot(GameObject& parent, float diameter, Vec2 at) {
    GameObject& dot = Element(parent, "notify", kTopRight, at, {diameter, diameter});
    Picture(dot, icons::Dot(), Rgba::White());
    // The smaller red disc leaves the white one visible as a rim: at diameter 50 the fill is 37,
    // the rim 6.5.
    Picture(Element(dot, "fill", kCentre, {0.0f, 0.0f}, Vec2(diameter * 0.74f)), icons::Dot(), kRed);
    // The fill is a child of the dot, so activating the returned object shows both discs.
    dot.SetActive(false);
    return dot;
}

}  // namespace content::ui
