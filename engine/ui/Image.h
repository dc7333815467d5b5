#pragma once
// Image: a sprite (or a plain colour when it has none) stretched over its element's rectangle,
// tinted by its colour, optionally drawn only in part by a fill amount. The sprite's own size and
// pivot play no part (the rectangle decides); its texture and its part of the texture do. Sprites
// are shared: two images show "the same sprite" when they hold the same pointer.
//
// Filled images draw the part `fillAmount` (0 nothing .. 1 all) of the rectangle, with the sprite's
// texture coordinates following the geometry (the picture is uncovered, not squeezed):
//   Horizontal  from the left edge (fillOrigin Right: from the right edge);
//   Vertical    from the bottom edge (fillOrigin Top: from the top edge);
//   Radial360   a sweep around the centre starting at the middle of the fillOrigin edge, clockwise
//               unless fillClockwise is false. The angle is measured in the rectangle's own
//               proportions (a wide rectangle's sweep is the square's sweep stretched), so 0.25
//               covers exactly one quadrant and 0.5 exactly half, whatever the shape.
// Touches use the whole rectangle whatever the fill.
//
// Sliced images keep a border of the texture unstretched (nine-slice): the outer `sliceBorder`
// texture pixels on every side are drawn at sliceBorder x sliceScale canvas units, the middle
// stretches. Corners shrink together when the rectangle is smaller than two borders. Without a
// texture a sliced image is drawn as a simple one.
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace eng {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
enum class FillOrigin { Left, Right, Bottom, Top };

class Image final : public Graphic {
public:
    // The picture; none: the image is its colour.
    const SpritePtr& sprite() const { return sprite_; }
    void SetSprite(SpritePtr s) { sprite_ = std::move(s); }

    ImageType type() const { return type_; }
    void SetType(ImageType t) { type_ = t; }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    FillOrigin fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(FillOrigin o) { fillOrigin_ = o; }
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool c) { fillClockwise_ = c; }
    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1.
    void SetFillAmount(float a) { fillAmount_ = Clamp01(a); }

    // A filled image in one call.
    void SetFilled(FillMethod method, FillOrigin origin, float amount) {
        type_ = ImageType::Filled;
        fillMethod_ = method;
        fillOrigin_ = origin;
        SetFillAmount(amount);
    }

    float sliceBorder() const { return sliceBorder_; }
    float sliceScale() const { return sliceScale_; }
    // A sliced image in one call: border in texture pixels, and canvas units per texture pixel.
    void SetSliced(float borderPixels, float scale = 1.0f) {
        type_ = ImageType::Sliced;
        sliceBorder_ = borderPixels;
        sliceScale_ = scale;
    }

    void BuildMesh(const Rect& rect, UiMesh& out) const override;

private:
    void BuildSliced(const Rect& rect, Color32 color, UiMesh& out) const;
    void BuildRadial(const Rect& rect, Color32 color, UiMesh& out) const;
    Vec2 UvAt(const Rect& rect, Vec2 p) const;

    SpritePtr sprite_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    FillOrigin fillOrigin_ = FillOrigin::Left;
    bool fillClockwise_ = true;
    float fillAmount_ = 1.0f;
    float sliceBorder_ = 0.0f;
    float sliceScale_ = 1.0f;
};

}  // namespace eng
