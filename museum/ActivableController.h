#pragma once
#include "engine/Component.h"

namespace curator {

// Anything a hire spot switches on: the receptionist's queue, the cleaner robot, the office manager.
// Switching shows or hides the component's own object.
class ActivableController : public engine::Component {
    ENGINE_COMPONENT(ActivableController)
public:
    bool isActivated = false;

    virtual void Activate(bool activate);
    bool IsActivated() const { return isActivated; }
};

} // namespace curator
