#pragma once
// AdaptiveRenderScale: picks the share of the screen's width and height the 3D scene is drawn at,
// so that a window keeps 60 frames a second on a machine too slow to draw every pixel of it (a
// software renderer, a small GPU). The interface is always drawn at full resolution.
//
// Policy: fed each drawn frame's work (seconds, the pacer's wait left out), it looks at the mean of
// every `kWindow` frames. Over 90 % of the frame budget, it lowers the scale to what would bring the
// work to 75 % of it (the scene's cost taken as growing with its pixels, the square of the scale),
// by at least one notch; under half the budget it raises the scale a notch if the same estimate
// says the frame would stay under 75 %. Scales move in notches of 1/16, between the floor and 1.
// Pure arithmetic on the times passed in.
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
    float floor_;
    double budget_;
    float scale_ = 1.0f;
    double sum_ = 0.0;
    int frames_ = 0;
};

}  // namespace eng
