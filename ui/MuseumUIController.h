#pragma once
// Minimal stand-in: only what the museum and the paintings use. The interface subsystem replaces it.
#include "core/Singleton.h"
#include "engine/Math.h"
// Minimal stand-in: only what the unlock spots call. The interface subsystem replaces it.

#include <string>
// Minimal stand-in: only what the museum uses. The interface subsystem replaces it.

namespace curator {

class MuseumUIController : public engine::Component {
    ENGINE_COMPONENT(MuseumUIController)
public:
    static inline MuseumUIController* Instance = nullptr;
    void Awake() override { Singleton::Claim(Instance, this); }
    void OnDestroy() override { Singleton::Release(Instance, this); }
    virtual void ShowWarehouseDoor(float, float) {}
    virtual void HideWarehouseDoor() {}
    virtual void ShowOfficeManager(float, float) {}
    virtual void HideOfficeManager() {}
    virtual void UpdatePainting(engine::GameObject*, engine::Vec2, bool, bool, bool, bool, bool) {}
    virtual void HidePainting(engine::GameObject*) {}
    virtual void ShowBonusChest(engine::Vec2) {}
    virtual void HideBonusChest() {}
    void ShowLockedSpot(const engine::GameObject*, float, float, const std::string&) {}
    void HideLockedSpot(const engine::GameObject*) {}
};

} // namespace curator
