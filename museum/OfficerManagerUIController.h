#pragma once
// Minimal stand-in: only what the museum's floating panels call. The museum subsystem replaces it.
#include "engine/Component.h"

namespace curator {

class OfficerManagerUIController : public engine::Component {
    ENGINE_COMPONENT(OfficerManagerUIController)
public:
    void UpdateUI(float, float) {}
    void Hide() {}
};

} // namespace curator
