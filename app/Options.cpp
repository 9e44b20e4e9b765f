#include "app/Options.h"

#include "engine/Assets.h"

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <iostream>

namespace app {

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
    cli.add_option("--seconds", o.seconds, "Run this many seconds of game time, then exit 0")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--frame-step", o.frameStep, "Seconds of game time per headless frame (default 1/60)")
        ->check(CLI::PositiveNumber);
    cli.add_option("--store", o.store, "The settings store file (default " + DefaultStorePath() + ")");
    auto* seed = cli.add_option("--seed", o.seed, "Seed of the random source, for a run that repeats");
    cli.add_option("--scene", o.scene, "Scene file, absolute or under assets/")->capture_default_str();
    cli.add_option("--report", o.report, "Write a JSON summary of the run here at exit");
    cli.add_option("--time-url", o.timeUrl, "Address of the time server (the game appends /time.php)");
    cli.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame here at exit");
    std::string window;
    cli.add_option("--window", window, "Window size WxH (default 540x960)");
    cli.add_flag("--autoplay", o.autoplay, "Let the built-in player play");
    cli.add_option("--progress", o.progress, "Print a progress line every this many game seconds")
        ->check(CLI::NonNegativeNumber);
    cli.add_option(
           "--stop-when", o.stopWhen,
           "End the run 2 game seconds (or --stop-after) after: tutorial (it is over), painting (one hangs), "
           "workshop or examination (that room opens), museum (the player walks in a room with a picture in "
           "view)")
        ->check(CLI::IsMember({"tutorial", "painting", "workshop", "examination", "museum"}));
    cli.add_option("--stop-from", o.stopFrom, "Look for the --stop-when moment from this game second on")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--stop-after", o.stopAfter,
                   "Game seconds from the --stop-when moment to the end (default 2)")
        ->check(CLI::NonNegativeNumber);
    try {
        cli.parse(argc, argv);
        if (!window.empty()) {
            size_t x = window.find('x');
            if (x == std::string::npos)
                throw CLI::ValidationError("--window", "expected WxH, such as 540x960");
            o.width = std::stoi(window.substr(0, x));
            o.height = std::stoi(window.substr(x + 1));
            if (o.width < 64 || o.height < 64 || o.width > 8192 || o.height > 8192)
                throw CLI::ValidationError("--window", "each side must be 64 to 8192 pixels");
        }
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) {
            cli.exit(e);
            return 0;
        }
        std::cerr << "curator: " << e.what() << "\n\n" << cli.help();
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "curator: --window: expected WxH, such as 540x960\n\n" << cli.help();
        return 2;
    }
    o.seedGiven = seed->count() > 0;
    if (o.store.empty()) o.store = DefaultStorePath();
    return std::nullopt;
}

} // namespace app
