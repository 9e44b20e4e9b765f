#pragma once
#include "engine/Component.h"

#include <functional>

namespace curator {

// A cash pickup left at a queue: the player collects it by walking over it, once.
class CashController : public engine::Component {
    ENGINE_COMPONENT(CashController)
public:
    bool isActive = true;
    std::function<void()> OnCashCollected;

    void OnTriggerEnter(engine::Collider& other) override;
    void DisableCash() { isActive = false; }
};

} // namespace curator
