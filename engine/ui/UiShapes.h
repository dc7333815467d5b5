#pragma once
// Procedural pictures for interface panels, made once and shared.
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace eng::ui {

// A white square of kRoundedSize pixels with corners rounded by kRoundedRadius pixels and smooth
// (anti-aliased) edges, in alpha. Draw it as a Sliced image with a border of kRoundedRadius so the
// corners keep their shape at any size: rounded panels, buttons and bars.
inline constexpr int kRoundedSize = 64;
inline constexpr float kRoundedRadius = 24.0f;
const SpritePtr& RoundedRect();

// A picture drawn by a signed distance: `shape(p)` is the distance from p (in the picture's -1..1
// square, y up) to the shape's edge, negative inside. Painted white with the distance turned into
// alpha over about one pixel, so edges stay smooth at any size; painted when first drawn (deferred),
// so a headless run that never draws it pays nothing.
using DistanceShape = std::function<float(Vec2 p)>;
SpritePtr ShapeSprite(int size, std::string name, DistanceShape shape);

// Signed distances of the shapes icons are made of (all in the same units as p).
namespace sdf {
float Circle(Vec2 p, Vec2 centre, float radius);
// A box with its half extents, its corners rounded by `radius`.
float Box(Vec2 p, Vec2 centre, Vec2 half, float radius = 0.0f);
// A stroke from a to b with round ends, `radius` thick on each side.
float Segment(Vec2 p, Vec2 a, Vec2 b, float radius);
// A ring: the band of `width` on each side of the circle of `radius`.
float Ring(Vec2 p, Vec2 centre, float radius, float width);
// The triangle a, b, c.
float Triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c);
inline float Union(float a, float b) { return a < b ? a : b; }
inline float Cut(float a, float b) { return a > -b ? a : -b; }  // a without b
inline float Intersect(float a, float b) { return a > b ? a : b; }
}  // namespace sdf

}  // namespace eng::ui
