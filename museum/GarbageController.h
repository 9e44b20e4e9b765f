#pragma once
// Minimal stand-in: only what the game core uses. The museum subsystem replaces it.
#include "engine/Component.h"

namespace curator {

class GarbageController : public engine::Component {
    ENGINE_COMPONENT(GarbageController)
};

} // namespace curator
