#pragma once
// Minimal stand-in: only what the museum uses. The player subsystem replaces it.
#include "engine/Fields.h"
#include "engine/Handle.h"
#include "player/SpotController.h"

namespace curator {

class MuseumDoorController;

class NewRoomSpotController : public SpotController {
    ENGINE_COMPONENT(NewRoomSpotController)
public:
    int fromRoomId = 1;
    int toRoomId = 2;
    engine::Handle<MuseumDoorController> museumDoorController;
};

} // namespace curator
