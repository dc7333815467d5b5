#pragma once
// FrameStats: how smooth a windowed run was, for `plinkora --frame-stats FILE`.
//
// Per drawn frame it keeps the interval between this frame's present and the previous one (what the
// player sees) and the frame's work (from the start of the frame to the end of its present, the
// pacer's waits left out: before the frame, and the finished frame's hold for its moment). At the end it writes one JSON object to FILE and a line to the log:
//   frames, seconds, fps                    drawn frames, wall seconds from the first present, their ratio
//   interval_p50_ms, interval_p99_ms, worst_ms   the frame intervals
//   work_p50_ms, work_p99_ms                the frames' work
//   hitch_ms_per_s                          time beyond a 60 Hz period (16.7 ms) summed over the
//                                           intervals that ran over it, per wall second
//   first_frame_ms                          process start to the end of the first present
//   steps_per_s                             simulation steps per wall second (60 when game time keeps up)
//   peak_rss_mb                             the process's peak resident size
// Times come from the caller, so the arithmetic is testable without a clock.
#include <string>
#include <vector>

namespace app {

struct FrameFigures {
    int frames = 0;
    double seconds = 0.0, fps = 0.0;
    double intervalP50Ms = 0.0, intervalP99Ms = 0.0, worstMs = 0.0;
    double workP50Ms = 0.0, workP99Ms = 0.0;
    double hitchMsPerSecond = 0.0;
    double firstFrameMs = 0.0;
    double stepsPerSecond = 0.0;
    double peakRssMb = 0.0;

    std::string ToJson() const;
};

class FrameStats {
public:
    // Seconds since the process started (the launch), on the steady clock.
    static double SinceLaunch();

    // One drawn frame: its present ended at `presented` (seconds since launch), it did `work`
    // seconds of work (the pacer's waits left out), and it ran `steps` simulation steps.
    void FrameDrawn(double presented, double work, int steps);

    FrameFigures Figures() const;

private:
    std::vector<float> intervals_, work_;
    double firstPresent_ = -1.0, lastPresent_ = -1.0;
    long long steps_ = 0;
};

// One JSON line per drawn frame, for `plinkora --frame-trace FILE`: the frame's number, its game time
// "t" (seconds, after its steps), its start "at_ms" (since launch), its "steps", the milliseconds of
// its steps, its draw (the scene's draw lists handed to the driver), its present (the swap, where a
// software renderer finishes the frame's pixels), the "hold_ms" its finished pixels waited for their
// moment (not work), and its whole "work_ms", the "draws", "instances"
// and "triangles" it drew, and "notes": the one-off
// work done in it (eng::trace) and the events the run logged in it. The notes of the start-up come
// with the first frame.
struct TracedFrame {
    long long frame = 0;
    double gameSeconds = 0.0, startMs = 0.0;
    int steps = 0;
    double stepMs = 0.0, drawMs = 0.0, presentMs = 0.0, holdMs = 0.0, workMs = 0.0;
    int draws = 0, instances = 0;
    long long triangles = 0;
    std::vector<std::string> notes;

    std::string ToJson() const;
};

// The peak resident size of this process (VmHWM), in MB; 0 where it cannot be read.
double PeakResidentMb();

}  // namespace app
