#pragma once
// Minimal stand-in: only what the game core uses. The paintings subsystem replaces it.
#include "engine/GameObject.h"
#include "paintings/MuseumIdentifierController.h"

namespace curator {

class PaintingLocationController : public MuseumIdentifierController {
    ENGINE_COMPONENT(PaintingLocationController)
public:
    engine::Handle<engine::GameObject> painting;
    bool IsFree() const { return !painting; }
    void AttachPainting(engine::GameObject* hung, bool) {
        painting = hung;
        if (hung) hung->SetParent(&gameObject(), true);
    }
};

} // namespace curator
