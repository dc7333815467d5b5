// Vibration requests: clamped, empty ones dropped; a machine without rumble ignores them safely.
#include "engine/platform/Vibration.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Vibration, RequestsAreClampedAndEmptyOnesDropped) {
    eng::NullVibration v;
    EXPECT_FALSE(v.available());
    int announced = 0;
    struct : eng::Tracked {} listener;
    v.OnVibrate.Subscribe(listener, [&](float strength, float seconds) {
        ++announced;
        EXPECT_GT(strength, 0.0f);
        EXPECT_LE(seconds, eng::Vibration::kMaxSeconds);
    });
    v.Vibrate();
    v.Vibrate(0.3f, 0.1f);
    v.Vibrate(2.0f, 60.0f);
    v.Vibrate(0.0f, 1.0f);
    v.Vibrate(1.0f, 0.0f);
    v.Vibrate(-1.0f, 1.0f);
    v.Vibrate(std::nanf(""), 1.0f);
    v.Vibrate(1.0f, std::nanf(""));
    ASSERT_EQ(v.requests().size(), 3u);
    EXPECT_EQ(announced, 3);
    EXPECT_FLOAT_EQ(v.requests()[0].strength, 1.0f);
    EXPECT_FLOAT_EQ(v.requests()[0].seconds, eng::Vibration::kDefaultSeconds);
    EXPECT_FLOAT_EQ(v.requests()[1].strength, 0.3f);
    EXPECT_FLOAT_EQ(v.requests()[1].seconds, 0.1f);
    EXPECT_FLOAT_EQ(v.requests()[2].strength, 1.0f);
    EXPECT_FLOAT_EQ(v.requests()[2].seconds, eng::Vibration::kMaxSeconds);
    v.Clear();
    EXPECT_TRUE(v.requests().empty());
}

TEST(Vibration, HapticFormWorksWithOrWithoutADevice) {
    // Test machines have no rumble device; the request must then simply do nothing.
    eng::HapticVibration v;
    v.Vibrate(0.5f, 0.05f);
    SUCCEED() << (v.available() ? "rumble device present" : "no rumble device");
    // Opened later: nothing reaches a device before, the requests are still reported.
    eng::HapticVibration later(false);
    int reported = 0;
    struct : eng::Tracked {} listener;
    later.OnVibrate.Subscribe(listener, [&](float, float) { ++reported; });
    later.Vibrate(0.5f, 0.05f);
    EXPECT_FALSE(later.available());
    later.Open();
    later.Open();
    later.Vibrate(0.5f, 0.05f);
    EXPECT_EQ(reported, 2);
    EXPECT_EQ(later.available(), v.available());
}

}  // namespace
