#pragma once
#include "app/Options.h"
#include "app/PopularityChart.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"

#include <memory>
#include <optional>

namespace app {

class AutoPlayer;
class Display;
class Report;

// The executable's loop: loads the scene, runs frames (headless at a fixed step, or in a window),
// and writes the report at exit.
class Game {
public:
    explicit Game(Options options);
    ~Game();
    int Run();

    // Headless frames run much faster or slower than real time. What the game measures on the
    // device's clock (how long a speck of dust has been flying) would then depend on the machine, and
    // a seeded run would not repeat: the clock starts at the real time of launch and then moves with
    // game time.
    static void UseGameTimeAsWallClock();

private:
    // What a windowed run adds to the report.
    struct DisplayFigures {
        double fps = 0;
        int drawCalls = 0;
    };

    int RunHeadless();
    int RunWindowed();
    // Opens the display (hidden for headless screenshots); prints why not and returns false.
    bool OpenDisplay(bool hidden);
    // Draws the world as it stands and writes the screenshot; false when it could not be written.
    bool TakeScreenshot();
    // What every frame does around the world's own frame, headless or windowed: the built-in
    // player's input before it, the report's figures and the progress line after it.
    void BeforeFrame();
    void AfterFrame(double elapsed, double frameMs);
    // The moment --stop-when names has come.
    bool StopMomentReached(double elapsed) const;
    bool PlayerInARoom() const;
    bool StopRequested(double elapsed) const { return stopAt_ >= 0 && elapsed + 1e-9 >= stopAt_; }
    // False, with the reason on stderr, when the report was asked for and could not be written.
    bool WriteReport(double seconds, int64_t frames);
    // False, with the reason on stderr, when a line meant for stdout was lost (a full disk, a closed pipe).
    static bool OutputWritten();

    Options options_;
    engine::SettingsStore store_; // opened before the scene, whose player record loads at creation
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<Display> display_;
    std::unique_ptr<AutoPlayer> autoPlayer_;
    std::unique_ptr<Report> report_;
    double nextProgress_ = 0;
    double stopAt_ = -1; // game time at which --stop-when ends the run, once its event happened
    std::optional<DisplayFigures> displayFigures_;
    PopularityChart popularity_;
};

} // namespace app
