/*
 * Turns linear progress or a time into a shaped value, in two independent halves. For the fixed
 * eases, Evaluate settles both ends and NaN, then Inner applies the formula for anything strictly
 * between; one name table serves lookups in both directions. AnimationCurve keeps its keys sorted
 * by time, which its binary search relies on, and blends the two keys around the asked time with a
 * cubic Hermite.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace eng {

namespace {

constexpr float kPiF = 3.14159265358979323846f;
// Back: the classic overshoot (about 10 % beyond the end), and its stretched InOut form.
constexpr float kBack = 1.70158f;
// About 2.595: the larger factor keeps the overshoot near 10 % of the whole range although each
// half has only half the height.
constexpr float kBackInOut = kBack * 1.525f;
// Elastic, amplitude 1: angular speed 2 pi / period in units of 10 t, period 0.3 (0.45 for InOut).
// With amplitude 1 the phase shift is period / 4, which gives the 0.75 and 11.125 offsets below.
constexpr float kElastic = 2.0f * kPiF / 3.0f;
// The InOut form counts in units of 20 t, so a period of 4.5 units is 0.225 of the whole ease, or
// 0.45 of one half.
constexpr float kElasticInOut = 2.0f * kPiF / 4.5f;

float Pow2(float x) { return std::exp2(x); }

// Four arcs of the same parabola, meeting at height 1 where t is 1/d, 2/d and 2.5/d. Each later
// arc shifts t to its own middle and adds its lowest height. For t = 0.5 the second arc applies:
// 0.5 - 0.5455 = -0.0455, squared and times n is 0.0156, plus 0.75 gives 0.7656.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// t is strictly inside (0, 1) here.
float Inner(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear: return t;

        case Ease::InSine: return 1.0f - std::cos(t * kPiF / 2.0f);
        case Ease::OutSine: return std::sin(t * kPiF / 2.0f);
        case Ease::InOutSine: return -(std::cos(kPiF * t) - 1.0f) / 2.0f;

        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
        // The first half squeezes the In curve to half width and height, the second is its mirror
        // through 2 - 2t. At t = 0.75 that is 1 - 0.5^2 / 2 = 0.875, and both forms meet at 0.5.
        // The factors 4, 8 and 16 in the higher powers are 2^(n-1) for power n.
        case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;

        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1.0f - std::pow(1.0f - t, 3.0f);
        case Ease::InOutCubic: return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;

        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: return 1.0f - std::pow(1.0f - t, 4.0f);
        case Ease::InOutQuart: return t < 0.5f ? 8.0f * std::pow(t, 4.0f) : 1.0f - std::pow(-2.0f * t + 2.0f, 4.0f) / 2.0f;

        case Ease::InQuint: return std::pow(t, 5.0f);
        case Ease::OutQuint: return 1.0f - std::pow(1.0f - t, 5.0f);
        case Ease::InOutQuint: return t < 0.5f ? 16.0f * std::pow(t, 5.0f) : 1.0f - std::pow(-2.0f * t + 2.0f, 5.0f) / 2.0f;

        // Near t = 0 this gives 2^-10, about 0.001, and not 0. The exact end values of the Expo
        // eases come from the early returns in Evaluate.
        case Ease::InExpo: return Pow2(10.0f * t - 10.0f);
        case Ease::OutExpo: return 1.0f - Pow2(-10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? Pow2(20.0f * t - 10.0f) / 2.0f : (2.0f - Pow2(-20.0f * t + 10.0f)) / 2.0f;

        // The Circ roots rely on t lying within [0, 1]: outside it the value under the root goes
        // negative and the result is NaN.
        case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                            : (std::sqrt(1.0f - std::pow(-2.0f * t + 2.0f, 2.0f)) + 1.0f) / 2.0f;

        // The square term wins while t is below about 0.63, so the curve first dips under 0,
        // lowest at about -0.1 near t = 0.42.
        case Ease::InBack: return (kBack + 1.0f) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            // s runs from -1 to 0, which plays InBack mirrored: the peak of about 1.1 comes near t
            // = 0.58.
            const float s = t - 1.0f;
            return 1.0f + (kBack + 1.0f) * s * s * s + kBack * s * s;
        }
        case Ease::InOutBack: {
            if (t < 0.5f) {
                const float s = 2.0f * t;
                return s * s * ((kBackInOut + 1.0f) * s - kBackInOut) / 2.0f;
            }
            const float s = 2.0f * t - 2.0f;
            return (s * s * ((kBackInOut + 1.0f) * s + kBackInOut) + 2.0f) / 2.0f;
        }

        case Ease::InElastic: return -Pow2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * kElastic);
        // A sine under an envelope that halves with each tenth of t. The phase shift starts the
        // wave at -1, so the curve begins at -1 + 1 = 0.
        case Ease::OutElastic: return Pow2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * kElastic) + 1.0f;
        case Ease::InOutElastic: {
            // Both halves share this wave. At t = 0.5 it is sin(-pi / 2) = -1 and the envelope is
            // 1, so either branch gives 0.5 and the halves join without a jump.
            const float wave = std::sin((20.0f * t - 11.125f) * kElasticInOut);
            return t < 0.5f ? -(Pow2(20.0f * t - 10.0f) * wave) / 2.0f : Pow2(-20.0f * t + 10.0f) * wave / 2.0f + 1.0f;
        }

        // OutBounce mirrored in both time and value, so the small bounces come first.
        case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    return t;  // not reached for a valid Ease
}

constexpr std::array<std::pair<Ease, std::string_view>, kEaseCount> kNames{{
    {Ease::Linear, "Linear"},
    {Ease::InSine, "InSine"},         {Ease::OutSine, "OutSine"},         {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},         {Ease::OutQuad, "OutQuad"},         {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"},       {Ease::OutCubic, "OutCubic"},       {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"},       {Ease::OutQuart, "OutQuart"},       {Ease::InOutQuart, "InOutQuart"},
    {Ease::InQuint, "InQuint"},       {Ease::OutQuint, "OutQuint"},       {Ease::InOutQuint, "InOutQuint"},
    {Ease::InExpo, "InExpo"},         {Ease::OutExpo, "OutExpo"},         {Ease::InOutExpo, "InOutExpo"},
    {Ease::InCirc, "InCirc"},         {Ease::OutCirc, "OutCirc"},         {Ease::InOutCirc, "InOutCirc"},
    {Ease::InBack, "InBack"},         {Ease::OutBack, "OutBack"},         {Ease::InOutBack, "InOutBack"},
    {Ease::InElastic, "InElastic"},   {Ease::OutElastic, "OutElastic"},   {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBounce, "InBounce"},     {Ease::OutBounce, "OutBounce"},     {Ease::InOutBounce, "InOutBounce"},
}};

// The table is indexed by the enum's value.
constexpr bool NamesInEnumOrder() {
    // Also catches a missing row: the array pads it with a zero-valued Ease, which matches no
    // index but 0.
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (static_cast<std::size_t>(kNames[i].first) != i) return false;
    }
    return true;
}
static_assert(NamesInEnumOrder());

}  // namespace

float Evaluate(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f;  // also NaN
    if (t >= 1.0f) return 1.0f;
    return Inner(ease, t);
}

std::string_view EaseName(Ease ease) {
    const auto i = static_cast<std::size_t>(ease);
    // A value cast from outside the enum gives an empty name instead of reading past the table; a
    // negative one becomes a huge index and fails the same test.
    return i < kNames.size() ? kNames[i].second : std::string_view{};
}

std::optional<Ease> EaseFromName(std::string_view name) {
    for (const auto& [ease, text] : kNames) {
        if (text == name) return ease;
    }
    return std::nullopt;
}

// --- AnimationCurve ---

namespace {

bool ByTime(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // Stability matters for keys that share a time, which form a jump: the span before ends at the
    // first of them and the span after starts from the last.
    std::stable_sort(keys_.begin(), keys_.end(), ByTime);
}

AnimationCurve AnimationCurve::FromPoints(std::vector<Point> points) {
    std::stable_sort(points.begin(), points.end(), [](const Point& a, const Point& b) { return a.time < b.time; });
    const std::size_t n = points.size();
    // Slope between points i and j; 0 where they share a time (no slope to follow).
    auto slope = [&points](std::size_t i, std::size_t j) {
        const float dt = points[j].time - points[i].time;
        return dt > 0.0f ? (points[j].value - points[i].value) / dt : 0.0f;
    };
    std::vector<Keyframe> keys(n);
    for (std::size_t i = 0; i < n; ++i) {
        float tangent = 0.0f;
        if (n >= 2) {
            if (i == 0) {
                tangent = slope(0, 1);
            } else if (i == n - 1) {
                tangent = slope(n - 2, n - 1);
            } else {
                // Points (0, 0), (1, 2), (3, 3) give the middle one (3 - 0) / (3 - 0) = 1, between
                // the neighbouring slopes 2 and 0.5.
                tangent = slope(i - 1, i + 1);
            }
        }
        keys[i] = Keyframe{points[i].time, points[i].value, tangent, tangent};
    }
    AnimationCurve curve;
    // The points were sorted above, so the keys go in directly without the sorting constructor.
    curve.keys_ = std::move(keys);
    return curve;
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    return FromPoints({{t0, v0}, {t1, v1}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    // Zero tangents reduce the Hermite to v0 + (v1 - v0) * (3s^2 - 2s^3): a quarter of the way in
    // time covers 0.15625 of the change.
    return AnimationCurve({Keyframe{t0, v0, 0.0f, 0.0f}, Keyframe{t1, v1, 0.0f, 0.0f}});
}

void AnimationCurve::AddKey(const Keyframe& key) {
    const auto at = std::upper_bound(keys_.begin(), keys_.end(), key, ByTime);
    keys_.insert(at, key);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (!(time > keys_.front().time)) return keys_.front().value;  // also NaN
    // Past these two tests time lies strictly between the first and last key, so the search below
    // can return neither begin() nor end(), and next - 1 is valid.
    if (time >= keys_.back().time) return keys_.back().value;
    // First key strictly after time: the span is (previous key, that key), never of zero length.
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                       [](float value, const Keyframe& k) { return value < k.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float m0 = a.outTangent;
    const float m1 = b.inTangent;
    // Must come before the blend, where an infinite tangent would turn the sum into infinity or
    // NaN. A NaN tangent also makes the span a step.
    if (!std::isfinite(m0) || !std::isfinite(m1)) return a.value;
    const float dt = b.time - a.time;
    const float s = (time - a.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are per unit of time while s runs from 0 to 1 over the span, hence the factor dt.
    // For flat keys (0, 0) and (2, 10) at time 0.5, s is 0.25, h01 is 0.15625 and the result
    // 1.5625.
    return h00 * a.value + h10 * dt * m0 + h01 * b.value + h11 * dt * m1;
}

}  // namespace eng
