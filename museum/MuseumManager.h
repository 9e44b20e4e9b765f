#pragma once
#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/physics/Bounds.h"
#include "museum/PopularityParts.h"

#include <vector>

namespace curator {

class MuseumDoorController;
class MuseumRoomController;
class PaintingLocationController;
class SpotController;
class WaitingQueueController;
class WarehouseDoorController;

// The museum building: which rooms are open (always read from the player record), the paintings
// hanging in them, the popularity they make, the warehouse door and the run-time rebuild of the
// navigation surface that visitors and the robot walk on.
class MuseumManager : public engine::Component {
    ENGINE_COMPONENT(MuseumManager)
public:
    static inline MuseumManager* Instance = nullptr;
    static constexpr const char* NAV_MESH_SURFACE_LAYER = "NavMeshSurface";

    std::vector<engine::Handle<MuseumRoomController>> museumRoomControllers;
    engine::Handle<engine::GameObject> museumBounds;
    engine::Handle<WarehouseDoorController> warehouseDoorController;
    std::vector<engine::Handle<SpotController>> customSpotControllers;

    void Describe(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

    void StartGame();
    void InitRooms();
    MuseumRoomController* GetMuseumRoomController(int roomId) const;
    std::vector<engine::Handle<WaitingQueueController>> GetRandomPaintingTour() const;
    void ShowRoom(int roomId, MuseumDoorController* doorController);
    int GetFreePaintingLocations() const;
    void ShowFreePaintingLocations(bool show);
    void UpdateWarehouseDoor();
    void UnlockSpotControllersIfNeeded();
    void ShowSpotControllers(bool show);
    int GetNumberOfPaintings() const;
    float GetPopularity() const;
    // The figures the popularity is computed from; GetPopularity is its Popularity().
    PopularityParts GetPopularityParts() const;
    void MakePaintingsDirty();
    void BuildNavMesh(float delay);
    engine::Routine BuildNavMeshSurface(bool rebuildAll, float delay);

    // The box the navigation rebuild collects from: museumBounds' renderer, else 100 units round the origin.
    engine::Bounds GetNavMeshBounds() const;
    // Painting locations of the open rooms, in room order then list order.
    std::vector<PaintingLocationController*> GetOpenLocations() const;
    // Rebuilds running now; a test can wait for none.
    int runningNavMeshBuilds = 0;

private:
    std::vector<SpotController*> AllSpots() const;
    void HangStoredPaintings(MuseumRoomController& room);
};

} // namespace curator
