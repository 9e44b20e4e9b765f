/*
 * Splits label markup into runs of text that share one style, and converts colours between text,
 * floats and packed integers. ParseRichText walks the text once and keeps a stack whose top is the
 * style in force. ApplyTag pushes or pops entries on a copy of that stack, and the copy replaces
 * the original only if the tag was understood. Text gathers in a pending buffer, which is flushed
 * before a change of style and at the end.
 */
#include "engine/render/RichText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

namespace engine::render {

namespace {

struct NamedColor {
    const char* name;
    uint32_t rgba;
};

constexpr NamedColor kNamed[] = {
    {"aqua", 0x00ffffff},    {"black", 0x000000ff},    {"blue", 0x0000ffff},      {"brown", 0xa52a2aff},
    {"cyan", 0x00ffffff},    {"darkblue", 0x0000a0ff}, {"fuchsia", 0xff00ffff},   {"green", 0x008000ff},
    {"grey", 0x808080ff},    {"gray", 0x808080ff},     {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},
    {"magenta", 0xff00ffff}, {"maroon", 0x800000ff},   {"navy", 0x000080ff},      {"olive", 0x808000ff},
    {"orange", 0xffa500ff},  {"purple", 0x800080ff},   {"red", 0xff0000ff},       {"silver", 0xc0c0c0ff},
    {"teal", 0x008080ff},    {"white", 0xffffffff},    {"yellow", 0xffff00ff},
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

Color FromRgba(uint32_t v) {
    return {((v >> 24) & 0xff) / 255.0f, ((v >> 16) & 0xff) / 255.0f, ((v >> 8) & 0xff) / 255.0f,
            (v & 0xff) / 255.0f};
}

// Short forms repeat each digit, and d * 17 does that: 8 becomes 136, or 0x88. So "f80" turns into
// 0xff8800, and the missing alpha is filled with 0xff. A wrong length or a character that is no
// hex digit gives nullopt.
std::optional<Color> ParseHex(std::string_view h) {
    if (h.size() != 3 && h.size() != 4 && h.size() != 6 && h.size() != 8) return std::nullopt;
    const bool shortForm = h.size() <= 4;
    uint32_t v = 0;
    for (char c : h) {
        int d = HexDigit(c);
        if (d < 0) return std::nullopt;
        v = shortForm ? (v << 8) | static_cast<uint32_t>(d * 17) : (v << 4) | static_cast<uint32_t>(d);
    }
    const size_t channels = shortForm ? h.size() : h.size() / 2;
    if (channels == 3) v = (v << 8) | 0xff;
    return FromRgba(v);
}

// Each stack entry holds a complete style, so popping a tag restores the enclosing one without
// undoing anything.
struct Style {
    float size;
    Color color;
    bool bold = false;
    bool italic = false;
};

// Applies one tag's body ("size=20", "/color", "b") to the stack of styles; false when it is not a tag
// this markup knows, so the caller draws it as text.
bool ApplyTag(std::string_view tag, std::vector<std::pair<std::string, Style>>& stack) {
    const Style top = stack.back().second;
    if (!tag.empty() && tag[0] == '/') {
        // The search runs from the innermost tag down to index 1; index 0 is the base style and is
        // never removed.
        std::string_view name = tag.substr(1);
        // Closing a tag that was never opened is ignored, as a forgiving label should.
        for (size_t i = stack.size(); i-- > 1;)
            if (stack[i].first == name) {
                // Tags opened inside the closed one go with it: in "<b><i>x</b>y" the y is neither
                // bold nor italic.
                stack.resize(i);
                return true;
            }
        // A stray closing tag with a known name is swallowed; with another name it stays visible
        // as text.
        return name == "size" || name == "color" || name == "b" || name == "i";
    }
    // Starting from the enclosing style lets nested tags add up.
    Style s = top;
    std::string name;
    if (tag == "b" || tag == "i") {
        (tag == "b" ? s.bold : s.italic) = true;
        name = std::string(tag);
    } else if (tag.starts_with("size=")) {
        std::string_view n = tag.substr(5);
        float v = 0;
        auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), v);
        // The whole value must be a number, so "20px" is refused. Writing !(v > 0) refuses NaN
        // along with zero and negative sizes.
        if (ec != std::errc() || end != n.data() + n.size() || !(v > 0)) return false;
        s.size = v;
        name = "size";
    } else if (tag.starts_with("color=")) {
        std::string_view c = tag.substr(6);
        // Quotes come off only as a matching pair; the length test keeps a lone quote from
        // counting as both ends.
        if (c.size() >= 2 && (c.front() == '"' || c.front() == '\'') && c.back() == c.front())
            c = c.substr(1, c.size() - 2);
        auto color = ParseColor(c);
        if (!color) return false;
        s.color = *color;
        name = "color";
    } else {
        return false;
    }
    stack.emplace_back(name, s);
    return true;
}

} // namespace

std::optional<Color> ParseColor(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (text[0] == '#') return ParseHex(text.substr(1));
    std::string lower(text);
    // The unsigned char parameter matters, because tolower is undefined for negative values other
    // than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    for (const NamedColor& n : kNamed)
        if (lower == n.name) return FromRgba(n.rgba);
    return std::nullopt;
}

uint32_t ToImGuiColor(Color c) {
    // Values are clamped first so that none spills into a neighbouring byte. Orange (1, 0.5, 0, 1)
    // packs to 0xff0080ff.
    auto byte = [](float v) {
        return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return byte(c.a) << 24 | byte(c.b) << 16 | byte(c.g) << 8 | byte(c.r);
}

std::vector<TextRun> ParseRichText(std::string_view text, float baseSize, Color baseColor) {
    std::vector<TextRun> runs;
    std::vector<std::pair<std::string, Style>> stack{{"", Style{baseSize, baseColor}}};
    std::string pending;
    // The run takes its style from the top of the stack, so a flush has to come before the stack
    // is replaced.
    auto flush = [&] {
        if (pending.empty()) return;
        const Style& s = stack.back().second;
        runs.push_back({pending, s.size, s.color, s.bold, s.italic});
        pending.clear();
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                const Style before = stack.back().second;
                std::vector<std::pair<std::string, Style>> trial = stack;
                if (ApplyTag(text.substr(i + 1, close - i - 1), trial)) {
                    const Style& after = trial.back().second;
                    // A tag that changes nothing does not split the text: a second <b> inside bold
                    // keeps the run whole.
                    const bool changed = after.size != before.size || after.color != before.color ||
                                         after.bold != before.bold || after.italic != before.italic;
                    if (changed) flush();
                    stack = std::move(trial);
                    i = close + 1;
                    continue;
                }
            }
        }
        // After an unknown tag only its '<' is consumed here, so a real tag inside it still works:
        // "<<b>x" shows '<' and then a bold x.
        pending += text[i++];
    }
    flush();
    return runs;
}

} // namespace engine::render
