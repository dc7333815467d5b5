/*
 * Collects notes in one process-wide list while tracing is on; switching tracing on or off empties
 * the list, and taking the notes leaves it empty for the next frame.
 */
#include "engine/core/FrameTrace.h"

#include <utility>

namespace eng::trace {

namespace {
bool gEnabled = false;
std::vector<std::string> gNotes;
}  // namespace

bool Enabled() { return gEnabled; }

void Enable(bool on) {
    gEnabled = on;
    gNotes.clear();
}

void Note(std::string_view what, std::string_view detail) {
    if (!gEnabled) return;
    std::string note(what);
    if (!detail.empty()) {
        note += ": ";
        note += detail;
    }
    gNotes.push_back(std::move(note));
}

std::vector<std::string> TakeNotes() { return std::exchange(gNotes, {}); }

}  // namespace eng::trace
