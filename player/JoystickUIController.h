#pragma once
// Minimal stand-in: only what the screen flow calls. The player subsystem replaces it.
#include "engine/Component.h"
#include "engine/Math.h"

namespace curator {

class JoystickUIController : public engine::Component {
    ENGINE_COMPONENT(JoystickUIController)
public:
    void Show(bool) {}
    void UpdatePosition(engine::Vec2, engine::Vec2) {}
};

} // namespace curator
