/*
 * Keeps the museum populated: it brings visitors in one at a time, gives each a tour, and tracks
 * them and the litter they drop. AddNextVisitorIfNeeded schedules either a spawn or a later retry,
 * and outside the tutorial each spawn asks for the next, so the chain carries itself on once
 * started. Two flags mark a pending spawn and a pending retry, so repeated requests do not pile
 * up. The lists hold handles that may outlive their objects, so loops that use the objects check
 * each one.
 */
#include "museum/VisitorManager.h"

#include "core/MainUIController.h"
#include "core/Singleton.h"
#include "core/UserManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/SceneIO.h"
#include "engine/World.h"
#include "museum/GarbageItemController.h"
#include "museum/MuseumManager.h"
#include "museum/VacuumCleanerController.h"
#include "museum/VisitorAction.h"
#include "museum/VisitorController.h"
#include "museum/WaitingQueueController.h"
#include "ui/GameUIController.h"

#include <algorithm>
#include <glm/gtx/norm.hpp>
#include <limits>

namespace curator {

ENGINE_REGISTER_COMPONENT(VisitorManager);

VisitorManager::VisitorManager() {
    RegisterOperation("AddVisitor", [this] { AddVisitor(); });
    RegisterOperation("AddNextVisitor", [this] { AddNextVisitor(); });
}

void VisitorManager::Describe(engine::FieldVisitor& v) {
    v.Field("visitorPrefabs", visitorPrefabs);
    v.Field("visitorsTransform", visitorsTransform);
    v.Field("itemsTransform", itemsTransform);
    v.Field("itemPrefabs", itemPrefabs);
    v.Field("entranceQueueController", entranceQueueController);
    v.Field("exitQueueControllers", exitQueueControllers);
    v.Field("vacuumCleanerController", vacuumCleanerController);
}

void VisitorManager::Awake() {
    if (!Singleton::Claim(Instance, this)) return;
    visitorControllers.clear();
    garbageItemControllers.clear();
}

void VisitorManager::OnDestroy() {
    Singleton::Release(Instance, this);
}

float VisitorManager::GetSpawnDelay(int n, float p) {
    // With n = 10 and p = 0.5 this is 4 + 2.5 + 0.375 = 6.875: lower popularity and a fuller
    // museum both slow arrivals.
    if (n > 3) return std::clamp(4 + 5 * (1 - p) + 5 * (0.0075f * static_cast<float>(n)), 4.0f, 12.0f);
    // The first visitors come quickly: n = 0, 1 and 2 give 0.5, 2 and 3.5, while 3 gives 5,
    // clamped to 3.5.
    return std::clamp(0.5f + 1.5f * static_cast<float>(n), 0.5f, 3.5f);
}

void VisitorManager::AddNextVisitorIfNeeded() {
    if (isWaitingToAddVisitorIfNeeded) return;
    MuseumManager* museum = MuseumManager::Instance;
    // Without a museum or paintings nothing is scheduled, not even a retry, so this has to be
    // called again once a painting is there.
    if (!museum || museum->GetNumberOfPaintings() <= 0) return;
    // A crowded entrance or a spawn already scheduled puts the question off rather than dropping
    // it, so the chain goes on.
    if (!entranceQueueController || entranceQueueController->GetWaitingVisitors() > MAX_WAITING_AT_ENTRANCE ||
        isWaitingToAddVisitor) {
        isWaitingToAddVisitorIfNeeded = true;
        Invoke("AddNextVisitor", 3);
        return;
    }
    isWaitingToAddVisitor = true;
    Invoke("AddVisitor", GetSpawnDelay(GetVisitorsCount(), museum->GetPopularity()));
}

void VisitorManager::AddNextVisitor() {
    // Cleared first, or the call below would return at its first check.
    isWaitingToAddVisitorIfNeeded = false;
    AddNextVisitorIfNeeded();
}

void VisitorManager::AddVisitor() {
    bool tutorial = UserManager::Instance && UserManager::Instance->ShouldShowTutorial();
    if (MuseumManager* museum = MuseumManager::Instance) {
        auto tour = museum->GetRandomPaintingTour();
        if (!tour.empty()) SpawnVisitor(tour, tutorial);
    }
    // Cleared even when nobody was spawned, and before the next request, which would otherwise see
    // a spawn pending and only schedule a retry.
    isWaitingToAddVisitor = false;
    // During the tutorial the chain stops here; each further visitor has to be asked for.
    if (!tutorial) AddNextVisitorIfNeeded();
    UpdateVisitorsCount();
}

VisitorController*
VisitorManager::SpawnVisitor(const std::vector<engine::Handle<WaitingQueueController>>& tour, bool tutorial) {
    const engine::TemplateRef* prefab = GetRandomVisitorPrefab();
    if (!prefab) return nullptr;
    engine::GameObject* parent = visitorsTransform ? visitorsTransform.get() : &gameObject();
    engine::GameObject* object = engine::SceneIO::Instantiate(world(), *prefab, parent);
    if (!object) return nullptr;
    // With fewer than three visitors present the newcomer appears at the closest exit, otherwise
    // at a random one. It is not yet in the count at this point.
    WaitingQueueController* spawn =
        GetVisitorsCount() >= 3 ? GetRandomExitQueueController() : GetClosestExitQueueController();
    if (!spawn) {
        world().Destroy(object);
        return nullptr;
    }
    object->transform().SetPosition(spawn->transform().position());
    auto* visitor = object->GetComponent<VisitorController>();
    if (!visitor) return nullptr;
    // Replaces the random habit: the first tutorial visitor gets 0 and practically never litters,
    // while later ones get 1 and pass the draw in ThrowRandomItem every time.
    if (tutorial) visitor->throwItemAddiction = totalVisitorsCount == 0 ? 0.0f : 1.0f;
    ++totalVisitorsCount;
    visitorControllers.emplace_back(visitor);
    visitor->action = std::make_unique<VisitorAction>(visitor, tour);
    visitor->action->MakeAction(VisitorAction::ActionType::Start);
    return visitor;
}

void VisitorManager::UpdateVisitorsCount() {
    if (MainUIController::Instance) MainUIController::Instance->UpdateVisitorsText(GetVisitorsCount());
}

void VisitorManager::RemoveVisitor(VisitorController* visitor) {
    // This only forgets the visitor; destroying it is left to the caller, as VisitorAction::Leave
    // does right after.
    std::erase_if(visitorControllers, [visitor](const auto& h) { return h.identity() == visitor; });
    UpdateVisitorsCount();
}

void VisitorManager::UpdateVisitorsPaintingTourIfNeeded() {
    MuseumManager* museum = MuseumManager::Instance;
    if (!museum) return;
    for (const auto& handle : visitorControllers) {
        VisitorController* visitor = handle.get();
        if (!visitor) continue;
        // Each visitor gets its own draw, and only paintings missing from its tour are added.
        auto tour = museum->GetRandomPaintingTour();
        if (visitor->action) visitor->action->UpdatePaintingsTour(tour);
    }
}

void VisitorManager::EnableNavMeshAgents(bool enable) {
    // The loop runs over a copy, so a change to the list during a call cannot invalidate the
    // iteration.
    auto visitors = visitorControllers;
    for (const auto& handle : visitors)
        if (VisitorController* visitor = handle.get()) visitor->EnableNavMeshAgent(enable);
    if (vacuumCleanerController) vacuumCleanerController->EnableNavMeshAgent(enable);
}

void VisitorManager::UpdateVacuumCleanerDestinationIfNeeded() {
    if (vacuumCleanerController) vacuumCleanerController->UpdateDestinationIfNeeded();
}

const engine::TemplateRef* VisitorManager::GetRandomVisitorPrefab() const {
    if (visitorPrefabs.empty()) return nullptr;
    const auto& prefab = visitorPrefabs[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(visitorPrefabs.size())))];
    return prefab.empty() ? nullptr : &prefab;
}

