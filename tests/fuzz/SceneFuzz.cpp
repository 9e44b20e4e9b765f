// Scene and template files as anyone may write them: loading never crashes or hangs, and a refusal
// names the place briefly and builds nothing. Whatever loaded can also be copied, as the game copies
// visitors and keys at run time.
#include "tests/fuzz/SceneFuzzInput.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::SceneFuzzInput input(data, size);
    engine::World world;
    if (!input.Load(world)) return 0;
    const std::vector<engine::GameObject*> roots = world.roots();
    for (engine::GameObject* root : roots)
        FUZZ_CHECK(engine::SceneIO::Instantiate(world, *root) != nullptr);
    return 0;
}
