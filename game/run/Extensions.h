#pragma once
// Small helpers shared by the run controller and the track.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace game {

struct Extensions {
    // Shuffles in place: for i from 0 to n - 2, j = a uniform integer in [i, n) from the global random
    // source, swap elements i and j (j may equal i). 0 or 1 element: unchanged and nothing is drawn.
    template <class T>
    static void Shuffle(std::vector<T>& ts) {
        const std::size_t n = ts.size();
        if (n < 2) return;
        for (std::size_t i = 0; i + 1 < n; ++i) {
            const auto j = static_cast<std::size_t>(
                eng::Random::Global().Range(static_cast<int>(i), static_cast<int>(n)));
            if (i != j) std::swap(ts[i], ts[j]);
        }
    }

    // A copy's name without every "(Clone)" in it: the identifier the catalogue and the quests use.
    static std::string StripClone(const std::string& name);
};

}  // namespace game
