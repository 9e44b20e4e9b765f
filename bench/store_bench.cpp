// Opening the settings store, with its full integrity check, at the sizes a player's record reaches:
// about 30 keys after the tutorial, a few hundred with every room, spot and painting. The check runs
// once a launch; the Time column is one open and close. Goal: under 5 ms at 1,000 keys.
#include "engine/SettingsStore.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

void BM_OpenWithIntegrityCheck(benchmark::State& state) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("curator-store-bench-" + std::to_string(getpid()));
    fs::remove_all(dir);
    const std::string file = (dir / "settings.sqlite").string();
    {
        engine::SettingsStore store;
        store.Open(file);
        for (int64_t i = 0; i < state.range(0); ++i)
            store.SetInt("paintingAttachedTime-painting_" + std::to_string(i), static_cast<int>(i));
    }
    for (auto _ : state) {
        engine::SettingsStore store;
        benchmark::DoNotOptimize(store.Open(file));
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_OpenWithIntegrityCheck)->Arg(30)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
