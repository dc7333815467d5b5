#pragma once
// FixedStepClock: keeps game time on the wall clock for a windowed loop. The simulation always
// advances in fixed steps of 1/60 s; the clock says how many steps each drawn frame must run so that
// game time keeps pace with real time, and how far the drawn frame lies between the last two steps.
//
// Contract:
// - Advance(now) once per drawn frame, with the wall time in seconds. The first call runs one step.
//   Then every call runs as many steps as the time since the previous call holds (the remainder is
//   carried to the next frame), but never more than maxStepsPerFrame: a stall (a breakpoint, a
//   dragged window, a machine too slow even for the cap) costs game time instead of a burst of
//   catch-up steps.
// - A frame that comes a little early (within a small fraction of a step, the jitter of a timer or
//   of vsync) still runs its step, borrowed from the next frame, so a display paced at the step's
//   rate runs exactly one step per frame instead of zero, then two.
// - blend() is the fraction of a step the wall clock has run past the last step, in [0, 1]: the
//   renderer draws poses that far from the previous step towards the last one (see
//   RenderSystem::Draw). It changes nothing in the simulation.
// Pure arithmetic on the times passed in: no clock is read and nothing waits here.
namespace eng {

class FixedStepClock {
public:
    static constexpr int kDefaultMaxSteps = 4;

    explicit FixedStepClock(double step = 1.0 / 60.0, int maxStepsPerFrame = kDefaultMaxSteps);

    // The steps to run for the frame that starts at `nowSeconds`.
    int Advance(double nowSeconds);
    float blend() const;
    // Forgets the past: the next Advance() runs one step (after a pause, or a new run).
    void Reset();

    double step() const { return step_; }
    int maxStepsPerFrame() const { return maxSteps_; }

private:
    double step_;
    int maxSteps_;
    double last_ = 0.0;
    double carried_ = 0.0;  // wall time not yet turned into steps (slightly below zero after a borrow)
    bool started_ = false;
};

}  // namespace eng
