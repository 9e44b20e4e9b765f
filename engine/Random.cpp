#include "engine/Random.h"

namespace engine {

std::mt19937_64& Random::engine() {
    static std::mt19937_64 e(0x5eed);
    return e;
}

float Random::Range(float lo, float hi) {
    // 24 random bits over [0, 2^24] inclusive so that both ends can be drawn.
    uint64_t bits = engine()() >> 40;
    double u = static_cast<double>(bits) / static_cast<double>((1ull << 24) - 1);
    return static_cast<float>(lo + (static_cast<double>(hi) - lo) * u);
}

int Random::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
    // Rejection keeps every value equally likely.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    do {
        r = engine()();
    } while (r >= limit);
    return static_cast<int>(lo + static_cast<int64_t>(r % span));
}

} // namespace engine
