/*
 * Turns text with inline style tags into runs of uniform style, then splits those runs into lines
 * and estimates their size. Parser walks the text once, changing its open-tag state at each
 * accepted tag and adding other characters to the current run; a tag it does not accept stays in
 * the text as written. Lines cuts the runs at newlines, and Measure adds up what Lines returns.
 * Widths come from a count of code points, not from a font.
 */
#include "engine/widgets/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>

namespace engine {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char matters for UTF-8 text: tolower is undefined for negative values
    // other than EOF, which bytes above 127 become where char is signed.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Unquote(std::string_view v) {
    // The length check keeps a lone quote from counting as both ends. Only one matching pair is
    // removed.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// A size is a finite, positive number: from_chars also reads "nan" and "inf". Limit: 10,000, past any
// window's side; a size near the float's largest (1e38) would make a line's measure infinite.
constexpr float kLargestSize = 10000;

std::optional<float> ParseNumber(std::string_view v) {
    float f = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), f);
    // The number must fill the whole value, so "20px" is refused, as is " 20", since from_chars
    // skips no spaces.
    if (ec != std::errc() || end != v.data() + v.size() || !std::isfinite(f) || f <= 0 || f > kLargestSize)
        return std::nullopt;
    return f;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The style the text starts with. Bold and italic are counts so that they can be added to those of
// the open tags.
struct Style {
    float size;
    Color color;
    int bold = 0;
    int italic = 0;
};

// The open tags of each kind; a closing tag closes the latest of its own kind.
struct Stacks {
    std::vector<float> sizes;
    std::vector<Color> colors;
    // A count is enough here, because open bold tags do not differ from one another as sizes and
    // colours do.
    int bold = 0;
    int italic = 0;
};

// Good for one Run, which moves the runs out and leaves any unclosed tags on the stacks. The base
// style stays outside the stacks, so no closing tag can remove it: in text that is bold from the
// start, "</b>" is shown as text.
class Parser {
public:
    Parser(float size, Color color, bool bold, bool italic)
        : base_{size, color, bold ? 1 : 0, italic ? 1 : 0} {}

    // Linear in the text: the next '>' is searched for again only once the parse has passed the last
    // one found, so a long run of '<' costs one scan, not one per character.
    std::vector<TextRun> Run(std::string_view text) {
        size_t i = 0;
        size_t close = 0;
        bool closeKnown = false;
        while (i < text.size()) {
            if (text[i] == '<') {
                if (!closeKnown || (close != std::string_view::npos && close <= i)) {
                    close = text.find('>', i + 1);
                    closeKnown = true;
                }
                // A tag holds no '<'; the search stops at the '>' instead of running to the text's end.
                bool isTag = close != std::string_view::npos &&
                             text.substr(i + 1, close - i - 1).find('<') == std::string_view::npos;
                // When the tag is refused, only the '<' is added as text and the parse goes on
                // right after it, so in "<foo>" all five characters stay visible.
                if (isTag && ApplyTag(text.substr(i + 1, close - i - 1))) {
                    i = close + 1;
                    continue;
                }
            }
            Append(text[i]);
            ++i;
        }
        return std::move(runs_);
    }

private:
    TextRun Current() const {
        TextRun r;
        r.size = stacks_.sizes.empty() ? base_.size : stacks_.sizes.back();
        r.color = stacks_.colors.empty() ? base_.color : stacks_.colors.back();
        r.bold = base_.bold + stacks_.bold > 0;
        r.italic = base_.italic + stacks_.italic > 0;
        return r;
    }

    void Append(char c) {
        TextRun style = Current();
        // A run starts only when a character arrives, not at a tag. So "a<b></b>c" gives a single
        // run "ac", and no run is ever empty. Text is added byte by byte, which keeps multi-byte
        // characters whole, since '<' and '>' never occur inside one in UTF-8.
        if (runs_.empty() || !SameStyle(runs_.back(), style)) {
            runs_.push_back(style);
        }
        runs_.back().text.push_back(c);
    }

    static bool SameStyle(const TextRun& a, const TextRun& b) {
        return a.size == b.size && a.color == b.color && a.bold == b.bold && a.italic == b.italic;
    }

    // Returns false for an unknown name, a bad value or a closing tag with nothing open, and then
    // leaves the stacks as they were. The name is matched without regard to case but is not
    // trimmed, so "< b>" is no tag.
    bool ApplyTag(std::string_view tag) {
        std::string name = Lower(tag.substr(0, tag.find('=')));
        std::string_view value =
            tag.find('=') == std::string_view::npos ? "" : Unquote(tag.substr(tag.find('=') + 1));
        if (name == "b" && value.empty()) return ++stacks_.bold, true;
        if (name == "i" && value.empty()) return ++stacks_.italic, true;
        if (name == "/b") return stacks_.bold > 0 ? (--stacks_.bold, true) : false;
        if (name == "/i") return stacks_.italic > 0 ? (--stacks_.italic, true) : false;
        if (name == "size") {
            auto n = ParseNumber(value);
            if (!n) return false;
            stacks_.sizes.push_back(*n);
            return true;
        }
        if (name == "color") {
            auto c = RichText::ParseColor(value);
            if (!c) return false;
            stacks_.colors.push_back(*c);
            return true;
        }
        if (name == "/size") return PopIfAny(stacks_.sizes);
        if (name == "/color") return PopIfAny(stacks_.colors);
        return false;
    }

    template <class T> static bool PopIfAny(std::vector<T>& v) {
        if (v.empty()) return false;
        v.pop_back();
        return true;
    }

