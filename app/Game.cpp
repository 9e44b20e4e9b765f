#include "app/Game.h"

#include "core/TimeManager.h"
#include "engine/Http.h"
#include "engine/Random.h"
#include "engine/SceneIO.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

namespace app {

Game::Game(Options options) : options_(std::move(options)) {}

int Game::Run() {
    engine::Random::Seed(options_.seed);
    if (!store_.Open(options_.store))
        std::cerr << "curator: " << store_.lastError() << " (progress is kept in memory only this run)\n";
    if (!store_.movedAside().empty())
        std::cerr << "curator: the damaged store was kept as " << store_.movedAside() << "\n";
    engine::SettingsStore::SetMain(&store_);
    curator::TimeManager::SetServerAddress(options_.timeUrl); // read when the scene's time component is made
    world_ = std::make_unique<engine::World>();
    auto loaded = engine::SceneIO::LoadScene(*world_, options_.scene);
    if (!loaded) {
        std::cerr << "curator: cannot load the scene: " << loaded.error << "\n";
        return 1;
    }
    return RunHeadless();
}

int Game::RunHeadless() {
    const double step = options_.frameStep;
    const double total = options_.seconds.value_or(60.0);
    double elapsed = 0;
    int64_t frames = 0;
    double nextProgress = options_.progress > 0 ? options_.progress : -1;
    while (elapsed + 1e-9 < total) {
        auto t0 = std::chrono::steady_clock::now();
        engine::Http::Main().Poll(); // never blocks; finished requests are seen by the frame's routines
        world_->Frame(static_cast<float>(step));
        auto t1 = std::chrono::steady_clock::now();
        RecordFrameTime(std::chrono::duration<double, std::milli>(t1 - t0).count());
        elapsed += step;
        ++frames;
        if (nextProgress > 0 && elapsed + 1e-9 >= nextProgress) {
            std::cout << "[" << static_cast<int>(elapsed) << " s] frames " << frames << std::endl;
            nextProgress += options_.progress;
        }
    }
    WriteReport(elapsed, frames);
    return 0;
}

void Game::WriteReport(double seconds, int64_t frames) {
    if (options_.report.empty()) return;
    nlohmann::json r;
    r["seconds"] = seconds;
    r["frames"] = frames;
    std::vector<double> sorted = frameTimes_;
    std::sort(sorted.begin(), sorted.end());
    double mean = 0;
    for (double t : sorted)
        mean += t;
    if (!sorted.empty()) {
        mean /= static_cast<double>(sorted.size());
        r["frameTimeMs"] = {{"mean", mean},
                            {"p99", sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)]},
                            {"max", sorted.back()}};
    }
    std::ofstream f(options_.report);
    if (!f) {
        std::cerr << "curator: cannot write the report to " << options_.report << "\n";
        return;
    }
    f << r.dump(2) << "\n";
}

} // namespace app
