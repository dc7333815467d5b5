/*
 * Paints white sprites whose alpha is the coverage of a shape given by a signed distance, negative
 * inside. The colour channels stay at 255, so a tint shows unchanged. RoundedRect paints its
 * pixels on first use and shares one sprite, while ShapeSprite hands a painter to a deferred
 * texture; the functions in sdf supply distances for such shapes.
 */
#include "engine/ui/UiShapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Texture.h"

namespace eng::ui {

const SpritePtr& RoundedRect() {
    static const SpritePtr sprite = [] {
        constexpr int n = kRoundedSize;
        const float half = static_cast<float>(n) * 0.5f;
        std::vector<std::uint8_t> px(static_cast<std::size_t>(n) * n * 4, 255);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Signed distance to the rounded box, sampled at the pixel's centre.
                const float qx = std::fabs(static_cast<float>(x) + 0.5f - half) - (half - kRoundedRadius);
                const float qy = std::fabs(static_cast<float>(y) + 0.5f - half) - (half - kRoundedRadius);
                const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
                const float d = outside + std::min(std::max(qx, qy), 0.0f) - kRoundedRadius;
                // Coverage falls from 1 to 0 across one pixel centred on the edge: d = -0.5 gives
                // 1, d = 0 gives 0.5 and d = 0.5 gives 0.
                const float a = std::clamp(0.5f - d, 0.0f, 1.0f);
                px[(static_cast<std::size_t>(y) * n + static_cast<std::size_t>(x)) * 4 + 3] =
                    static_cast<std::uint8_t>(std::lround(a * 255.0f));
            }
        auto t = std::make_shared<Texture>(n, n, std::move(px), "rounded rect");
        t->SetWrap(TextureWrap::Clamp);
        t->SetFilter(TextureFilter::Linear);
        return Sprite::Create(std::move(t));
    }();
    return sprite;
}

}  // namespace eng::ui

namespace eng::ui {

// The shape is evaluated in a square from -1 to 1 on both axes, whatever the size, which must be
// positive.
SpritePtr ShapeSprite(int size, std::string name, DistanceShape shape) {
    // Captures its own copies, so it does not depend on this call's arguments when it runs later.
    auto painter = [size, shape = std::move(shape)] {
        std::vector<std::uint8_t> px(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4, 255);
        const float pixel = 2.0f / static_cast<float>(size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const Vec2 p{(static_cast<float>(x) + 0.5f) * pixel - 1.0f, (static_cast<float>(y) + 0.5f) * pixel - 1.0f};
                // Dividing by the pixel's width turns the distance into pixels, so the edge is one
                // pixel soft at any size. At size 64 a pixel is 2 / 64 = 0.03125 wide.
                const float a = std::clamp(0.5f - shape(p) / pixel, 0.0f, 1.0f);
                px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4 + 3] =
                    static_cast<std::uint8_t>(std::lround(a * 255.0f));
            }
        return px;
    };
    auto t = Texture::Deferred(size, size, std::move(painter), std::move(name));
    t->SetWrap(TextureWrap::Clamp);
    t->SetFilter(TextureFilter::Linear);
    return Sprite::Create(std::move(t));
}

namespace sdf {

float Circle(Vec2 p, Vec2 centre, float radius) { return glm::length(p - centre) - radius; }

// `half` includes the rounding. With half (0.5, 0.3) and radius 0.1, a point 0.7 to the right of
// the centre has q.x = 0.3 and so a distance of 0.2.
float Box(Vec2 p, Vec2 centre, Vec2 half, float radius) {
    const Vec2 q = glm::abs(p - centre) - (half - Vec2(radius));
    return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Segment(Vec2 p, Vec2 a, Vec2 b, float radius) {
    const Vec2 pa = p - a, ba = b - a;
    // The nearest point on the segment as a fraction from a to b. The small floor avoids dividing
    // by zero when a equals b, and the shape is then a circle.
    const float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-12f), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - radius;
}

// `width` is measured to each side of the circle: radius 0.5 with width 0.1 covers 0.4 to 0.6.
float Ring(Vec2 p, Vec2 centre, float radius, float width) { return std::fabs(glm::length(p - centre) - radius) - width; }

float Triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    // The distance to the nearest edge, signed by whether p is on the inner side of all three.
    const Vec2 e0 = b - a, e1 = c - b, e2 = a - c;
    const Vec2 v0 = p - a, v1 = p - b, v2 = p - c;
    // The vector from the nearest point of an edge to p. It divides by the edge's squared length,
    // so the three corners must be distinct.
    auto edge = [](Vec2 v, Vec2 e) { return v - e * std::clamp(glm::dot(v, e) / glm::dot(e, e), 0.0f, 1.0f); };
    const Vec2 pq0 = edge(v0, e0), pq1 = edge(v1, e1), pq2 = edge(v2, e2);
    // Makes the inner side positive for either winding. For (0, 0), (1, 0), (0, 1) the product is
    // -1, so s is -1 and the point (0.25, 0.25) gets positive values below.
    const float s = e0.x * e2.y - e0.y * e2.x > 0.0f ? 1.0f : -1.0f;
    // Compares squared distances, leaving a single square root for the end.
    const float d = std::min({glm::dot(pq0, pq0), glm::dot(pq1, pq1), glm::dot(pq2, pq2)});
    const float inside = std::min({s * (v0.x * e0.y - v0.y * e0.x), s * (v1.x * e1.y - v1.y * e1.x),
                                   s * (v2.x * e2.y - v2.y * e2.x)});
    return inside > 0.0f ? -std::sqrt(d) : std::sqrt(d);
}

}  // namespace sdf

}  // namespace eng::ui
