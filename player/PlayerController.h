#pragma once
// Minimal stand-in: only what the game core and the museum use. The player subsystem replaces it.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"

namespace curator {

class PlayerController : public engine::Component {
    ENGINE_COMPONENT(PlayerController)
public:
    void HandleTouchDown(engine::Vec2) {}
    void HandleDrag(engine::Vec2) {}
    void HandleTouchUp() {}
    void BuyPainting(engine::GameObject*) {}
    virtual void ShowFlashLight(bool) {}
    // The most recently picked-up item, or none.
    virtual engine::GameObject* ReleaseItem() { return nullptr; }
};

} // namespace curator
