#pragma once
#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Handle.h"
#include "engine/Math.h"

#include <vector>

namespace curator {

class GarbageItemController;
class VacuumCleanerController;
class VisitorController;
class WaitingQueueController;

// The visitor population: spawns visitors one at a time at a pace set by their number and the
// museum's popularity, holds back while the entrance line is long, and keeps the registry of garbage
// lying in the museum.
class VisitorManager : public engine::Component {
    ENGINE_COMPONENT(VisitorManager)
public:
    static inline VisitorManager* Instance = nullptr;
    // More than this many visitors standing in the entrance line hold spawning back.
    static constexpr int MAX_WAITING_AT_ENTRANCE = 5;

    std::vector<engine::TemplateRef> visitorPrefabs;
    engine::Handle<engine::GameObject> visitorsTransform;
    engine::Handle<engine::GameObject> itemsTransform;
    std::vector<engine::TemplateRef> itemPrefabs;
    engine::Handle<WaitingQueueController> entranceQueueController;
    std::vector<engine::Handle<WaitingQueueController>> exitQueueControllers;
    engine::Handle<VacuumCleanerController> vacuumCleanerController;
    int totalVisitorsCount = 0;
    bool isWaitingToAddVisitor = false;
    bool isWaitingToAddVisitorIfNeeded = false;
    std::vector<engine::Handle<VisitorController>> visitorControllers;
    std::vector<engine::Handle<GarbageItemController>> garbageItemControllers;

    VisitorManager();
    void Describe(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

    void AddNextVisitorIfNeeded();
    void AddNextVisitor();
    void AddVisitor();
    void UpdateVisitorsPaintingTourIfNeeded();
    void RemoveVisitor(VisitorController* visitor);
    void EnableNavMeshAgents(bool enable);
    void UpdateVacuumCleanerDestinationIfNeeded();
    void UpdateVisitorsCount();
    const engine::TemplateRef* GetRandomVisitorPrefab() const;
    WaitingQueueController* GetEntranceQueueController() const { return entranceQueueController.get(); }
    WaitingQueueController* GetRandomExitQueueController() const;
    WaitingQueueController* GetClosestExitQueueController() const;
    int GetTotalVisitorsCount() const { return totalVisitorsCount; }
    void ThrowGarbageItem(engine::Vec3 position);
    GarbageItemController* GetClosestGarbageItemController(engine::Vec3 position) const;
    void RemoveGarbageItem(GarbageItemController* item);
    void ClearGarbageItems();
    int GetGarbageItems() const { return static_cast<int>(garbageItemControllers.size()); }
    int GetVisitorsCount() const { return static_cast<int>(visitorControllers.size()); }

    // Seconds until the next spawn for n visitors at popularity p (0..1).
    static float GetSpawnDelay(int visitors, float popularity);
    // Places a new visitor with a tour of the given painting queues at the spawn exit; none when
    // there is no template or exit. The benchmark and tests spawn through it directly.
    VisitorController* SpawnVisitor(const std::vector<engine::Handle<WaitingQueueController>>& tour,
                                    bool tutorial);

private:
    static void NotifyPopularity();
};

} // namespace curator
