#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
    bool headless = false;
    std::optional<double> seconds;
    double frameStep = 1.0 / 60.0;
    std::string store;
    uint64_t seed = 1; // --seed, else drawn from the system by ParseOptions (and given in the report)
    bool seedGiven = false;
    std::string scene = "scenes/main.json";
    std::string report;
    std::string timeUrl;
    std::string screenshot;
    int width = 540;
    int height = 960;
    bool autoplay = false;
    double progress = 0; // seconds of game time between progress lines; 0: none
    // Ends the run two game seconds after this happens: "tutorial" (the tutorial is over) or
    // "painting" (a painting hangs, stored). Empty: run the given seconds.
    std::string stopWhen;
    double stopAfter = 2.0; // game seconds from the --stop-when moment to the end of the run
    double stopFrom = 0;    // the --stop-when moment counts from this game second on
};

// Parses the command line; returns an exit code when the program should stop now (help, version, a
// bad option: 2).
std::optional<int> ParseOptions(int argc, char** argv, Options& out);
std::string DefaultStorePath();

} // namespace app
