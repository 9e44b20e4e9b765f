#pragma once
// Minimal stand-in: only what the museum uses. The interface subsystem replaces it.
#include "core/Singleton.h"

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
};

} // namespace curator
