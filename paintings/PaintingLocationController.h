#pragma once
// Minimal stand-in: only what the game core and the museum use. The paintings subsystem replaces it.
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "paintings/MuseumIdentifierController.h"
#include "paintings/PaintingController.h"

namespace curator {

class PaintingLocationController : public MuseumIdentifierController {
    ENGINE_COMPONENT(PaintingLocationController)
public:
    engine::Handle<PaintingController> painting;
    engine::Handle<engine::GameObject> arrow;

    bool IsFree() const { return !painting; }
    PaintingController* GetPaintingController() const { return painting.get(); }
    void AttachPainting(PaintingController* p, bool) { painting = p; }
    void ShowArrowSign(bool show) {
        if (arrow) arrow->SetActive(show);
    }
};

} // namespace curator
