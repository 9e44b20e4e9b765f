// One frame of the engine over many idle objects: the cost the frame loop itself adds before any game
// logic. Goal: 10,000 objects with one component each under 1 ms a frame on one core. The Time column
// is the time of one frame.
#include "engine/World.h"
#include "tests/support/TestComponents.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BM_FrameOfIdleObjects(benchmark::State& state) {
    engine::World world;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i)
        world.CreateObject("o")->AddComponent<testing_support::Idle>();
    world.Frame(1.0f / 60); // scene start
    for (auto _ : state)
        world.Frame(1.0f / 60);
    state.counters["objects"] = n;
}
BENCHMARK(BM_FrameOfIdleObjects)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same objects as children of a few parents, a quarter of them switched off: inactive objects
// must cost next to nothing.
void BM_FrameOfPartlyInactiveObjects(benchmark::State& state) {
    engine::World world;
    std::vector<engine::GameObject*> parents;
    for (int p = 0; p < 100; ++p)
        parents.push_back(world.CreateObject("room"));
    for (int i = 0; i < 10000; ++i) {
        engine::GameObject* o = world.CreateObject("o", parents[i % 100]);
        o->AddComponent<testing_support::Idle>();
        if (i % 4 == 0) o->SetActive(false);
    }
    world.Frame(1.0f / 60);
    for (auto _ : state)
        world.Frame(1.0f / 60);
}
BENCHMARK(BM_FrameOfPartlyInactiveObjects)->Unit(benchmark::kMicrosecond);

// Closing a scene of many root objects, each with one component. Goal: linear in their number (the
// fitted complexity reads N); one search of the root list per object once took over two minutes for
// two million of them.
void BM_TearDownOfRootObjects(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<engine::World>();
        for (int i = 0; i < n; ++i)
            world->CreateObject("o")->AddComponent<testing_support::Idle>();
        world->Frame(1.0f / 60);
        state.ResumeTiming();
        world.reset();
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_TearDownOfRootObjects)
    ->RangeMultiplier(4)
    ->Range(1 << 12, 1 << 18)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
