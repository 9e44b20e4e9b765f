#pragma once
// Minimal stand-in: only what the museum's floating panels call. The player subsystem replaces it.
#include "engine/Component.h"

#include <string>

namespace curator {

class LockedSpotUIController : public engine::Component {
    ENGINE_COMPONENT(LockedSpotUIController)
public:
    void UpdateUI(float, float, const std::string&) {}
};

} // namespace curator
