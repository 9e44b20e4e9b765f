/*
 * Gives Recorder its shared log, its Tick operation and its field list, and registers Recorder and
 * Idle with the engine's component registry.
 */
#include "tests/support/TestComponents.h"

#include "engine/ComponentRegistry.h"

namespace testing_support {

std::vector<std::string>& Recorder::Log() {
    // Lives as long as the process, so entries stay until somebody clears them.
    static std::vector<std::string> log;
    return log;
}

Recorder::Recorder() {
    RegisterOperation("Tick", [this] {
        ++ticks;
        Log().push_back(label + ":Tick");
    });
}

void Recorder::Describe(engine::FieldVisitor& v) {
    v.Field("label", label);
    v.Field("target", target);
    v.Field("peer", peer);
    v.Field("speed", speed);
    v.Field("numbers", numbers);
}

using engine::ComponentRegistry;
ENGINE_REGISTER_COMPONENT(Recorder);
ENGINE_REGISTER_COMPONENT(Idle);

} // namespace testing_support
