#pragma once
// Minimal stand-in: only what the game core uses. The paintings subsystem replaces it.
#include "engine/Math.h"
#include "paintings/MuseumIdentifierController.h"

namespace curator {

class PaintingController : public MuseumIdentifierController {
    ENGINE_COMPONENT(PaintingController)
public:
    virtual void HandleTouchDown(engine::Vec2) {}
    virtual void HandleDrag(engine::Vec2) {}
    virtual void HandleTouchUp() {}
    void SaveTransform() {}
    void RestoreTransform(bool) {}
    void ShowCanvasDust(bool, bool) {}
};

} // namespace curator
