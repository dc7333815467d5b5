/*
 * Hands out ids from 1 upward and queues released ones per kind while a tracker is registered; the
 * state is plain globals without locks, so calls must not overlap across threads.
 */
#include "engine/render/GpuResources.h"

namespace eng::gpu {

namespace {
std::uint64_t g_nextId = 0;
int g_trackers = 0;
std::vector<std::uint64_t> g_released[2];
}  // namespace

std::uint64_t NextId() { return ++g_nextId; }

void Released(Kind kind, std::uint64_t id) {
    if (g_trackers > 0) g_released[static_cast<int>(kind)].push_back(id);
}

void TakeReleased(Kind kind, std::vector<std::uint64_t>& out) {
    out.clear();
    // The swap leaves the queue empty and gives it the caller's old buffer.
    out.swap(g_released[static_cast<int>(kind)]);
}

void AddTracker() { ++g_trackers; }

void RemoveTracker() {
    if (--g_trackers <= 0) {
        g_trackers = 0;
        g_released[0].clear();
        g_released[1].clear();
    }
}

}  // namespace eng::gpu
