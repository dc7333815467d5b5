#pragma once
// Small helpers shared by the animation tests.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Math.h"

namespace animtest {

inline void ExpectVecNear(const eng::Vec3& actual, const eng::Vec3& expected, float eps = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// Angle in degrees between two rotations.
inline float AngleBetween(const eng::Quat& a, const eng::Quat& b) {
    const float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    return 2.0f * std::acos(std::fmin(1.0f, d)) * eng::kRad2Deg;
}

inline bool Finite(const eng::Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace animtest
