#pragma once
// Minimal stand-in: only what the game core uses. The museum subsystem replaces it.
#include "core/Singleton.h"
#include "engine/Routine.h"

namespace curator {

class MuseumDoorController;

class MuseumManager : public engine::Component {
    ENGINE_COMPONENT(MuseumManager)
public:
    static inline MuseumManager* Instance = nullptr;
    void Awake() override { Singleton::Claim(Instance, this); }
    void OnDestroy() override { Singleton::Release(Instance, this); }
    void StartGame() {}
    void ShowFreePaintingLocations(bool) {}
    void UpdateWarehouseDoor() {}
    void UnlockSpotControllersIfNeeded() {}
    engine::Routine BuildNavMeshSurface(bool, float) { co_return; }
    void ShowRoom(int, MuseumDoorController*) {}
};

} // namespace curator
