#pragma once
// Minimal stand-in: only what the game core uses. The player subsystem replaces it.
#include "engine/Component.h"
#include "engine/Math.h"

namespace curator {

class PlayerController : public engine::Component {
    ENGINE_COMPONENT(PlayerController)
public:
    void HandleTouchDown(engine::Vec2) {}
    void HandleDrag(engine::Vec2) {}
    void HandleTouchUp() {}
    void BuyPainting(engine::GameObject*) {}
};

} // namespace curator
