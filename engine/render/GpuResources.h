#pragma once
// Bookkeeping between CPU-side resources (meshes, textures) and the GPU copies a backend makes.
//
// Every mesh and texture has an id that is never reused in a run. When one is destroyed its id is
// queued here, and the GL backend frees the matching GPU objects at its next frame, with its context
// current (a destructor can run at any time, even when no context exists). Nothing is queued while
// no GL backend is alive, so headless runs keep no list.
#include <cstdint>
#include <vector>

namespace eng::gpu {

enum class Kind { Mesh, Texture };

std::uint64_t NextId();
void Released(Kind kind, std::uint64_t id);
// Moves the queued ids of `kind` into `out` (cleared first).
void TakeReleased(Kind kind, std::vector<std::uint64_t>& out);
// Turned on by a GL backend while it lives (counted, so nested backends work).
void AddTracker();
void RemoveTracker();

}  // namespace eng::gpu
