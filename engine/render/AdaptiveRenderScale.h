#pragma once
// AdaptiveRenderScale: picks the share of the screen's width and height the 3D scene is drawn at,
// so that a window keeps 60 frames a second on a machine too slow to draw every pixel of it (a
// software renderer, a small GPU). The interface is always drawn at full resolution.
//
// Policy: fed each drawn frame's work (seconds, the pacer's wait left out), it looks at the median
// of every `kWindow` frames, so a one-off slow frame (the first frames, a hitch) moves nothing.
// - Over 90 % of the frame budget two windows in a row (one alone may be a passing load), it lowers the scale to what would bring the work to 75 % of it
//   (the scene's cost taken as growing with its pixels, the square of the scale), by at least one
//   notch.
// - Every lowering is a trial: the next window shows what it bought. If it bought less than a
//   quarter of what it promised, the pixels are not what makes the frames slow (the scene's vertex
//   work, the game, the present are): the scale goes back where it was, and it is not lowered again
//   until frames get clearly slower than they were at that trial.
// - Under half the budget it raises the scale a notch if the same estimate says the frame would
//   stay under 75 %.
// Scales move in notches of 1/16, between the floor and 1. Pure arithmetic on the times passed in.
#include <array>
#include <optional>

namespace eng {

class AdaptiveRenderScale {
public:
    static constexpr int kWindow = 30;
    static constexpr float kNotch = 1.0f / 16.0f;

    explicit AdaptiveRenderScale(float floor = 0.5f, double budgetSeconds = 1.0 / 60.0);

    // One drawn frame's work. True when scale() changed.
    bool FrameWork(double seconds);
    float scale() const { return scale_; }

private:
    // A lowering whose effect the next window shows.
    struct Trial {
        float from;          // the scale before it
        double medianBefore; // the lower of the two window medians that asked for it
    };

    float Quantise(double s) const;
    float Lowered(double median) const;

    float floor_;
    double budget_;
    float scale_ = 1.0f;
    std::array<double, kWindow> window_{};
    int frames_ = 0;
    std::optional<Trial> trial_;
    // After a trial that did not pay: no lowering until a window's median is over this.
    std::optional<double> lowerAbove_;
    std::optional<double> slowMedian_;  // the last window's median, when it asked for less
};

}  // namespace eng
