#pragma once
#include "app/Options.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"

#include <memory>
#include <vector>

namespace app {

// The executable's loop: loads the scene, runs frames (headless at a fixed step, or in a window),
// and writes the report at exit.
class Game {
public:
    explicit Game(Options options);
    int Run();

private:
    int RunHeadless();
    void WriteReport(double seconds, int64_t frames);
    void RecordFrameTime(double ms) { frameTimes_.push_back(ms); }

    Options options_;
    engine::SettingsStore store_; // opened before the scene, whose player record loads at creation
    std::unique_ptr<engine::World> world_;
    std::vector<double> frameTimes_;
};

} // namespace app