    Style base_;
    Stacks stacks_;
    std::vector<TextRun> runs_;
};

} // namespace

std::vector<TextRun> RichText::Parse(std::string_view text, float size, Color color, bool bold, bool italic) {
    return Parser(size, color, bold, italic).Run(text);
}

std::string RichText::Strip(std::string_view text) {
    std::string out;
    // The size and colour given here do not reach the result. Using the same parser means that
    // exactly the tags Parse accepts are removed.
    for (const auto& r : Parse(text, 1, {1, 1, 1, 1}))
        out += r.text;
    return out;
}

std::optional<Color> RichText::ParseColor(std::string_view value) {
    static const std::map<std::string, Color> named = {
        {"aqua", {0, 1, 1, 1}},
        {"black", {0, 0, 0, 1}},
        {"blue", {0, 0, 1, 1}},
        {"brown", {0.647f, 0.165f, 0.165f, 1}},
        {"cyan", {0, 1, 1, 1}},
        {"darkblue", {0, 0, 0.627f, 1}},
        {"fuchsia", {1, 0, 1, 1}},
        {"green", {0, 0.502f, 0, 1}},
        {"grey", {0.502f, 0.502f, 0.502f, 1}},
        {"gray", {0.502f, 0.502f, 0.502f, 1}},
        {"lightblue", {0.678f, 0.847f, 0.902f, 1}},
        {"lime", {0, 1, 0, 1}},
        {"magenta", {1, 0, 1, 1}},
        {"maroon", {0.502f, 0, 0, 1}},
        {"navy", {0, 0, 0.502f, 1}},
        {"olive", {0.502f, 0.502f, 0, 1}},
        {"orange", {1, 0.647f, 0, 1}},
        {"purple", {0.502f, 0, 0.502f, 1}},
        {"red", {1, 0, 0, 1}},
        {"silver", {0.753f, 0.753f, 0.753f, 1}},
        {"teal", {0, 0.502f, 0.502f, 1}},
        {"white", {1, 1, 1, 1}},
        {"yellow", {1, 1, 0, 1}},
    };
    // Must come before value[0] is read.
    if (value.empty()) return std::nullopt;
    if (value[0] != '#') {
        auto it = named.find(Lower(value));
        if (it == named.end()) return std::nullopt;
        return it->second;
    }
    std::string_view hex = value.substr(1);
    std::vector<int> d;
    for (char c : hex) {
        int v = HexDigit(c);
        if (v < 0) return std::nullopt;
        d.push_back(v);
    }
    // Alpha starts at 1 and keeps that value when only 3 or 6 digits are given.
    Color out{0, 0, 0, 1};
    if (d.size() == 3 || d.size() == 4) {
        // Times 17 doubles the digit, as in 8 to 0x88 = 136, so that f reaches the full 255.
        for (size_t i = 0; i < d.size(); ++i)
            out[static_cast<int>(i)] = d[i] * 17 / 255.0f;
    } else if (d.size() == 6 || d.size() == 8) {
        for (size_t i = 0; i < d.size() / 2; ++i)
            out[static_cast<int>(i)] = (d[2 * i] * 16 + d[2 * i + 1]) / 255.0f;
    } else {
        return std::nullopt;
    }
    return out;
}

size_t RichText::CodePoints(std::string_view utf8) {
    // UTF-8 continuation bytes have the form 10xxxxxx; counting the others counts each character's
    // first byte. A two-byte "é" counts as one.
    return static_cast<size_t>(std::count_if(
        utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

float RichText::RunWidth(const TextRun& run) {
    // An average advance per character: five characters at size 20 measure 55, or 60 in bold.
    return static_cast<float>(CodePoints(run.text)) * run.size * (run.bold ? 0.6f : 0.55f);
}

// A newline ends a line, and there is always at least one line: "a\n" gives two, the second
// without runs.
std::vector<TextLine> RichText::Lines(const std::vector<TextRun>& runs, float lineSpacing) {
    std::vector<TextLine> lines(1);
    float lastSize = runs.empty() ? 0 : runs.front().size;
    auto finish = [&](TextLine& line) {
        float h = 0;
        for (const auto& r : line.runs)
            h = std::max(h, LineHeight(r.size, lineSpacing));
        // A blank line has no run to take its height from, so it uses the size of the run being
        // split when it ended.
        line.height = line.runs.empty() ? LineHeight(lastSize, lineSpacing) : h;
        line.width = 0;
        for (const auto& r : line.runs)
            line.width += RunWidth(r);
    };
    for (const auto& run : runs) {
        lastSize = run.size;
        size_t start = 0;
        while (true) {
            size_t nl = run.text.find('\n', start);
            TextRun piece = run;
            // The newline itself is dropped. A piece left empty, as between two newlines, is not
            // stored, which is how a line ends up without runs.
            piece.text = run.text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
            if (!piece.text.empty()) lines.back().runs.push_back(std::move(piece));
            if (nl == std::string::npos) break;
            finish(lines.back());
            lines.emplace_back();
            start = nl + 1;
        }
    }
    finish(lines.back());
    // No runs at all means no text, so the one line left takes up no height, unlike a blank line
    // inside a text.
    if (runs.empty()) lines.back().height = 0;
    return lines;
}

Vec2 RichText::Measure(const std::vector<TextRun>& runs, float lineSpacing) {
    Vec2 size{0, 0};
    for (const auto& line : Lines(runs, lineSpacing)) {
        size.x = std::max(size.x, line.width);
        size.y += line.height;
    }
    return size;
}

} // namespace engine
