#pragma once
// FrameTrace: notes of the one-off work done while a frame runs (a template copied into the scene,
// a shader program linked, a texture uploaded, a draw state first used, a particle system started),
// so a slow frame can be matched with what happened in it (`plinkora --frame-trace FILE`).
//
// Off by default, and then Note() costs one test of a flag: callers build no text unless Enabled().
// One thread at a time: the frame loop and what it calls, and before the first frame the start-up's
// build (on a worker while the window opens, which notes nothing). The loop takes the notes once
// per drawn frame.
#include <string>
#include <string_view>
#include <vector>

namespace eng::trace {

bool Enabled();
void Enable(bool on);

// Notes `what` (a short kind: "instantiate", "program", ...) with an optional detail.
void Note(std::string_view what, std::string_view detail = {});

// The notes made since the last call, each "what" or "what: detail", in the order noted.
std::vector<std::string> TakeNotes();

}  // namespace eng::trace
