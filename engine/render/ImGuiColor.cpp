/*
 * Packs clamped, rounded channels with red in the lowest byte: (1, 0.5, 0, 1) becomes 0xFF0080FF.
 * Markup is parsed first, and a failed parse gives nullopt.
 */
#include "engine/render/ImGuiColor.h"

#include "engine/widgets/RichText.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

uint32_t ToImGuiColor(Color c) {
    auto byte = [](float v) {
        return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return byte(c.a) << 24 | byte(c.b) << 16 | byte(c.g) << 8 | byte(c.r);
}

std::optional<uint32_t> ParseImGuiColor(std::string_view markup) {
    auto c = RichText::ParseColor(markup);
    if (!c) return std::nullopt;
    return ToImGuiColor(*c);
}

} // namespace engine::render
