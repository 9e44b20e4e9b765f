#pragma once
#include "engine/Component.h"

#include <functional>
#include <vector>

namespace curator {

// A cash pickup left at a queue: the player collects it by walking over it, once. Its renderer draws
// the banded note shape (BanknoteMesh) whatever mesh the template names.
class CashController : public engine::Component {
    ENGINE_COMPONENT(CashController)
public:
    bool isActive = true;
    std::function<void()> OnCashCollected;

    void Awake() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void DisableCash() { isActive = false; }

    // Every pickup that has woken and is not destroyed, in no set order, in every world: the
    // edge pointer asks several times a second, and a walk over the whole scene to find the few
    // hundred pickups among thousands of objects cost a few per cent of a crowded frame.
    static const std::vector<CashController*>& Live() { return live_; }

private:
    static inline std::vector<CashController*> live_;
};

} // namespace curator
