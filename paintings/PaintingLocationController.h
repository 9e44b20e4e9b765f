#pragma once
// Minimal stand-in: only what the game core uses. The paintings subsystem replaces it.
#include "paintings/MuseumIdentifierController.h"

namespace curator {

class PaintingLocationController : public MuseumIdentifierController {
    ENGINE_COMPONENT(PaintingLocationController)
};

} // namespace curator
