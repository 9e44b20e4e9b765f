#pragma once
// Minimal stand-in: only what the player character calls. The museum subsystem replaces it.
#include "engine/Component.h"

namespace curator {

class GarbageItemController : public engine::Component {
    ENGINE_COMPONENT(GarbageItemController)
public:
    bool hasBeenGrabbed = false;
    void SetHasBeenGrabbed() { hasBeenGrabbed = true; }
    bool HasBeenGrabbed() const { return hasBeenGrabbed; }
};

} // namespace curator
