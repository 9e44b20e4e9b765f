#pragma once
// Minimal stand-in: only what the game core and the tutorial use. The museum subsystem replaces it.
#include "core/Singleton.h"
#include "engine/Routine.h"

namespace curator {

class MuseumManager : public engine::Component {
    ENGINE_COMPONENT(MuseumManager)
public:
    static inline MuseumManager* Instance = nullptr;
    void Awake() override { Singleton::Claim(Instance, this); }
    void OnDestroy() override { Singleton::Release(Instance, this); }
    void StartGame() {}
    void ShowFreePaintingLocations(bool) {}
    void UnlockSpotControllersIfNeeded() {}
    void ShowSpotControllers(bool) {}
    void MakePaintingsDirty() {}
    engine::Routine BuildNavMeshSurface(bool, float) { co_return; }
};

} // namespace curator
