// The time server's answer, as the game reads it: any text either parses to a time that formats back
// to the very same text, or is refused.
#include "core/DateTime.h"
#include "tests/fuzz/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto parsed = curator::DateTime::Parse(text);
    if (!parsed) return 0;
    FUZZ_CHECK(curator::DateTime::Format(*parsed) == text);
    FUZZ_CHECK(curator::DateTime::Parse(curator::DateTime::Format(*parsed)) == parsed);
    return 0;
}
