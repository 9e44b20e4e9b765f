#pragma once
// Engine colours (0..1 floats) as ImGui's packed 0xAABBGGRR.
#include "engine/Math.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine::render {

uint32_t ToImGuiColor(Color c);
// A label's markup colour ("#ffcc00", "#0f08", "orange") packed for ImGui; nullopt when it is not one.
std::optional<uint32_t> ParseImGuiColor(std::string_view markup);

} // namespace engine::render
