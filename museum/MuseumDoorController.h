#pragma once
// Minimal stand-in: only what the unlock spots call. The museum subsystem replaces it.
#include "engine/Component.h"

namespace curator {

class MuseumDoorController : public engine::Component {
    ENGINE_COMPONENT(MuseumDoorController)
public:
    void OpenDoor(bool) {}
};

} // namespace curator
