/*
 * Shakes a Transform around the local position it has when Begin runs. Begin draws a zigzag of
 * random offsets that starts and ends at zero, and Apply maps eased progress to a place on it, so
 * playing backwards retraces the same path. Both depend on points_ holding legs_ + 1 entries.
 */
#include "engine/tween/Shake.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Random.h"

namespace eng::tween {

namespace {

Vec3 RandomDirection(Random& rng) {
    // Uniform on the sphere: z uniform in [-1, 1], longitude uniform.
    const float z = rng.Range(-1.0f, 1.0f);
    const float phi = rng.Range(0.0f, 2.0f * kPi);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

// A unit vector at right angles to `v` (unit), in a random direction around it.
Vec3 RandomPerpendicular(const Vec3& v, Random& rng) {
    // The helper axis must not be nearly parallel to v, or the cross product would be close to
    // zero and could not be normalized.
    const Vec3 helper = std::abs(v.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    const Vec3 a = glm::normalize(glm::cross(v, helper));
    const Vec3 b = glm::cross(v, a);
    const float phi = rng.Range(0.0f, 2.0f * kPi);
    return a * std::cos(phi) + b * std::sin(phi);
}

class ShakeDriver final : public detail::Driver {
public:
    // vibrato counts legs per second: 10 over 0.5 s gives 5. At least 2 are needed to have one
    // point away from rest.
    ShakeDriver(float duration, float strength, int vibrato, float randomness, bool snapping, bool fadeOut)
        : legs_(std::max(2, static_cast<int>(std::lround(static_cast<double>(vibrato) * static_cast<double>(duration))))),
          strength_(strength),
          randomness_(std::clamp(randomness, 0.0f, 180.0f)),
          snapping_(snapping),
          fadeOut_(fadeOut) {}

    void Begin(Tracked& target) override {
        origin_ = static_cast<Transform&>(target).localPosition();
        Random& rng = Random::Global();
        // The loop below leaves the first and last points at zero, so the path begins and ends at
        // the origin.
        points_.assign(static_cast<std::size_t>(legs_) + 1, Vec3(0.0f));
        Vec3 dir = RandomDirection(rng);
        for (int i = 1; i < legs_; ++i) {
            // With 5 legs and strength 1, fading gives reaches of 0.8, 0.6, 0.4 and 0.2.
            const float reach =
                fadeOut_ ? strength_ * (1.0f - static_cast<float>(i) / static_cast<float>(legs_)) : strength_;
            points_[static_cast<std::size_t>(i)] = dir * reach;
            const Vec3 back = -dir;
            const float angle = rng.Range(-randomness_, randomness_) * kDeg2Rad;
            // Each point lies roughly opposite the one before, turned by up to randomness_
            // degrees; 0 keeps the shake on one line.
            dir = glm::normalize(glm::angleAxis(angle, RandomPerpendicular(back, rng)) * back);
        }
    }

    void Apply(Tracked& target, float eased) override {
        Transform& t = static_cast<Transform&>(target);
        // Eases such as Back leave [0, 1], which would index outside points_.
        const float e = std::clamp(eased, 0.0f, 1.0f);
        if (e >= 1.0f || e <= 0.0f) {
            t.SetLocalPosition(origin_);
            return;
        }
        const float x = e * static_cast<float>(legs_);
        // With 5 legs, e = 0.5 gives x = 2.5: halfway from point 2 to point 3. The min keeps at +
        // 1 in range if x rounds up to legs_.
        const int i = std::min(static_cast<int>(x), legs_ - 1);
        const float f = x - static_cast<float>(i);
        const auto at = static_cast<std::size_t>(i);
        Vec3 offset = points_[at] + (points_[at + 1] - points_[at]) * f;
        // Only the offset is rounded, so a fractional origin keeps its fraction.
        if (snapping_) offset = glm::round(offset);
        t.SetLocalPosition(origin_ + offset);
    }

private:
    int legs_;
    float strength_;
    float randomness_;
    bool snapping_;
    bool fadeOut_;
    Vec3 origin_{0.0f};
    std::vector<Vec3> points_;
};

}  // namespace

Tween ShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness, bool snapping,
                    bool fadeOut) {
    return detail::Make(t,
                        std::make_unique<ShakeDriver>(std::max(0.0f, duration), strength, vibrato, randomness,
                                                      snapping, fadeOut),
                        duration);
}

}  // namespace eng::tween
