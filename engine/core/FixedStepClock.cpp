#include "engine/core/FixedStepClock.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// How early a frame may come and still run its step: an eighth of a step (2 ms at 60 Hz).
constexpr double kEarlyFraction = 0.125;
}  // namespace

FixedStepClock::FixedStepClock(double step, int maxStepsPerFrame)
    : step_(step > 0.0 ? step : 1.0 / 60.0), maxSteps_(std::max(1, maxStepsPerFrame)) {}

void FixedStepClock::Reset() {
    started_ = false;
    carried_ = 0.0;
}

int FixedStepClock::Advance(double now) {
    if (!started_) {
        started_ = true;
        last_ = now;
        carried_ = 0.0;
        return 1;
    }
    const double elapsed = std::max(0.0, now - last_);  // a clock that steps back runs nothing
    last_ = now;
    carried_ += elapsed;
    const double due = std::floor((carried_ + kEarlyFraction * step_) / step_);
    if (due > static_cast<double>(maxSteps_)) {
        carried_ = 0.0;  // the backlog is dropped, not caught up
        return maxSteps_;
    }
    const int steps = static_cast<int>(due);
    carried_ -= static_cast<double>(steps) * step_;
    return steps;
}

float FixedStepClock::blend() const {
    return static_cast<float>(std::clamp(carried_ / step_, 0.0, 1.0));
}

}  // namespace eng
