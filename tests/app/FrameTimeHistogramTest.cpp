// The report's frame-time figures from fixed-size statistics agree with those of the whole sorted
// list of times, for the shapes a run's frame times take.
#include "app/FrameTimeHistogram.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

// Feeds each case's times to a histogram and to a plain list, then compares the two. Count and
// maximum must match exactly, the mean to within rounding, and the 99th percentile to within one
// percent.
TEST(FrameTimeHistogram, MeanMaxAndP99MatchTheSortedList) {
    struct Case {
        const char* what;
        std::function<double(std::mt19937_64&, int)> time; // the i-th frame's time in ms
        int frames;
    };
    // The stalls hit about 2 frames in 100, more than the slowest hundredth, so the 99th
    // percentile there is the 480 ms stall and not the usual 9.5.
    const std::vector<Case> cases = {
        {"steady 60 fps", [](std::mt19937_64&, int) { return 16.7; }, 1000},
        {"spread out", [](std::mt19937_64& r, int) { return std::uniform_real_distribution<>(1, 40)(r); },
         100000},
        {"rare long stalls",
         [](std::mt19937_64& r, int) { return std::uniform_int_distribution<>(0, 99)(r) < 2 ? 480.0 : 9.5; },
         50000},
        {"headless, below a microsecond",
         [](std::mt19937_64& r, int) { return std::uniform_real_distribution<>(1e-5, 2e-3)(r); }, 10000},
        {"a breakpoint of minutes", [](std::mt19937_64&, int i) { return i == 7 ? 300000.0 : 16.0; }, 100},
        {"one frame", [](std::mt19937_64&, int) { return 3.0; }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh generator with a fixed seed keeps a case's times independent of the cases before
        // it.
        std::mt19937_64 random(42);
        app::FrameTimeHistogram histogram;
        std::vector<double> all;
        for (int i = 0; i < c.frames; ++i) {
            double t = c.time(random, i);
            histogram.Add(t);
            all.push_back(t);
        }
        std::sort(all.begin(), all.end());
        double sum = 0;
        for (double t : all)
            sum += t;
        // With 100 frames the index is 99, the 300000 ms breakpoint itself; with one frame it is
        // 0.
        const double p99 = all[std::min(all.size() - 1, all.size() * 99 / 100)];
        EXPECT_EQ(histogram.count(), c.frames);
        EXPECT_NEAR(histogram.mean(), sum / c.frames, 1e-9 * sum / c.frames);
        EXPECT_EQ(histogram.max(), all.back());
        // Below the lowest bound only an upper limit is checked, not closeness to the true value.
        if (p99 >= app::FrameTimeHistogram::kLowestMs)
            EXPECT_NEAR(histogram.Percentile(99), p99, 0.01 * p99);
        else
            EXPECT_LE(histogram.Percentile(99), app::FrameTimeHistogram::kLowestMs * 1.01);
    }
    // With no frames added the percentile is zero.
    EXPECT_EQ(app::FrameTimeHistogram().Percentile(99), 0);
}

} // namespace
