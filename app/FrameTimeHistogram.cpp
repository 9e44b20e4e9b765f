#include "app/FrameTimeHistogram.h"

#include <algorithm>
#include <cmath>

namespace app {

int FrameTimeHistogram::BinOf(double ms) {
    if (!(ms > kLowestMs)) return 0;
    double bin = std::floor(std::log(ms / kLowestMs) / std::log(kBinRatio));
    return static_cast<int>(std::min(bin, static_cast<double>(kBins - 1)));
}

void FrameTimeHistogram::Add(double ms) {
    if (!std::isfinite(ms)) return;
    ms = std::max(ms, 0.0);
    ++bins_[static_cast<size_t>(BinOf(ms))];
    min_ = count_ == 0 ? ms : std::min(min_, ms);
    max_ = count_ == 0 ? ms : std::max(max_, ms);
    sum_ += ms;
    ++count_;
}

double FrameTimeHistogram::Percentile(int percent) const {
    if (count_ == 0) return 0;
    const int64_t rank = std::min(count_ - 1, count_ * std::clamp(percent, 0, 100) / 100);
    int64_t seen = 0;
    for (int b = 0; b < kBins; ++b) {
        seen += bins_[static_cast<size_t>(b)];
        // The top bin holds everything past its start, so only the largest time speaks for it.
        if (seen > rank && b == kBins - 1) return max_;
        if (seen > rank) {
            // The middle of the bin on the log scale, never outside what was seen.
            double mid = kLowestMs * std::pow(kBinRatio, b + 0.5);
            return std::clamp(mid, min_, max_);
        }
    }
    return max_;
}

} // namespace app
