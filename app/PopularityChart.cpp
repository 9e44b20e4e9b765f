#include "app/PopularityChart.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <stb_image_write.h>

namespace app {

namespace {

struct Canvas {
    std::vector<unsigned char> px;
    Canvas() : px(static_cast<size_t>(PopularityChart::kWidth * PopularityChart::kHeight * 4), 255) {}
    void Set(int x, int y, unsigned char r, unsigned char g, unsigned char b) {
        if (x < 0 || y < 0 || x >= PopularityChart::kWidth || y >= PopularityChart::kHeight) return;
        size_t i = static_cast<size_t>((y * PopularityChart::kWidth + x) * 4);
        px[i] = r, px[i + 1] = g, px[i + 2] = b, px[i + 3] = 255;
    }
};

} // namespace

void PopularityChart::Sample(double seconds, float popularity) {
    if (seconds + 1e-9 < next_) return;
    samples_.emplace_back(seconds, popularity);
    next_ = seconds + kSampleSeconds;
}

std::vector<unsigned char> PopularityChart::Draw(double seconds) const {
    Canvas c;
    const int w = kWidth, h = kHeight;
    const double span = std::max(seconds, 1.0);
    auto yOf = [&](float p) {
        return h - 1 - static_cast<int>(std::lround(std::clamp(p, 0.0f, 1.0f) * (h - 1)));
    };
    for (int x = 0; x < w; ++x) // quarter rules of popularity
        for (float p : {0.25f, 0.5f, 0.75f})
            c.Set(x, yOf(p), 225, 225, 225);
    for (double hour = 3600; hour < span; hour += 3600)
        for (int y = 0; y < h; ++y)
            c.Set(static_cast<int>(hour / span * (w - 1)), y, 190, 190, 190);
    for (size_t i = 1; i < samples_.size(); ++i) {
        auto [t0, p0] = samples_[i - 1];
        auto [t1, p1] = samples_[i];
        int x0 = static_cast<int>(t0 / span * (w - 1)), x1 = static_cast<int>(t1 / span * (w - 1));
        int y0 = yOf(p0), y1 = yOf(p1);
        int steps = std::max({std::abs(x1 - x0), std::abs(y1 - y0), 1});
        for (int s = 0; s <= steps; ++s) {
            int x = x0 + (x1 - x0) * s / steps, y = y0 + (y1 - y0) * s / steps;
            c.Set(x, y, 40, 110, 200);
            c.Set(x, y + 1, 40, 110, 200);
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
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) stem.erase(dot);
    return stem + "_popularity.png";
}

} // namespace app