WaitingQueueController* VisitorManager::GetRandomExitQueueController() const {
    if (exitQueueControllers.empty()) return nullptr;
    // The last exit is the closest one; random picks leave it out when there is a choice.
    int count = static_cast<int>(exitQueueControllers.size());
    // The upper bound is exclusive: three exits draw from 0 and 1, and a single exit draws 0
    // because of the max.
    int i = engine::Random::Range(0, std::max(count - 1, 1));
    return exitQueueControllers[static_cast<size_t>(i)].get();
}

WaitingQueueController* VisitorManager::GetClosestExitQueueController() const {
    return exitQueueControllers.empty() ? nullptr : exitQueueControllers.back().get();
}

void VisitorManager::NotifyPopularity() {
    if (GameUIController::Instance) GameUIController::Instance->UpdateMuseumPopularity();
}

void VisitorManager::ThrowGarbageItem(engine::Vec3 position) {
    if (itemPrefabs.empty()) return;
    const auto& prefab =
        itemPrefabs[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(itemPrefabs.size())))];
    if (prefab.empty()) return;
    engine::GameObject* parent = itemsTransform ? itemsTransform.get() : &gameObject();
    engine::GameObject* object = engine::SceneIO::Instantiate(world(), prefab, parent);
    if (!object) return;
    object->transform().SetPosition(position);
    object->transform().SetRotation(engine::Quat(1, 0, 0, 0));
    auto* item = object->GetComponent<GarbageItemController>();
    if (!item) return;
    item->Throw();
    garbageItemControllers.emplace_back(item);
    NotifyPopularity();
}

GarbageItemController* VisitorManager::GetClosestGarbageItemController(engine::Vec3 position) const {
    GarbageItemController* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const auto& handle : garbageItemControllers) {
        GarbageItemController* item = handle.get();
        if (!item || item->HasBeenGrabbed()) continue;
        float d = glm::length2(item->transform().position() - position);
        // Squared distances sort the same way as real ones and spare the root. The strict
        // comparison keeps the earlier item on a tie.
        if (d < bestDistance) {
            bestDistance = d;
            best = item;
        }
    }
    return best;
}

void VisitorManager::RemoveGarbageItem(GarbageItemController* item) {
    // A null item removes nothing, yet the popularity display is still refreshed.
    if (item) std::erase_if(garbageItemControllers, [item](const auto& h) { return h.identity() == item; });
    NotifyPopularity();
}

void VisitorManager::ClearGarbageItems() {
    // Only the handles are dropped; the item objects themselves are not destroyed here.
    garbageItemControllers.clear();
    NotifyPopularity();
}

} // namespace curator
