// Scene and template files as anyone may write them: loading never crashes or hangs, and a refusal
// names the place briefly and builds nothing.
#include "tests/fuzz/SceneFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::SceneFuzzInput input(data, size);
    engine::World world;
    input.Load(world);
    return 0;
}
