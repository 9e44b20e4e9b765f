#pragma once
// Minimal stand-in: only what the screen flow calls. The paintings subsystem replaces it.
#include "engine/Component.h"

namespace curator {

class WorkshopUIController : public engine::Component {
    ENGINE_COMPONENT(WorkshopUIController)
public:
    void ShowProgress(bool) {}
};

} // namespace curator
