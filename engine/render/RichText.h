#pragma once
// The markup labels use: <size=N>...</size>, <color=#RRGGBB[AA]> or <color=name>...</color>, <b> and
// <i> (kept as flags; the one font has no bold or italic face). Unknown or broken tags are drawn as
// plain text, the way a player would see a typo.
#include "engine/Math.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::render {

struct TextRun {
    std::string text;
    float size = 14;
    Color color{1, 1, 1, 1};
    bool bold = false;
    bool italic = false;
};

// "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a colour name ("red", "orange", ...); nullopt otherwise.
std::optional<Color> ParseColor(std::string_view text);
// ImGui's packed colour: 0xAABBGGRR.
uint32_t ToImGuiColor(Color c);
// Runs of equal style, in order; text with no tags is one run.
std::vector<TextRun> ParseRichText(std::string_view text, float baseSize, Color baseColor);

} // namespace engine::render
