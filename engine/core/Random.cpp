/*
 * A PCG32 generator and its mappings to integer and real ranges. The mappings draw from NextU32(),
 * which advances the state, so the order and number of calls decide later results.
 */
#include "engine/core/Random.h"

namespace eng {

void Random::Seed(std::uint64_t seed) {
    state_ = 0;
    // The increment must be odd for the state to run through all 2^64 values.
    inc_ = (0xda3e39cb94b95bdbULL << 1u) | 1u;
    NextU32();
    state_ += seed;
    NextU32();
}

std::uint32_t Random::NextU32() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    // The mask turns a left shift of 32, undefined for this type, into 0 when rot is 0.
    return (xorshifted >> rot) | (xorshifted << ((0u - rot) & 31u));
}

int Random::Range(int a, int b) {
    // Equal ends use no draw, so the sequence does not move.
    if (a == b) return a;
    // Range(5, 2) becomes Range(3, 6), giving 3 to 5.
    if (b < a) return Range(b + 1, a + 1);
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
    // Lemire: multiply-shift with rejection of the biased low part.
    std::uint64_t m = static_cast<std::uint64_t>(NextU32()) * span;
    auto low = static_cast<std::uint32_t>(m);
    if (low < span) {
        // This is 2^32 mod span: for a span of 10 it is 6, so low parts 0 to 5 are redrawn.
        const std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = static_cast<std::uint64_t>(NextU32()) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(m >> 32u));
}

float Random::Range(float a, float b) {
    const double u = static_cast<double>(NextU32()) / 4294967295.0;  // [0, 1], both ends reachable
    const double v = static_cast<double>(a) + (static_cast<double>(b) - static_cast<double>(a)) * u;
    return static_cast<float>(v);
}

Random& Random::Global() {
    static Random instance;
    return instance;
}

}  // namespace eng
