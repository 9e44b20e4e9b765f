// A scene that loads must also run: a few seconds of headless frames on whatever the file set up
// (odd field values, missing references, templates placed anywhere) never crash, and the world
// tears down cleanly afterwards.
#include "engine/Random.h"
#include "engine/SettingsStore.h"
#include "engine/Time.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/widgets/EventSystem.h"
#include "tests/fuzz/SceneFuzzInput.h"

#include <unistd.h>

namespace {

// The store the scene's player record reads, emptied before every input so inputs do not leak into
// each other.
engine::SettingsStore& Store() {
    static engine::SettingsStore* store = [] {
        auto* s = new engine::SettingsStore;
        s->Open(
            (fuzz::fs::temp_directory_path() / ("curator-fuzz-frames-" + std::to_string(getpid()) + ".db"))
                .string());
        engine::SettingsStore::SetMain(s);
        engine::NavMeshBuilder::SetRepeatableBuilds(true);
        return s;
    }();
    return *store;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Store().DeleteAll();
    engine::Random::Seed(1);
    engine::Time::Reset();
    fuzz::SceneFuzzInput input(data, size);
    engine::World world;
    world.System<engine::EventSystem>();
    if (!input.Load(world)) return 0;
    // Three seconds at a coarse step: enough for starts, the loading bar, timed calls and a
    // navigation build to land.
    for (int frame = 0; frame < 30; ++frame)
        world.Frame(0.1f);
    world.DestroyAllNow();
    return 0;
}
