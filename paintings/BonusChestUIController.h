#pragma once
// Minimal stand-in: only what the museum's floating panels call. The paintings subsystem replaces it.
#include "engine/Component.h"
#include "engine/Math.h"

namespace curator {

class BonusChestUIController : public engine::Component {
    ENGINE_COMPONENT(BonusChestUIController)
public:
    void UpdateUI(engine::Vec2) {}
    void Hide() {}
};

} // namespace curator
