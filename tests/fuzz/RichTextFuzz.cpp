// Label markup from anywhere (a scene, a stored player name): parsing, stripping and measuring never
// fail, every run has a drawable size, and no markup makes text out of nothing.
#include "engine/widgets/RichText.h"
#include "tests/fuzz/FuzzCheck.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto runs = engine::RichText::Parse(text, 14, {1, 1, 1, 1});
    size_t shown = 0;
    for (const auto& run : runs) {
        FUZZ_CHECK(std::isfinite(run.size) && run.size > 0);
        shown += run.text.size();
    }
    FUZZ_CHECK(shown <= text.size());
    FUZZ_CHECK(engine::RichText::Strip(text).size() == shown);
    engine::Vec2 extent = engine::RichText::Measure(runs);
    FUZZ_CHECK(std::isfinite(extent.x) && std::isfinite(extent.y) && extent.x >= 0 && extent.y >= 0);
    engine::RichText::CodePoints(text);
    return 0;
}
