#pragma once
// Minimal stand-in: only what the game core and the museum use. The interface subsystem replaces it.
#include "core/Singleton.h"

namespace curator {

class Level;

class GameUIController : public engine::Component {
    ENGINE_COMPONENT(GameUIController)
public:
    static inline GameUIController* Instance = nullptr;
    void Awake() override { Singleton::Claim(Instance, this); }
    void OnDestroy() override { Singleton::Release(Instance, this); }
    void UpdateCashText() {}
    void UpdateLevel(Level*) {}
    void UpdateMuseumPopularity() {}
};

} // namespace curator
