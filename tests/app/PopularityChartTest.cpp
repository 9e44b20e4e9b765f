// The popularity chart written beside a report: the line stands at the popularity it was given, and
// a chart that cannot be written says so.
#include "app/PopularityChart.h"

#include <gtest/gtest.h>

namespace {

bool IsLine(const std::vector<unsigned char>& px, int x, int y) {
    const size_t i = static_cast<size_t>((y * app::PopularityChart::kWidth + x) * 4);
    return px[i] == 40 && px[i + 1] == 110 && px[i + 2] == 200;
}

// The rows of column x the line passes through, top first.
std::vector<int> LineRows(const std::vector<unsigned char>& px, int x) {
    std::vector<int> rows;
    for (int y = 0; y < app::PopularityChart::kHeight; ++y)
        if (IsLine(px, x, y)) rows.push_back(y);
    return rows;
}

TEST(PopularityChart, LineStandsAtThePopularityOfItsTime) {
    app::PopularityChart chart;
    // An hour and a half: empty for the first half hour, full for the second, half full after.
    for (double t = 0; t <= 5400; t += 1)
        chart.Sample(t, t < 1800 ? 0.0f : t < 3600 ? 1.0f : 0.5f);
    const std::vector<unsigned char> px = chart.Draw(5400);
    const int left = 40, top = 16, width = 600, height = 200;
    auto column = [&](double t) { return left + static_cast<int>(t / 5400 * (width - 1)); };
    const int foot = top + height - 1;
    EXPECT_EQ(LineRows(px, column(900)).front(), foot);
    EXPECT_EQ(LineRows(px, column(2700)).front(), top);
    EXPECT_EQ(LineRows(px, column(4500)).front(), foot - 100); // half of 199, rounded
    // Nothing of the line strays into the labels' margins.
    for (int y = 0; y < app::PopularityChart::kHeight; ++y)
        for (int x = 0; x < left; ++x)
            ASSERT_FALSE(IsLine(px, x, y)) << x << "," << y;
}

TEST(PopularityChart, PathBesideTheReportAndAFailedWrite) {
    struct Case {
        const char* report;
        const char* chart;
    };
    for (const Case& c :
         {Case{"r.json", "r_popularity.png"}, Case{"/tmp/run.1/r.json", "/tmp/run.1/r_popularity.png"},
          Case{"/tmp/run.1/report", "/tmp/run.1/report_popularity.png"}})
        EXPECT_EQ(app::PopularityChart::PathNextTo(c.report), c.chart) << c.report;
    app::PopularityChart chart;
    chart.Sample(0, 0.5f);
    EXPECT_FALSE(chart.Write("/nonexistent-folder/r_popularity.png", 60));
}

} // namespace
