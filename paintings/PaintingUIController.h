#pragma once
// Minimal stand-in: only what the museum's floating panels use. The paintings subsystem replaces it.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"

namespace curator {

class PaintingUIController : public engine::Component {
    ENGINE_COMPONENT(PaintingUIController)
public:
    engine::Handle<engine::GameObject> painting;
    void UpdateUI(engine::Vec2, bool, bool, bool, bool, bool) {}
};

} // namespace curator
