/*
 * Appends progression events as JSON lines to one file and then raises each of them to listeners.
 * ProgressionEvent opens the file itself when Initialize has not run yet, so callers need no fixed
 * order. Opening and writing share warned_, so together they log one warning at most.
 */
#include "engine/services/AnalyticsService.h"

#include "engine/core/JsonLine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {

const char* ToString(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start: return "Start";
        case ProgressionStatus::Complete: return "Complete";
        case ProgressionStatus::Fail: return "Fail";
    }
    return "Unknown";
}

JsonLinesAnalyticsService::JsonLinesAnalyticsService(std::string path) : path_(std::move(path)) {}

void JsonLinesAnalyticsService::Initialize() {
    if (initialized_) return;
    // Set before the open, so a failed open is not tried again by each later event.
    initialized_ = true;
    out_.open(path_, std::ios::app);
    if (!out_ && !warned_) {
        warned_ = true;
        spdlog::warn("analytics: cannot open '{}'; progression events are not recorded", path_);
    }
}

void JsonLinesAnalyticsService::ProgressionEvent(ProgressionStatus status, const std::string& name) {
    if (!initialized_) Initialize();
    if (out_) {
        out_ << JsonLine().Add("time", Time::time()).Add("status", ToString(status)).Add("name", name).Str()
             << '\n';
        out_.flush();
        if (!out_ && !warned_) {
            warned_ = true;
            spdlog::warn("analytics: writing '{}' failed; later events may be lost", path_);
        }
    }
    // Raised whether or not the line reached the file.
    OnProgression.Raise(status, name);
}

}  // namespace eng
