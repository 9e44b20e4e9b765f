#pragma once
// 128-bit random identifiers (version 4). New() draws from the system's generator through libuuid and
// is unpredictable; FromRandom() draws the same shape from engine::Random, for uses whose order must
// repeat in a seeded run (shuffling by random keys).
#include <array>
#include <cstdint>
#include <string>

namespace engine {

class Guid {
public:
    using Bytes = std::array<uint8_t, 16>;

    static Bytes New();
    static Bytes FromRandom();
    // "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx", lowercase hexadecimal.
    static std::string ToString(const Bytes& guid);
    static std::string NewString() { return ToString(New()); }
};

} // namespace engine
