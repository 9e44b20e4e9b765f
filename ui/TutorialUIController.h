#pragma once
// Minimal stand-in: only what the game core uses. The interface subsystem replaces it.
#include "core/Singleton.h"

namespace curator {

class TutorialUIController : public engine::Component {
    ENGINE_COMPONENT(TutorialUIController)
public:
    static inline TutorialUIController* Instance = nullptr;
    void Awake() override { Singleton::Claim(Instance, this); }
    void OnDestroy() override { Singleton::Release(Instance, this); }
    void ShowHoldMove(bool) {}
    void ShowTutorial(int) {}
};

} // namespace curator
