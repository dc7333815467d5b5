#pragma once
// The one seedable random source. All randomness of a run comes from Random::Global(), so the same
// seed and the same input give the same run. The generator and the mappings are our own (PCG32 with
// Lemire's unbiased range reduction), so results do not depend on the standard library in use.
#include <cstdint>

namespace eng {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }

    void Seed(std::uint64_t seed);

    // Uniform integer in [a, b): b is excluded; a when b equals a. When b < a the result is in (b, a].
    int Range(int a, int b);
    // Uniform real in [a, b]: both ends included.
    float Range(float a, float b);
    // Uniform real in [0, 1].
    float Value() { return Range(0.0f, 1.0f); }

    std::uint32_t NextU32();

    // The process-wide source used by the engine and the game.
    static Random& Global();

private:
    std::uint64_t state_ = 0;
    std::uint64_t inc_ = 0;
};

}  // namespace eng
