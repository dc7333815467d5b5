#include "content/UiIcons.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UiShapes.h"

namespace content::icons {

namespace {

using eng::Vec2;
namespace sdf = eng::ui::sdf;
using sdf::Cut;
using sdf::Union;

constexpr int kSize = 128;  // pixels of every icon; drawn at up to about 140 canvas units
constexpr float kPi = 3.14159265f;

// An icon: its name, then the body of its distance function of p.
#define ICON(Name, ...)                                                                                         \
    const eng::SpritePtr& Name() {                                                                              \
        static const eng::SpritePtr sprite = eng::ui::ShapeSprite(kSize, "icon-" #Name, [](Vec2 p) __VA_ARGS__); \
        return sprite;                                                                                          \
    }

Vec2 Rotate(Vec2 p, float degrees) {
    const float a = degrees * kPi / 180.0f, c = std::cos(a), s = std::sin(a);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}

// The angle of p around the origin, 0 at +x, counter-clockwise, in 0..360.
float Angle(Vec2 p) {
    const float a = std::atan2(p.y, p.x) * 180.0f / kPi;
    return a < 0.0f ? a + 360.0f : a;
}

// A phone outline (the vibration icons' body).
float Phone(Vec2 p) {
    const float body = sdf::Box(p, {0.0f, 0.0f}, {0.34f, 0.62f}, 0.12f);
    const float screen = sdf::Box(p, {0.0f, 0.04f}, {0.22f, 0.44f}, 0.04f);
    return Union(Cut(body, screen), sdf::Circle(p, {0.0f, -0.52f}, 0.05f));
}

// A loudspeaker facing right, its cone's mouth at x 0.05 (the sound icons' body).
float Speaker(Vec2 p) {
    const float box = sdf::Box(p, {-0.52f, 0.0f}, {0.18f, 0.21f}, 0.04f);
    // A wedge from a point behind the box, cut off where the box begins.
    const float cone = sdf::Intersect(sdf::Triangle(p, {-0.7f, 0.0f}, {0.05f, -0.58f}, {0.05f, 0.58f}), -0.42f - p.x);
    return Union(box, cone - 0.03f);
}

}  // namespace

ICON(Gear, {
    // A disc with eight rounded teeth and a hole.
    float teeth = 1e9f;
    for (int i = 0; i < 8; ++i) {
        const Vec2 q = Rotate(p, static_cast<float>(i) * 45.0f);
        teeth = Union(teeth, sdf::Box(q, {0.0f, 0.7f}, {0.15f, 0.2f}, 0.05f));
    }
    return Cut(Union(sdf::Circle(p, {0, 0}, 0.62f), teeth), sdf::Circle(p, {0, 0}, 0.26f));
})

ICON(Share, {
    const Vec2 a{0.5f, 0.55f}, b{-0.5f, 0.0f}, c{0.5f, -0.55f};
    const float links = Union(sdf::Segment(p, a, b, 0.08f), sdf::Segment(p, b, c, 0.08f));
    return Union(links, Union(sdf::Circle(p, a, 0.24f), Union(sdf::Circle(p, b, 0.24f), sdf::Circle(p, c, 0.24f))));
})

ICON(Glove, {
    float d = sdf::Box(p, {0.05f, -0.3f}, {0.42f, 0.4f}, 0.2f);  // palm
    const float xs[] = {-0.27f, -0.05f, 0.17f, 0.38f};
    const float tops[] = {0.55f, 0.78f, 0.72f, 0.5f};
    for (int i = 0; i < 4; ++i) d = Union(d, sdf::Segment(p, {xs[i], -0.1f}, {xs[i], tops[i]}, 0.1f));
    return Union(d, sdf::Segment(p, {-0.3f, -0.35f}, {-0.72f, 0.05f}, 0.11f));  // thumb
})

ICON(Star, {
    // Five points: the distance to a star polygon, by folding p into one arm's wedge.
    const float arm = 0.9f, inner = 0.4f;
    const float sector = 72.0f;
    float a = std::fmod(Angle(p) + 270.0f, sector);  // measured from the top point
    if (a > sector * 0.5f) a = sector - a;
    const float r = glm::length(p);
    const Vec2 q{r * std::cos(a * kPi / 180.0f), r * std::sin(a * kPi / 180.0f)};
    const Vec2 tip{arm, 0.0f};
    const Vec2 valley{inner * std::cos(36.0f * kPi / 180.0f), inner * std::sin(36.0f * kPi / 180.0f)};
    const Vec2 e = valley - tip;
    const Vec2 v = q - tip;
    const float h = std::clamp(glm::dot(v, e) / glm::dot(e, e), 0.0f, 1.0f);
    const float dist = glm::length(v - e * h);
    const float side = e.x * v.y - e.y * v.x;  // > 0: on the centre's side of the edge
    return (side > 0.0f ? -dist : dist) - 0.04f;
})

ICON(VibroOn, {
    float waves = 1e9f;
    for (float s : {-1.0f, 1.0f}) {
        waves = Union(waves, sdf::Segment(p, {s * 0.52f, -0.3f}, {s * 0.52f, 0.3f}, 0.06f));
        waves = Union(waves, sdf::Segment(p, {s * 0.72f, -0.18f}, {s * 0.72f, 0.18f}, 0.06f));
    }
    return Union(Phone(p), waves);
})

ICON(VibroOff, {
    const float slash = sdf::Segment(p, {-0.7f, 0.7f}, {0.7f, -0.7f}, 0.07f);
    const float gap = sdf::Segment(p, {-0.7f, 0.7f}, {0.7f, -0.7f}, 0.16f);
    return Union(Cut(Phone(p), gap), slash);
})

ICON(SoundOn, {
    // Two sound waves: arcs of rings within 50 degrees of the speaker's axis.
    const float a = Angle(p);
    const bool ahead = a < 50.0f || a > 310.0f;
    const float waves = ahead ? Union(sdf::Ring(p, {0.0f, 0.0f}, 0.36f, 0.075f), sdf::Ring(p, {0.0f, 0.0f}, 0.66f, 0.075f)) : 1e9f;
    return Union(Speaker(p - Vec2(-0.12f, 0.0f)), waves);
})

ICON(SoundOff, {
    const Vec2 x{0.5f, 0.0f};
    const float cross = Union(sdf::Segment(p, x + Vec2(-0.22f, -0.22f), x + Vec2(0.22f, 0.22f), 0.08f),
                              sdf::Segment(p, x + Vec2(-0.22f, 0.22f), x + Vec2(0.22f, -0.22f), 0.08f));
    return Union(Speaker(p - Vec2(-0.12f, 0.0f)), cross);
})

ICON(Shield, {
    const float top = sdf::Box(p, {0.0f, 0.3f}, {0.62f, 0.45f}, 0.1f);
    const float point = sdf::Triangle(p, {-0.62f, 0.1f}, {0.62f, 0.1f}, {0.0f, -0.85f}) - 0.02f;
    const float shield = Union(top, point);
    const float tick = Union(sdf::Segment(p, {-0.28f, 0.1f}, {-0.06f, -0.14f}, 0.08f),
                             sdf::Segment(p, {-0.06f, -0.14f}, {0.32f, 0.36f}, 0.08f));
    return Cut(shield, tick);
})

ICON(Camera, {
    const float body = Cut(sdf::Box(p, {0, 0}, {0.78f, 0.78f}, 0.28f), sdf::Box(p, {0, 0}, {0.62f, 0.62f}, 0.16f));
    const float lens = sdf::Ring(p, {0, 0}, 0.3f, 0.08f);
    return Union(Union(body, lens), sdf::Circle(p, {0.42f, 0.42f}, 0.08f));
})

ICON(Bird, {
    // A round body with a head, a beak and a wing lifted up.
    float d = sdf::Circle(p, {-0.05f, -0.12f}, 0.42f);
    d = Union(d, sdf::Circle(p, {0.3f, 0.28f}, 0.24f));
    d = Union(d, sdf::Triangle(p, {0.45f, 0.38f}, {0.45f, 0.18f}, {0.8f, 0.3f}));
    d = Union(d, sdf::Triangle(p, {-0.35f, -0.1f}, {-0.85f, 0.5f}, {0.05f, 0.12f}) - 0.03f);
    d = Union(d, sdf::Triangle(p, {-0.4f, -0.3f}, {-0.85f, -0.45f}, {-0.3f, -0.05f}));
    return Cut(d, sdf::Circle(p, {0.36f, 0.32f}, 0.05f));
})

ICON(LetterF, {
    float d = sdf::Segment(p, {-0.08f, -0.8f}, {-0.08f, 0.3f}, 0.13f);
    // The hook: a quarter ring from the stem's top to the right.
    const Vec2 c{0.22f, 0.3f};
    const Vec2 q = p - c;
    if (q.x <= 0.0f && q.y >= 0.0f) d = Union(d, sdf::Ring(p, c, 0.3f, 0.13f));
    d = Union(d, sdf::Segment(p, {0.22f, 0.6f}, {0.42f, 0.6f}, 0.13f));
    return Union(d, sdf::Segment(p, {-0.42f, 0.02f}, {0.3f, 0.02f}, 0.12f));
})

ICON(ArrowUp, { return sdf::Triangle(p, {-0.62f, -0.35f}, {0.62f, -0.35f}, {0.0f, 0.5f}) - 0.12f; })
ICON(ArrowDown, { return sdf::Triangle(p, {-0.62f, 0.35f}, {0.0f, -0.5f}, {0.62f, 0.35f}) - 0.12f; })

ICON(Cross, {
    return Union(sdf::Segment(p, {-0.5f, -0.5f}, {0.5f, 0.5f}, 0.13f), sdf::Segment(p, {-0.5f, 0.5f}, {0.5f, -0.5f}, 0.13f));
})

ICON(Check, {
    return Union(sdf::Segment(p, {-0.6f, 0.0f}, {-0.2f, -0.42f}, 0.14f), sdf::Segment(p, {-0.2f, -0.42f}, {0.62f, 0.45f}, 0.14f));
})

ICON(CheckBadge, {
    const float tick = Union(sdf::Segment(p, {-0.42f, 0.0f}, {-0.12f, -0.3f}, 0.11f),
                             sdf::Segment(p, {-0.12f, -0.3f}, {0.45f, 0.32f}, 0.11f));
    return Cut(sdf::Circle(p, {0, 0}, 0.92f), tick);
})

ICON(Dot, { return sdf::Circle(p, {0, 0}, 0.92f); })

ICON(Lock, {
    const float body = sdf::Box(p, {0.0f, -0.3f}, {0.6f, 0.45f}, 0.12f);
    const float shackle = p.y > -0.1f ? sdf::Ring(p, {0.0f, 0.25f}, 0.36f, 0.1f) : 1e9f;
    const float legs = Union(sdf::Segment(p, {-0.36f, -0.1f}, {-0.36f, 0.25f}, 0.1f),
                             sdf::Segment(p, {0.36f, -0.1f}, {0.36f, 0.25f}, 0.1f));
    const float keyhole = Union(sdf::Circle(p, {0.0f, -0.22f}, 0.12f), sdf::Segment(p, {0.0f, -0.25f}, {0.0f, -0.48f}, 0.05f));
    return Cut(Union(body, Union(shackle, legs)), keyhole);
})

ICON(Play, { return sdf::Triangle(p, {-0.42f, -0.62f}, {0.66f, 0.0f}, {-0.42f, 0.62f}) - 0.1f; })

ICON(Next, {
    float d = 1e9f;
    for (float x : {-0.32f, 0.22f}) {
        d = Union(d, sdf::Segment(p, {x - 0.2f, 0.5f}, {x + 0.22f, 0.0f}, 0.12f));
        d = Union(d, sdf::Segment(p, {x + 0.22f, 0.0f}, {x - 0.2f, -0.5f}, 0.12f));
    }
    return d;
})

ICON(Replay, {
    // Three quarters of a ring, open at the top right, with an arrow head at its end.
    const float a = Angle(p);
    const float arc = (a > 70.0f || a < 0.0f) ? sdf::Ring(p, {0, 0}, 0.52f, 0.12f) : 1e9f;
    const float head = sdf::Triangle(p, {0.1f, 0.86f}, {0.1f, 0.2f}, {0.6f, 0.53f}) - 0.02f;
    return Union(arc, head);
})

ICON(Pointer, {
    // A hand seen from its back, the index finger up: fist, finger, a bent thumb.
    float d = sdf::Box(p, {0.02f, -0.42f}, {0.42f, 0.36f}, 0.22f);
    d = Union(d, sdf::Segment(p, {-0.12f, -0.2f}, {-0.12f, 0.72f}, 0.14f));
    for (float x : {0.12f, 0.3f}) d = Union(d, sdf::Segment(p, {x, -0.25f}, {x, -0.02f}, 0.12f));
    return Union(d, sdf::Segment(p, {-0.36f, -0.5f}, {-0.58f, -0.12f}, 0.12f));
})

ICON(Ring, { return sdf::Ring(p, {0, 0}, 0.85f - 1.0f / kSize, 0.15f - 1.0f / kSize); })

ICON(Rim, { return sdf::Ring(p, {0, 0}, 0.95f - 1.0f / kSize, 0.05f - 1.0f / kSize); })

ICON(Heart, {
    // Two discs and a point, meeting smoothly.
    const Vec2 q{std::fabs(p.x), p.y};
    const float lobes = sdf::Circle(q, {0.38f, 0.28f}, 0.46f);
    const float point = sdf::Triangle(q, {0.0f, -0.86f}, {0.0f, 0.3f}, {0.78f, 0.1f}) - 0.02f;
    return Union(lobes, point);
})

ICON(Rays, {
    // Folded into one ray's sector around +x: a wedge of 15 degrees that narrows towards the centre,
    // inside the unit circle.
    const float sector = 30.0f;
    const float a = std::fmod(Angle(p) + sector * 0.5f, sector) - sector * 0.5f;  // -15..15 around a ray
    const float r = glm::length(p);
    const float half = 7.5f * kPi / 180.0f;
    const float wedge = r * std::sin(std::fabs(a) * kPi / 180.0f - half);
    return sdf::Intersect(sdf::Intersect(wedge, r - 0.98f), 0.12f - r);
})

ICON(Shelves, {
    // Two posts and three boards, a tin, a box and a bottle on the upper two.
    float d = Union(sdf::Box(p, {-0.66f, 0.0f}, {0.07f, 0.8f}, 0.03f), sdf::Box(p, {0.66f, 0.0f}, {0.07f, 0.8f}, 0.03f));
    for (float y : {-0.72f, -0.12f, 0.48f}) d = Union(d, sdf::Box(p, {0.0f, y}, {0.66f, 0.06f}, 0.02f));
    d = Union(d, sdf::Box(p, {-0.3f, 0.0f}, {0.14f, 0.06f}, 0.04f));                 // a tin on the middle board
    d = Union(d, sdf::Box(p, {0.22f, 0.07f}, {0.2f, 0.13f}, 0.03f));                 // a box beside it
    d = Union(d, sdf::Box(p, {-0.22f, 0.67f}, {0.09f, 0.13f}, 0.05f));               // a bottle up top...
    d = Union(d, sdf::Box(p, {-0.22f, 0.83f}, {0.04f, 0.05f}, 0.01f));               // ...and its neck
    return Union(d, sdf::Circle(p, {0.28f, 0.68f}, 0.14f));                           // an orange
})

#undef ICON

}  // namespace content::icons
