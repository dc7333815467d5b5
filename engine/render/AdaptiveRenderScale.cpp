#include "engine/render/AdaptiveRenderScale.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace eng {

namespace {

// What a trial must buy, as a share of what it promised, to be kept.
constexpr double kTrialPays = 0.25;
// How much slower than at a trial that did not pay frames must get before lowering is tried again.
constexpr double kRetryGrowth = 1.5;

}  // namespace

AdaptiveRenderScale::AdaptiveRenderScale(float floor, double budgetSeconds)
    : floor_(std::clamp(floor, 0.25f, 1.0f)), budget_(budgetSeconds > 0.0 ? budgetSeconds : 1.0 / 60.0) {}

float AdaptiveRenderScale::Quantise(double s) const {
    return std::clamp(static_cast<float>(std::floor(s / static_cast<double>(kNotch) + 1e-6)) * kNotch, floor_, 1.0f);
}

float AdaptiveRenderScale::Lowered(double median) const {
    const double fit = static_cast<double>(scale_) * std::sqrt(0.75 * budget_ / median);
    return Quantise(std::min(fit, static_cast<double>(scale_ - kNotch)));
}

bool AdaptiveRenderScale::FrameWork(double seconds) {
    window_[static_cast<std::size_t>(frames_)] = std::max(0.0, seconds);
    if (++frames_ < kWindow) return false;
    frames_ = 0;
    auto middle = window_.begin() + kWindow / 2;
    std::nth_element(window_.begin(), middle, window_.end());
    const double median = *middle;
    const float before = scale_;

    if (trial_) {
        const Trial trial = *trial_;
        trial_.reset();
        const double kept = static_cast<double>(scale_) / static_cast<double>(trial.from);
        const double promised = trial.medianBefore * (1.0 - kept * kept);
        if (trial.medianBefore - median < kTrialPays * promised) {
            scale_ = trial.from;
            lowerAbove_ = kRetryGrowth * trial.medianBefore;
            return scale_ != before;
        }
    }

    // Two windows in a row over the budget: one alone may be a passing load (a level being set up).
    const bool slow = median > 0.9 * budget_ && (!lowerAbove_ || median > *lowerAbove_);
    const std::optional<double> slowBefore = std::exchange(slowMedian_, slow ? std::optional(median) : std::nullopt);
    if (slow && slowBefore && scale_ > floor_) {
        lowerAbove_.reset();
        slowMedian_.reset();
        const double asking = std::min(median, *slowBefore);
        scale_ = Lowered(asking);
        trial_ = Trial{before, asking};
    } else if (median < 0.5 * budget_ && scale_ < 1.0f) {
        const float up = std::min(1.0f, scale_ + kNotch);
        const double ratio = static_cast<double>(up) / static_cast<double>(scale_);
        if (median * ratio * ratio < 0.75 * budget_) scale_ = up;
    }
    return scale_ != before;
}

}  // namespace eng
