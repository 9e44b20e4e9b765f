#pragma once
// The one random source of the game. Seed it for a run that repeats exactly. The draws are computed
// here from the raw generator, not through the standard distributions, whose results differ between
// standard libraries.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static void Seed(uint64_t seed) { engine().seed(seed); }
    // Inclusive on both ends.
    static float Range(float minInclusive, float maxInclusive);
    // Upper bound excluded; returns min when max <= min.
    static int Range(int minInclusive, int maxExclusive);
    static float Value() { return Range(0.0f, 1.0f); }

private:
    static std::mt19937_64& engine();
};

} // namespace engine
