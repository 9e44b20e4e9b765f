/*
 * Converts bytes to Base64 text and back, four characters for every three bytes. The string_view
 * Encode views its characters as bytes, and Decode copies what DecodeBytes returns into a string,
 * so the real work sits in one function per direction. No state is kept between calls.
 */
#include "engine/Base64.h"

#include <algorithm>

namespace engine {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int ValueOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

} // namespace

std::string Base64::Encode(std::span<const uint8_t> bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        size_t n = std::min<size_t>(3, bytes.size() - i);
        uint32_t group = uint32_t(bytes[i]) << 16;
        if (n > 1) group |= uint32_t(bytes[i + 1]) << 8;
        if (n > 2) group |= bytes[i + 2];
        // n input bytes fill n + 1 characters and '=' takes the rest. The single byte 0x4D becomes
        // the group 0x4D0000, whose top sextets are 19 and 16, giving "TQ==".
        for (size_t k = 0; k < 4; ++k)
            out += k <= n ? kAlphabet[(group >> (18 - 6 * k)) & 63] : '=';
    }
    return out;
}

std::string Base64::Encode(std::string_view text) {
    return Encode(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

std::optional<std::vector<uint8_t>> Base64::DecodeBytes(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=')
        ++padding;
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    uint32_t group = 0;
    // An '=' before the counted padding reaches ValueOf, gets -1 and fails the decode.
    for (size_t i = 0; i < text.size() - padding; ++i) {
        int v = ValueOf(text[i]);
        if (v < 0) return std::nullopt;
        group = (group << 6) | uint32_t(v);
        if (i % 4 == 3) {
            out.push_back(uint8_t(group >> 16));
            out.push_back(uint8_t(group >> 8));
            out.push_back(uint8_t(group));
            group = 0;
        }
    }
    if (padding == 2) {
        // Two characters carry 12 bits, 4 more than the byte needs. "TQ" gives 0x4D0 and so 0x4D;
        // "TR" gives 0x4D1 and is refused.
        if (group & 0x0f) return std::nullopt;
        out.push_back(uint8_t(group >> 4));
    } else if (padding == 1) {
        if (group & 0x03) return std::nullopt;
        out.push_back(uint8_t(group >> 10));
        out.push_back(uint8_t(group >> 2));
    }
    return out;
}

std::optional<std::string> Base64::Decode(std::string_view text) {
    auto bytes = DecodeBytes(text);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

} // namespace engine
