#include "engine/render/AdaptiveRenderScale.h"

#include <algorithm>
#include <cmath>

namespace eng {

AdaptiveRenderScale::AdaptiveRenderScale(float floor, double budgetSeconds)
    : floor_(std::clamp(floor, 0.25f, 1.0f)), budget_(budgetSeconds > 0.0 ? budgetSeconds : 1.0 / 60.0) {}

bool AdaptiveRenderScale::FrameWork(double seconds) {
    sum_ += std::max(0.0, seconds);
    if (++frames_ < kWindow) return false;
    const double mean = sum_ / frames_;
    sum_ = 0.0;
    frames_ = 0;
    const float before = scale_;
    const auto quantise = [&](double s) {
        return std::clamp(static_cast<float>(std::floor(s / static_cast<double>(kNotch) + 1e-6)) * kNotch, floor_, 1.0f);
    };
    if (mean > 0.9 * budget_) {
        const double fit = static_cast<double>(scale_) * std::sqrt(0.75 * budget_ / mean);
        scale_ = quantise(std::min(fit, static_cast<double>(scale_ - kNotch)));
    } else if (mean < 0.5 * budget_ && scale_ < 1.0f) {
        const float up = std::min(1.0f, scale_ + kNotch);
        const double ratio = static_cast<double>(up) / static_cast<double>(scale_);
        if (mean * ratio * ratio < 0.75 * budget_) scale_ = up;
    }
    return scale_ != before;
}

}  // namespace eng
