#pragma once
// Minimal stand-in: only what the museum uses. The player subsystem replaces it.
#include "engine/Component.h"

namespace curator {

class SpotController : public engine::Component {
    ENGINE_COMPONENT(SpotController)
public:
    virtual void UnlockIfNeeded() {}
};

} // namespace curator
