#pragma once
// Frame times of a whole run in a fixed amount of memory, however long the run: the exact count, sum
// and largest time, and counts in bins 1 % wide (on a log scale from 1 microsecond to 100 seconds),
// from which a percentile is read to within 1 %. Times outside that range land in the end bins.
#include <array>
#include <cstdint>

namespace app {

class FrameTimeHistogram {
public:
    void Add(double ms);
    int64_t count() const { return count_; }
    double mean() const { return count_ > 0 ? sum_ / static_cast<double>(count_) : 0; }
    double max() const { return max_; }
    // The time below which `percent` of the frames fall, with the rank of a sorted list: the element
    // at min(n - 1, n * percent / 100). 0 when nothing was added.
    double Percentile(int percent) const;

    static constexpr double kLowestMs = 1e-3;
    static constexpr double kBinRatio = 1.01;
    static constexpr int kBins = 1852; // kLowestMs * kBinRatio^kBins just passes 100 s

private:
    static int BinOf(double ms);

    std::array<int64_t, kBins> bins_{};
    int64_t count_ = 0;
    double sum_ = 0;
    double min_ = 0;
    double max_ = 0;
};

} // namespace app
