#pragma once
// The markup of interface labels: <b>, <i>, <size=N>, <color=name>, <color=#rrggbb> or #rrggbbaa
// (also #rgb, #rgba), each closed by its own </b>, </i>, </size>, </color>. A tag left open runs to
// the end of the text; a closing tag with nothing to close and anything that is not one of these tags
// stays as literal text. Layout and drawing both read the runs, so measured and drawn text agree.
#include "engine/Math.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct TextRun {
    std::string text; // UTF-8, may hold '\n'
    float size = 14;
    Color color{1, 1, 1, 1};
    bool bold = false;
    bool italic = false;
    bool operator==(const TextRun&) const = default;
};

struct TextLine {
    std::vector<TextRun> runs;
    float width = 0;
    float height = 0; // the tallest run's line height
};

class RichText {
public:
    // Pieces of the text with one style each, in order; neighbours with equal styles are merged.
    static std::vector<TextRun> Parse(std::string_view text, float size, Color color, bool bold = false,
                                      bool italic = false);
    // The text without its markup.
    static std::string Strip(std::string_view text);
    static std::optional<Color> ParseColor(std::string_view value);

    // A simple measure: each character is 0.55 of its size wide (0.6 when bold), a line is 1.2 times
    // its tallest size high, times lineSpacing. No wrapping: lines break only at '\n'.
    static std::vector<TextLine> Lines(const std::vector<TextRun>& runs, float lineSpacing = 1);
    static Vec2 Measure(const std::vector<TextRun>& runs, float lineSpacing = 1);
    static float RunWidth(const TextRun& run);
    static float LineHeight(float size, float lineSpacing = 1) { return size * 1.2f * lineSpacing; }
    static size_t CodePoints(std::string_view utf8);
};

} // namespace engine
