#pragma once
// Minimal stand-in: only what the game core uses. The player subsystem replaces it.
#include "engine/Component.h"
#include "services/Utility.h"

namespace curator {

class CameraController : public engine::Component {
    ENGINE_COMPONENT(CameraController)
public:
    void SetCameraTarget(int, engine::GameObject*) {}
    // The real rig flies to the view and calls `completion` on arrival; this one arrives at once.
    void SwitchToTutorialCamera(int, Utility::CompletionFunction completion) {
        if (completion) completion();
    }
};

} // namespace curator
