#pragma once
// Easing curves: the standard Penner eases and authored keyframe curves.
// Pure maths: nothing here knows the scene, so the tween system and anything else may use it.
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace eng {

// The standard eases by their Penner names (EaseFromName reads exactly these names).
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

inline constexpr std::size_t kEaseCount = static_cast<std::size_t>(Ease::InOutBounce) + 1;

// Eased progress for a linear progress t in [0, 1]. Every ease gives exactly 0 at t <= 0 and
// exactly 1 at t >= 1 (t outside [0, 1] is clamped, NaN reads as 0), so a tween always lands on its
// target. In between, Back overshoots below 0 or above 1 (overshoot 1.70158), and Elastic rings
// around its end (amplitude 1, period 0.3; InOutElastic uses the period 0.45 of the classic form).
float Evaluate(Ease ease, float t);

// The ease's Penner name, e.g. "OutCubic".
std::string_view EaseName(Ease ease);
// Exact, case-sensitive lookup of a Penner name for authored content; nothing for an unknown name.
std::optional<Ease> EaseFromName(std::string_view name);

// One key of an authored curve. Tangents are slopes (value per unit of time): inTangent is the
// slope arriving at the key, outTangent the slope leaving it. An infinite tangent on either side of
// a span makes that span a step: it holds the earlier key's value until the later key.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

// An authored curve: keys kept sorted by time, cubic Hermite interpolation between neighbouring
// keys, clamped outside (before the first key its value, after the last key its value). An empty
// curve evaluates to 0 everywhere; a single key to its value.
class AnimationCurve {
public:
    // A point for FromPoints: tangents are worked out.
    struct Point {
        float time = 0.0f;
        float value = 0.0f;
    };

    AnimationCurve() = default;
    // Keys are sorted by time (stable: keys of equal time keep their order).
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // Smooth tangents: at an inner key the slope between its two neighbours (Catmull-Rom over uneven
    // spacing), at the first and last key the slope of the span next to it, so two points give a
    // straight line. Points are sorted by time first. May overshoot between keys where the values
    // turn, like any interpolating spline.
    static AnimationCurve FromPoints(std::vector<Point> points);
    // Straight from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Flat at both ends: the smoothstep-shaped ease from (t0, v0) to (t1, v1).
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    float Evaluate(float time) const;

    const std::vector<Keyframe>& Keys() const { return keys_; }
    std::size_t KeyCount() const { return keys_.size(); }
    // Inserts keeping the time order; a key at the time of existing keys goes after them.
    void AddKey(const Keyframe& key);
    void Clear() { keys_.clear(); }

    // Time of the first and last key (0 when empty).
    float StartTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }
    float EndTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

    friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

private:
    std::vector<Keyframe> keys_;
};

}  // namespace eng
