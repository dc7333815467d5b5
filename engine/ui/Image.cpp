/*
 * Turns an image's rectangle, sprite and fill settings into textured geometry. BuildMesh picks the
 * shape: one quad, a cut-down quad, a nine-part grid or a triangle fan around the centre. The
 * partial shapes take their texture coordinates from UvAt, so a fill uncovers the picture instead
 * of squeezing it. Without a sprite the coordinates span 0 to 1.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace eng {

namespace {
constexpr Vec2 kFullMin{0.0f, 0.0f};
constexpr Vec2 kFullMax{1.0f, 1.0f};
}  // namespace

Vec2 Image::UvAt(const Rect& rect, Vec2 p) const {
    const Vec2 size = rect.size();
    // An axis of zero size keeps t at 0, which avoids a division by zero.
    Vec2 t{0.0f};
    if (size.x != 0.0f) t.x = (p.x - rect.min.x) / size.x;
    if (size.y != 0.0f) t.y = (p.y - rect.min.y) / size.y;
    const Vec2 lo = sprite_ ? sprite_->uvMin() : kFullMin, hi = sprite_ ? sprite_->uvMax() : kFullMax;
    return lo + (hi - lo) * t;
}

void Image::BuildMesh(const Rect& rect, UiMesh& out) const {
    if (sprite_) out.texture = sprite_->texture();
    const Color32 color = drawColor();
    const Vec2 uvMin = sprite_ ? sprite_->uvMin() : kFullMin, uvMax = sprite_ ? sprite_->uvMax() : kFullMax;
    // Tested before the fill settings, so those have no effect on a sliced image. Without a sprite
    // or a border, a sliced image falls through to the plain quad.
    if (type_ == ImageType::Sliced && sprite_ && sliceBorder_ > 0.0f) {
        BuildSliced(rect, color, out);
        return;
    }
    if (type_ != ImageType::Filled || fillAmount_ >= 1.0f) {
        out.AddQuad(rect.min, rect.max, uvMin, uvMax, color);
        return;
    }
    // Amounts of 1 or more have already returned, so the code below sees only fractions strictly
    // between 0 and 1.
    if (fillAmount_ <= 0.0f) return;
    Rect part = rect;
    switch (fillMethod_) {
        case FillMethod::Horizontal:
            if (fillOrigin_ == FillOrigin::Right)
                part.min.x = rect.max.x - rect.width() * fillAmount_;
            else
                part.max.x = rect.min.x + rect.width() * fillAmount_;
            break;
        case FillMethod::Vertical:
            if (fillOrigin_ == FillOrigin::Top)
                part.min.y = rect.max.y - rect.height() * fillAmount_;
            else
                part.max.y = rect.min.y + rect.height() * fillAmount_;
            break;
        case FillMethod::Radial360:
            BuildRadial(rect, color, out);
            return;
    }
    out.AddQuad(part.min, part.max, UvAt(rect, part.min), UvAt(rect, part.max), color);
}

// Needs a sprite, which BuildMesh has checked. The border is measured in texture pixels for the
// coordinates and in rectangle units for the geometry.
void Image::BuildSliced(const Rect& rect, Color32 color, UiMesh& out) const {
    const Texture& texture = *sprite_->texture();
    const Vec2 uvMin = sprite_->uvMin(), uvMax = sprite_->uvMax();
    const Vec2 border{sliceBorder_ / static_cast<float>(texture.width()),
                      sliceBorder_ / static_cast<float>(texture.height())};
    // Geometry border, shrunk (keeping its shape) when two of them do not fit.
    float g = sliceBorder_ * sliceScale_;
    // One g serves both axes, so corners stay square. A border of 30 in a 40x100 rectangle becomes
    // 20; the texture border is not reduced, so the whole corner picture is squeezed in.
    g = std::min({g, rect.width() * 0.5f, rect.height() * 0.5f});
    const float xs[4] = {rect.min.x, rect.min.x + g, rect.max.x - g, rect.max.x};
    const float ys[4] = {rect.min.y, rect.min.y + g, rect.max.y - g, rect.max.y};
    const float us[4] = {uvMin.x, uvMin.x + border.x, uvMax.x - border.x, uvMax.x};
    const float vs[4] = {uvMin.y, uvMin.y + border.y, uvMax.y - border.y, uvMax.y};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Skips cells without area, such as the middle column once g has shrunk to half the
            // width.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            out.AddQuad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, color);
        }
}

void Image::BuildRadial(const Rect& rect, Color32 color, UiMesh& out) const {
    // Worked in the unit square [-1, 1]^2 (the rectangle's own proportions), angles in degrees,
    // counter-clockwise from +x as usual; `u` is the angle swept from the start so far.
    float start = 90.0f;
    switch (fillOrigin_) {
        case FillOrigin::Right: start = 0.0f; break;
        case FillOrigin::Top: start = 90.0f; break;
        case FillOrigin::Left: start = 180.0f; break;
        case FillOrigin::Bottom: start = 270.0f; break;
    }
    const float dir = fillClockwise_ ? -1.0f : 1.0f;
    const float sweep = fillAmount_ * 360.0f;

    // The point of the square's border in the direction of `angle`.
    const auto border = [](float angle) {
        const float a = angle * kDeg2Rad;
        const Vec2 d{std::cos(a), std::sin(a)};
        // Dividing by the larger component pushes the unit direction out to the square's edge: 45
        // degrees gives (1, 1).
        return d / std::max(std::fabs(d.x), std::fabs(d.y));
    };
    std::vector<Vec2> points;
    points.push_back(border(start));
    // The corners strictly inside the sweep, in sweep order.
    std::vector<float> corners;
    for (float c : {45.0f, 135.0f, 225.0f, 315.0f}) {
        // Clockwise from 90, the corners at 45, 135, 225 and 315 give u = 45, 315, 225 and 135.
        // With half filled the sweep is 180, so only 45 and 135 are kept.
        float u = std::fmod(dir * (c - start), 360.0f);
        if (u < 0.0f) u += 360.0f;
        if (u > 0.0f && u < sweep) corners.push_back(u);
    }
    // The fan joins neighbouring points, so the corners must follow the sweep or its triangles
    // would overlap.
    std::sort(corners.begin(), corners.end());
    for (float u : corners) points.push_back(border(start + dir * u));
    points.push_back(border(start + dir * sweep));

    const Vec2 center = rect.center();
    const Vec2 half = rect.size() * 0.5f;
    // Scaling each axis by its own half size makes the 45 degree direction meet the rectangle's
    // corner even when it is not square.
    const auto place = [&](Vec2 unit) { return center + unit * half; };
    const auto first = static_cast<std::uint32_t>(out.vertices.size());
    out.vertices.push_back({center, UvAt(rect, center), color});
    for (const Vec2& p : points) {
        const Vec2 q = place(p);
        out.vertices.push_back({q, UvAt(rect, q), color});
    }
    // The count includes the centre, which must be the first vertex of the fan.
    out.AddFan(first, static_cast<std::uint32_t>(points.size() + 1));
}

}  // namespace eng
