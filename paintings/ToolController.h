#pragma once
// Minimal stand-in: only what the game core uses. The paintings subsystem replaces it.
#include "engine/Component.h"
#include "engine/Math.h"

namespace curator {

class ToolController : public engine::Component {
    ENGINE_COMPONENT(ToolController)
public:
    virtual void HandleTouchDown(engine::Vec2) {}
    virtual void HandleDrag(engine::Vec2) {}
    virtual void HandleTouchUp() {}
};

} // namespace curator
