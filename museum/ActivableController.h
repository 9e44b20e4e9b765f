#pragma once
// Minimal stand-in: only what the unlock spots call. The museum subsystem replaces it.
#include "engine/Component.h"
#include "engine/GameObject.h"

namespace curator {

class ActivableController : public engine::Component {
    ENGINE_COMPONENT(ActivableController)
public:
    bool isActivated = false;
    virtual void Activate(bool activate) {
        isActivated = activate;
        gameObject().SetActive(activate);
    }
    bool IsActivated() const { return isActivated; }
};

} // namespace curator
