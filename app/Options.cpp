#include "app/Options.h"

#include "engine/Assets.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <random>
#include <regex>

namespace app {

namespace {

// A number of seconds from lo to hi. CLI11's own ranges let "nan" through (every comparison with it
// is false) and take "inf" as a number, so the text is read and checked here.
CLI::Validator SecondsIn(double lo, double hi, const std::string& what) {
    return CLI::Validator(
        [lo, hi, what](std::string& text) -> std::string {
            const char* end = text.data() + text.size();
            double v = 0;
            auto [at, ec] = std::from_chars(text.data(), end, v);
            if (ec != std::errc() || at != end || !std::isfinite(v))
                return "expected a number of seconds, found " + text;
            if (v < lo || v > hi) return what + ", found " + text;
            return {};
        },
        what);
}

// Different for every unseeded run, so that a person's games differ; the report says which it was.
uint64_t EntropySeed() {
    std::random_device device;
    return (static_cast<uint64_t>(device()) << 32) ^ device();
}

} // namespace

std::string DefaultStorePath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::string base;
    // The base directory rules say a relative path in the variable is invalid and to be ignored.
    if (xdg && *xdg == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home && *home ? home : ".") + "/.local/share";
    }
    return base + "/curator/settings.sqlite";
}

std::optional<int> ParseOptions(int argc, char** argv, Options& o) {
    CLI::App cli{"Curator: run an art museum."};
    cli.set_version_flag("--version",
                         std::string("curator ") + CURATOR_VERSION + "\nassets: " + engine::Assets::Root());
    cli.add_flag("--headless", o.headless, "Run without a window, sound or rumble");
    // Limits: a step below 0.1 ms makes a run that never ends, one above a second steps the
    // animations and physics past anything they were made for.
    cli.add_option("--seconds", o.seconds, "Run this many seconds of game time, then exit 0")
        ->check(SecondsIn(0, 1e9, "a time from 0 to 1e9 seconds"));
    cli.add_option("--frame-step", o.frameStep, "Seconds of game time per headless frame (default 1/60)")
        ->check(SecondsIn(1e-4, 1, "a frame step from 0.0001 to 1 second"));
    cli.add_option("--store", o.store, "The settings store file (default " + DefaultStorePath() + ")");
    auto* seed = cli.add_option("--seed", o.seed,
                                "Seed of the random source, for a run that repeats (default: a new one each "
                                "run, given in the report)");
    cli.add_option("--scene", o.scene, "Scene file, absolute or under assets/")->capture_default_str();
    cli.add_option("--report", o.report, "Write a JSON summary of the run here at exit");
    cli.add_option("--time-url", o.timeUrl, "Address of the time server (the game appends /time.php)");
    cli.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame here at exit");
    std::string window;
    cli.add_option("--window", window, "Window size WxH (default 540x960)");
    cli.add_flag("--autoplay", o.autoplay, "Let the built-in player play");
    cli.add_option("--progress", o.progress, "Print a progress line every this many game seconds")
        ->check(SecondsIn(0, 1e9, "a time from 0 to 1e9 seconds"));
    cli.add_option(
           "--stop-when", o.stopWhen,
           "End the run 2 game seconds (or --stop-after) after: tutorial (it is over), painting (one hangs), "
           "workshop or examination (that room opens), museum (the player walks in a room with a picture in "
           "view)")
        ->check(CLI::IsMember({"tutorial", "painting", "workshop", "examination", "museum"}));
    cli.add_option("--stop-from", o.stopFrom, "Look for the --stop-when moment from this game second on")
        ->check(SecondsIn(0, 1e9, "a time from 0 to 1e9 seconds"));
    cli.add_option("--stop-after", o.stopAfter,
                   "Game seconds from the --stop-when moment to the end (default 2)")
        ->check(SecondsIn(0, 1e9, "a time from 0 to 1e9 seconds"));
    try {
        cli.parse(argc, argv);
        if (!window.empty()) {
            // Limits: below 160 pixels a side nothing of the interface fits; above 8192 no GL driver
            // here makes the surface.
            static const std::regex form("([0-9]{1,5})x([0-9]{1,5})");
            std::smatch m;
            if (!std::regex_match(window, m, form))
                throw CLI::ValidationError("--window", "expected WxH, such as 540x960, found " + window);
            o.width = std::stoi(m[1]);
            o.height = std::stoi(m[2]);
            if (o.width < 160 || o.height < 160 || o.width > 8192 || o.height > 8192)
                throw CLI::ValidationError("--window",
                                           "each side must be 160 to 8192 pixels, found " + window);
        }
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) {
            cli.exit(e);
            return 0;
        }
        std::cerr << "curator: " << e.what() << "\n\n" << cli.help();
        return 2;
    }
    o.seedGiven = seed->count() > 0;
    if (!o.seedGiven) o.seed = EntropySeed();
    if (o.store.empty()) o.store = DefaultStorePath();
    return std::nullopt;
}

} // namespace app
