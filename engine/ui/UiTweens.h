#pragma once
// Tweens of interface values, the ones the screens use: a panel group's or a graphic's opacity, a
// graphic's colour, an image's fill amount, a rectangle's anchored position (whole or one
// coordinate) and size. Each is a tween of the component itself (KillTweensOf(component) stops it;
// it ends silently when the component is destroyed) with the contract of engine/tween/Tween.h:
//   eng::tween::Fade(cgButtons, 0.0f, 0.3f).SetEase(Ease::OutCubic).OnComplete([..]{..});
//   eng::tween::AnchorPosX(rectQuestPopup, 600.0f, 0.3f).SetEase(Ease::OutCubic);
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/RectTransform.h"

namespace eng::tween {

inline Tween Fade(PanelGroup& group, float alpha, float duration) {
    return To(group, &PanelGroup::alpha, &PanelGroup::SetAlpha, alpha, duration);
}
// Only the colour's alpha; the other channels stay as they are at each step.
inline Tween Fade(Graphic& graphic, float alpha, float duration) {
    return Fade(graphic, &Graphic::color, &Graphic::SetColor, alpha, duration);
}
inline Tween Color(Graphic& graphic, const Rgba& color, float duration) {
    return To(graphic, &Graphic::color, &Graphic::SetColor, color, duration);
}
inline Tween FillAmount(Image& image, float amount, float duration) {
    return To(image, &Image::fillAmount, &Image::SetFillAmount, amount, duration);
}
inline Tween AnchorPos(RectTransform& rect, Vec2 position, float duration) {
    return To(rect, &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition, position, duration);
}
inline Tween AnchorPosX(RectTransform& rect, float x, float duration) {
    return To(
        rect, [](RectTransform& r) { return r.anchoredPosition().x; },
        [](RectTransform& r, float v) { r.SetAnchoredPosition({v, r.anchoredPosition().y}); }, x, duration);
}
inline Tween AnchorPosY(RectTransform& rect, float y, float duration) {
    return To(
        rect, [](RectTransform& r) { return r.anchoredPosition().y; },
        [](RectTransform& r, float v) { r.SetAnchoredPosition({r.anchoredPosition().x, v}); }, y, duration);
}
inline Tween SizeDelta(RectTransform& rect, Vec2 size, float duration) {
    return To(rect, &RectTransform::sizeDelta, &RectTransform::SetSizeDelta, size, duration);
}

}  // namespace eng::tween
