#pragma once
// Minimal stand-in: only what the paintings use. The museum subsystem replaces it.
#include "core/Singleton.h"
// Minimal stand-in: only what the player character calls. The museum subsystem replaces it.
#include "engine/Math.h"

namespace curator {

class VisitorManager : public engine::Component {
    ENGINE_COMPONENT(VisitorManager)
public:
    static inline VisitorManager* Instance = nullptr;
    void Awake() override { Singleton::Claim(Instance, this); }
    void OnDestroy() override { Singleton::Release(Instance, this); }
    void AddNextVisitorIfNeeded() {}
    void UpdateVisitorsPaintingTourIfNeeded() {}
    void UpdateVacuumCleanerDestinationIfNeeded() {}
    void ThrowGarbageItem(engine::Vec3) {}
    void ClearGarbageItems() {}
};

} // namespace curator
