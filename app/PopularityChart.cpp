/*
 * Keeps a run's popularity as time and value pairs and paints them by hand into an RGBA buffer
 * that stb saves as a PNG. Sample fills the list while the game runs; Draw leaves it untouched and
 * builds the whole picture anew on each call, and Write goes through Draw. Painting order matters,
 * since a later pixel replaces an earlier one: rules first, then labels, then the curve on top.
 * Canvas drops pixels outside the picture, so the drawing code does no clipping of its own.
 */
#include "app/PopularityChart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <stb_image_write.h>

namespace app {

namespace {

// These four must fit kWidth and kHeight in the header: 40 + 600 leaves 8 of the 648 columns on
// the right, and 16 + 200 leaves 16 of the 232 rows below for the time labels.
constexpr int kPlotLeft = 40; // room for "100%"
constexpr int kPlotTop = 16;  // room for the title
constexpr int kPlotWidth = 600;
constexpr int kPlotHeight = 200;

struct Rgb {
    unsigned char r, g, b;
};
constexpr Rgb kRule{225, 225, 225};
constexpr Rgb kHourRule{190, 190, 190};
constexpr Rgb kLine{40, 110, 200};
constexpr Rgb kText{70, 70, 70};

struct Canvas {
    std::vector<unsigned char> px;
    // Filling every byte with 255 gives an opaque white background.
    Canvas() : px(static_cast<size_t>(PopularityChart::kWidth * PopularityChart::kHeight * 4), 255) {}
    void Set(int x, int y, Rgb c) {
        if (x < 0 || y < 0 || x >= PopularityChart::kWidth || y >= PopularityChart::kHeight) return;
        size_t i = static_cast<size_t>((y * PopularityChart::kWidth + x) * 4);
        px[i] = c.r, px[i + 1] = c.g, px[i + 2] = c.b, px[i + 3] = 255;
    }
};

// A 5 x 7 pixel font of just the characters the labels use; each row's low five bits, left to right.
struct Glyph {
    char c;
    std::array<unsigned char, 7> rows;
};
constexpr Glyph kGlyphs[] = {
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'%', {0x18, 0x19, 0x02, 0x04, 0x08, 0x13, 0x03}}, {'h', {0x10, 0x10, 0x16, 0x19, 0x11, 0x11, 0x11}},
    {'m', {0x00, 0x00, 0x1A, 0x15, 0x15, 0x11, 0x11}}, {'i', {0x04, 0x00, 0x0C, 0x04, 0x04, 0x04, 0x0E}},
    {'n', {0x00, 0x00, 0x16, 0x19, 0x11, 0x11, 0x11}}, {'p', {0x00, 0x00, 0x1E, 0x11, 0x1E, 0x10, 0x10}},
    {'o', {0x00, 0x00, 0x0E, 0x11, 0x11, 0x11, 0x0E}}, {'u', {0x00, 0x00, 0x11, 0x11, 0x11, 0x13, 0x0D}},
    {'l', {0x0C, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'a', {0x00, 0x00, 0x0E, 0x01, 0x0F, 0x11, 0x0F}},
    {'r', {0x00, 0x00, 0x16, 0x19, 0x10, 0x10, 0x10}}, {'t', {0x08, 0x08, 0x1C, 0x08, 0x08, 0x09, 0x06}},
    {'y', {0x00, 0x00, 0x11, 0x11, 0x0F, 0x01, 0x0E}}, {'e', {0x00, 0x00, 0x0E, 0x11, 0x1F, 0x10, 0x0E}},
    {'v', {0x00, 0x00, 0x11, 0x11, 0x11, 0x0A, 0x04}}, {'s', {0x00, 0x00, 0x0E, 0x10, 0x0E, 0x01, 0x1E}},
    {'g', {0x00, 0x00, 0x0F, 0x11, 0x0F, 0x01, 0x0E}}, {',', {0x00, 0x00, 0x00, 0x00, 0x0C, 0x04, 0x08}},
};

// Text with its top-left corner at (x, y); characters the font lacks are left blank.
void Text(Canvas& c, int x, int y, const std::string& text) {
    for (char ch : text) {
        // The mask starts at 0x10 for the left column and ends at 0x01 for the fifth. The space in
        // "2 h" has no glyph and relies on nothing matching here.
        for (const Glyph& g : kGlyphs)
            if (g.c == ch)
                for (int row = 0; row < 7; ++row)
                    for (int col = 0; col < 5; ++col)
                        if (g.rows[static_cast<size_t>(row)] & (0x10 >> col)) c.Set(x + col, y + row, kText);
        // Five columns and a gap of one, also for a character without a glyph; TextWidth counts on
        // the same advance.
        x += 6;
    }
}

int TextWidth(const std::string& text) {
    // The last character needs no gap after it: "100%" is 4 * 6 - 1 = 23 pixels wide.
    return static_cast<int>(text.size()) * 6 - 1;
}

// The label under the time axis at `seconds`: whole hours in a long run, minutes in a short one.
std::string TimeLabel(double seconds, double step) {
    // The step picks the unit, not the time itself, so the labels of one axis share it: 0 reads "0
    // h" beside "2 h".
    if (step >= 3600) return std::to_string(static_cast<int>(std::lround(seconds / 3600))) + " h";
    return std::to_string(static_cast<int>(std::lround(seconds / 60))) + " min";
}

} // namespace

void PopularityChart::Sample(double seconds, float popularity) {
    // The slack takes a sample whose summed frame times fall a hair short of the mark. The next
    // mark counts from the sample taken, not from a fixed grid: one at 10.3 s puts it at 20.3 s.
    if (seconds + 1e-9 < next_) return;
    samples_.emplace_back(seconds, popularity);
    next_ = seconds + kSampleSeconds;
}

std::vector<unsigned char> PopularityChart::Draw(double seconds) const {
    Canvas c;
    // At least one second, so that a run of length zero does not divide by zero in xOf.
    const double span = std::max(seconds, 1.0);
    auto xOf = [&](double t) { return kPlotLeft + static_cast<int>(t / span * (kPlotWidth - 1)); };
    // Popularity 0 lands on row 215 and 1 on row 16, both inside the plot; 0.5 gives 99.5, rounded
    // to 100, so row 115. Values out of range are held at the edges.
    auto yOf = [&](float p) {
        return kPlotTop + kPlotHeight - 1 -
               static_cast<int>(std::lround(std::clamp(p, 0.0f, 1.0f) * (kPlotHeight - 1)));
    };
    for (int x = kPlotLeft; x < kPlotLeft + kPlotWidth; ++x) // quarter rules, the foot and the top
        for (float p : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f})
            c.Set(x, yOf(p), p == 0.0f ? kHourRule : kRule);
    for (float p : {0.0f, 0.5f, 1.0f}) {
        const std::string label = std::to_string(static_cast<int>(std::lround(p * 100))) + "%";
        // Three rows up centres the seven-row text on its rule. The clamp moves the "100%" label
        // from row 13 down to 16, clear of the title.
        Text(c, kPlotLeft - 4 - TextWidth(label), std::clamp(yOf(p) - 3, kPlotTop, kHeight - 8), label);
    }
    // Rules every hour in a run of more than one, else every ten minutes.
    const double step = span > 3600 ? 3600 : 600;
    for (double t = 0; t <= span + 1e-6; t += step) {
        const int x = xOf(t);
        if (t > 0)
            for (int y = kPlotTop; y < kPlotTop + kPlotHeight; ++y)
                c.Set(x, y, kHourRule);
        const std::string label = TimeLabel(t, step);
        // Centred under its rule but kept inside the picture: "60 min" is 35 wide and at column
        // 639 would run to 657, so it starts at 613 instead of 622.
        Text(c, std::clamp(x - TextWidth(label) / 2, 0, kWidth - TextWidth(label)),
             kPlotTop + kPlotHeight + 4, label);
    }
    Text(c, kPlotLeft, 4, "popularity");
    for (size_t i = 1; i < samples_.size(); ++i) {
        auto [t0, p0] = samples_[i - 1];
        auto [t1, p1] = samples_[i];
        int x0 = xOf(t0), x1 = xOf(t1);
        int y0 = yOf(p0), y1 = yOf(p1);
        // One step per pixel along the longer axis leaves no holes in a steep stretch; the minimum
        // of 1 avoids dividing by zero when both samples fall on one pixel.
        int steps = std::max({std::abs(x1 - x0), std::abs(y1 - y0), 1});
        for (int s = 0; s <= steps; ++s) {
            int x = x0 + (x1 - x0) * s / steps, y = y0 + (y1 - y0) * s / steps;
            c.Set(x, y, kLine);
            c.Set(x, y + 1, kLine);
        }
    }
    return c.px;
}

bool PopularityChart::Write(const std::string& path, double seconds) const {
    std::vector<unsigned char> px = Draw(seconds);
    if (!stbi_write_png(path.c_str(), kWidth, kHeight, 4, px.data(), kWidth * 4)) {
        std::cerr << "curator: could not write the popularity chart to " << path << "\n";
        return false;
    }
    return true;
}

std::string PopularityChart::PathNextTo(const std::string& reportPath) {
    std::string stem = reportPath;
    size_t slash = stem.find_last_of('/');
    size_t dot = stem.find_last_of('.');
    // A dot counts only after the last slash, so "out.d/run" keeps its folder and becomes
    // "out.d/run_popularity.png".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) stem.erase(dot);
    return stem + "_popularity.png";
}

} // namespace app
