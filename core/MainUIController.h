#pragma once
// Minimal stand-in: only what the rest of the game core and the museum use. The screen flow replaces it.
#include "core/Singleton.h"
#include "engine/Routine.h"

namespace curator {

class MainUIController : public engine::Component {
    ENGINE_COMPONENT(MainUIController)
public:
    static inline MainUIController* Instance = nullptr;
    void Awake() override { Singleton::Claim(Instance, this); }
    void OnDestroy() override { Singleton::Release(Instance, this); }
    void StartGame() {}
    void UpdateVisitorsText(int) {}
    engine::Routine ShowLevelCompletedUI(int, float, bool) { co_return; }
};

} // namespace curator
