#pragma once
// Standard Base64 (RFC 4648 alphabet with "+" and "/", "=" padding, no line breaks).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Base64 {
public:
    static std::string Encode(std::span<const uint8_t> bytes);
    static std::string Encode(std::string_view text);
    // Strict: the length is a multiple of 4, padding only at the end, no spaces or line breaks, and the
    // unused bits of the last group are zero. Anything else is empty, so a damaged text is never
    // half-read.
    static std::optional<std::vector<uint8_t>> DecodeBytes(std::string_view text);
    static std::optional<std::string> Decode(std::string_view text);
};

} // namespace engine
