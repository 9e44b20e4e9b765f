/*
 * Produces 16-byte identifiers from two sources and formats them as text. libuuid sets the version
 * and variant bits itself in New(), while FromRandom() has to stamp them by hand.
 */
#include "engine/Guid.h"

#include "engine/Random.h"

#include <cstring>
#include <uuid/uuid.h>

namespace engine {

Guid::Bytes Guid::New() {
    uuid_t raw;
    uuid_generate_random(raw);
    Bytes out;
    std::memcpy(out.data(), raw, out.size());
    return out;
}

Guid::Bytes Guid::FromRandom() {
    Bytes out;
    for (uint8_t& b : out)
        b = static_cast<uint8_t>(Random::Range(0, 256));
    // The masks keep the random low bits: 0xff becomes 0x4f here and 0xbf in byte 8.
    out[6] = static_cast<uint8_t>((out[6] & 0x0f) | 0x40); // version 4
    out[8] = static_cast<uint8_t>((out[8] & 0x3f) | 0x80); // RFC 4122 variant
    return out;
}

std::string Guid::ToString(const Bytes& guid) {
    uuid_t raw;
    std::memcpy(raw, guid.data(), guid.size());
    // 36 characters plus the terminating zero.
    char text[37];
    uuid_unparse_lower(raw, text);
    return text;
}

} // namespace engine
