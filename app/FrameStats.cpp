/*
 * Collects the timing of drawn frames and turns it into summary figures and JSON text. FrameDrawn
 * stores times in seconds as frames arrive, in order of presentation; Figures can then be called
 * at any point and works everything out afresh in milliseconds, without changing what was
 * collected. TracedFrame is separate: its caller fills it in, and it only formats itself.
 */
#include "app/FrameStats.h"

#include <algorithm>
#include <chrono>
#include <fstream>

#include <spdlog/fmt/fmt.h>

#include "engine/core/JsonLine.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;
// Taken while the program's statics are set up, before main(): as close to the launch as the
// program itself can see.
const Clock::time_point kLaunch = Clock::now();

constexpr double kPeriod60 = 1.0 / 60.0;

// Nearest rank, without interpolation: for 100 values and p = 0.99 the index is 0.99 * 99 + 0.5,
// cut to 98, the second largest. Takes a copy because nth_element reorders it.
double Percentile(std::vector<float> v, double p) {
    if (v.empty()) return 0.0;
    const auto k = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
    return static_cast<double>(v[k]);
}

}  // namespace

double FrameStats::SinceLaunch() { return std::chrono::duration<double>(Clock::now() - kLaunch).count(); }

// The first frame has no predecessor and adds no interval, so intervals_ stays one shorter than
// work_.
void FrameStats::FrameDrawn(double presented, double work, int steps) {
    if (firstPresent_ < 0.0) firstPresent_ = presented;
    else intervals_.push_back(static_cast<float>(presented - lastPresent_));
    lastPresent_ = presented;
    work_.push_back(static_cast<float>(work));
    steps_ += steps;
}

FrameFigures FrameStats::Figures() const {
    FrameFigures f;
    f.frames = static_cast<int>(work_.size());
    f.firstFrameMs = firstPresent_ >= 0.0 ? firstPresent_ * 1000.0 : 0.0;
    f.seconds = firstPresent_ >= 0.0 ? lastPresent_ - firstPresent_ : 0.0;
    if (f.seconds > 0.0) {
        // Counts intervals, not frames: 61 frames presented over one second are 60 fps.
        f.fps = static_cast<double>(intervals_.size()) / f.seconds;
        double over = 0.0;
        for (float i : intervals_)
            if (static_cast<double>(i) > kPeriod60) over += static_cast<double>(i) - kPeriod60;
        // A 50 ms interval contributes its 33.3 ms beyond the period; over a 2 s run that alone
        // gives 16.7.
        f.hitchMsPerSecond = over * 1000.0 / f.seconds;
        f.stepsPerSecond = static_cast<double>(steps_) / f.seconds;
    }
    f.intervalP50Ms = Percentile(intervals_, 0.5) * 1000.0;
    f.intervalP99Ms = Percentile(intervals_, 0.99) * 1000.0;
    f.worstMs = intervals_.empty() ? 0.0 : static_cast<double>(*std::max_element(intervals_.begin(), intervals_.end())) * 1000.0;
    f.workP50Ms = Percentile(work_, 0.5) * 1000.0;
    f.workP99Ms = Percentile(work_, 0.99) * 1000.0;
    f.peakRssMb = PeakResidentMb();
    return f;
}

std::string FrameFigures::ToJson() const {
    // Doubled braces are fmt's way to print a single one.
    return fmt::format(
        "{{\"frames\":{},\"seconds\":{:.2f},\"fps\":{:.1f},\"interval_p50_ms\":{:.2f},\"interval_p99_ms\":{:.2f},"
        "\"worst_ms\":{:.2f},\"work_p50_ms\":{:.2f},\"work_p99_ms\":{:.2f},\"hitch_ms_per_s\":{:.1f},"
        "\"first_frame_ms\":{:.1f},\"steps_per_s\":{:.2f},\"peak_rss_mb\":{:.1f}}}",
        frames, seconds, fps, intervalP50Ms, intervalP99Ms, worstMs, workP50Ms, workP99Ms, hitchMsPerSecond,
        firstFrameMs, stepsPerSecond, peakRssMb);
}

std::string TracedFrame::ToJson() const {
    std::string notesJson = "[";
    for (std::size_t i = 0; i < notes.size(); ++i) {
        if (i) notesJson += ',';
        eng::JsonLine::AppendQuoted(notesJson, notes[i]);
    }
    notesJson += ']';
    // The notes are already a JSON array, each one quoted above, so they go in raw.
    return eng::JsonLine()
        .Add("frame", frame)
        .Add("t", gameSeconds)
        .Add("at_ms", startMs)
        .Add("steps", steps)
        .Add("step_ms", stepMs)
        .Add("draw_ms", drawMs)
        .Add("present_ms", presentMs)
        .Add("hold_ms", holdMs)
        .Add("work_ms", workMs)
        .Add("draws", draws)
        .Add("instances", instances)
        .Add("triangles", triangles)
        .AddRaw("notes", notesJson)
        .Str();
}

double PeakResidentMb() {
    std::ifstream in("/proc/self/status");
    // The figure follows the 6 characters of the label and is in kB; stod skips the blanks before
    // it and stops at the unit. If the file can't be opened, the loop never runs.
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0.0;
}

}  // namespace app
