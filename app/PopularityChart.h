#pragma once
// The museum's popularity over a run, sampled on game time, and drawn as a small PNG chart: one
// line of popularity (0 % at the foot, 100 % at the top) over the run's seconds, with a rule and a
// label per hour (per ten minutes in a run of an hour or less), the percentages beside the rules.
#include <string>
#include <utility>
#include <vector>

namespace app {

class PopularityChart {
public:
    static constexpr double kSampleSeconds = 10;
    // The whole picture: a 600 x 200 plot with its labels round it.
    static constexpr int kWidth = 648;
    static constexpr int kHeight = 232;

    // Once a frame: takes a sample when kSampleSeconds of game time have passed since the last.
    void Sample(double seconds, float popularity);
    const std::vector<std::pair<double, float>>& samples() const { return samples_; }
    // RGBA pixels, top row first.
    std::vector<unsigned char> Draw(double seconds) const;
    // False, with a message on stderr, when the file cannot be written.
    bool Write(const std::string& path, double seconds) const;
    // "r.json" -> "r_popularity.png": the chart's place next to the report.
    static std::string PathNextTo(const std::string& reportPath);

private:
    std::vector<std::pair<double, float>> samples_;
    double next_ = 0;
};

} // namespace app
