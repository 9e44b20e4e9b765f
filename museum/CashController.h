#pragma once
// Minimal stand-in: only what the unlock spots call. The museum subsystem replaces it.
#include "engine/Component.h"

namespace curator {

class CashController : public engine::Component {
    ENGINE_COMPONENT(CashController)
public:
    bool isActive = true;
    void DisableCash() { isActive = false; }
};

} // namespace curator
