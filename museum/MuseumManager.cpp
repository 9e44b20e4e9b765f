/*
 * Keeps the open part of the museum in step with the player record. StartGame shows or hides each
 * room and hangs the stored paintings, ShowRoom adds a newly opened room, and both schedule a
 * navigation rebuild as a coroutine. Counts, tours, arrows and popularity hold no cache: they walk
 * GetOpenLocations, which asks IsOpen again on each call, so a payment must reach the record
 * before they can see the room.
 */
#include "museum/MuseumManager.h"

#include "core/Singleton.h"
#include "core/UserManager.h"
#include "engine/Animator.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/MeshRenderer.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshData.h"
#include "museum/MuseumDoorController.h"
#include "museum/MuseumRoomController.h"
#include "museum/VisitorManager.h"
#include "museum/WaitingQueueController.h"
#include "museum/WarehouseDoorController.h"
#include "paintings/PaintingController.h"
#include "paintings/PaintingLocationController.h"
#include "paintings/PaintingManager.h"
#include "player/NewRoomSpotController.h"
#include "player/SpotController.h"
#include "services/Extensions.h"

#include <algorithm>
#include <cmath>

namespace curator {

ENGINE_REGISTER_COMPONENT(MuseumManager);

void MuseumManager::Describe(engine::FieldVisitor& v) {
    v.Field("museumRoomControllers", museumRoomControllers);
    v.Field("museumBounds", museumBounds);
    v.Field("warehouseDoorController", warehouseDoorController);
    v.Field("customSpotControllers", customSpotControllers);
}

void MuseumManager::Awake() {
    Singleton::Claim(Instance, this);
    for (const auto& room : museumRoomControllers)
        if (room) room->RememberSpotPairs();
}

void MuseumManager::OnDestroy() {
    Singleton::Release(Instance, this);
}

void MuseumManager::StartGame() {
    InitRooms();
}

// Rooms are switched on or off before the delayed build collects its sources, so the surface is
// made from the rooms that are open.
void MuseumManager::InitRooms() {
    for (const auto& handle : museumRoomControllers) {
        MuseumRoomController* room = handle.get();
        if (!room) continue;
        bool open = room->IsOpen();
        room->gameObject().SetActive(open);
        if (open) HangStoredPaintings(*room);
    }
    StartCoroutine(BuildNavMeshSurface(true, 0.2f));
}

void MuseumManager::HangStoredPaintings(MuseumRoomController& room) {
    for (const auto& handle : room.paintingLocationControllers) {
        PaintingLocationController* location = handle.get();
        // An occupied location is passed over, so running InitRooms again does not hang a second
        // painting over the first.
        if (!location || !location->IsFree() || !UserManager::Instance || !PaintingManager::Instance)
            continue;
        std::string identifier = UserManager::Instance->GetPaintingIdentifier(location);
        if (PaintingController* painting = PaintingManager::Instance->GetPaintingController(identifier))
            location->AttachPainting(painting, false);
    }
}

MuseumRoomController* MuseumManager::GetMuseumRoomController(int roomId) const {
    for (const auto& handle : museumRoomControllers)
        if (handle && handle->roomId == roomId) return handle.get();
    return nullptr;
}

// Free and occupied locations both come back. The pointers are raw: use them at once, and keep
// handles, as GetRandomPaintingTour does, for anything that outlives the call.
std::vector<PaintingLocationController*> MuseumManager::GetOpenLocations() const {
    std::vector<PaintingLocationController*> out;
    for (const auto& room : museumRoomControllers) {
        if (!room || !room->IsOpen()) continue;
        for (const auto& location : room->paintingLocationControllers)
            if (location) out.push_back(location.get());
    }
    return out;
}

// Only locations that hold a painting and carry a WaitingQueueController become stops, so the tour
// can be shorter than GetNumberOfPaintings, or empty.
std::vector<engine::Handle<WaitingQueueController>> MuseumManager::GetRandomPaintingTour() const {
    std::vector<engine::Handle<WaitingQueueController>> tour;
    for (PaintingLocationController* location : GetOpenLocations()) {
        if (!location->GetPaintingController()) continue;
        if (auto* queue = location->gameObject().GetComponent<WaitingQueueController>())
            tour.emplace_back(queue);
    }
    return Extensions::Shuffle(tour);
}

// The payment must already be recorded: UpdateWarehouseDoor counts free locations through IsOpen,
// not through what is active in the scene. The door passed in is left to the caller. With an
// unknown roomId the rebuild and the warehouse door update still run.
void MuseumManager::ShowRoom(int roomId, MuseumDoorController* doorController) {
    if (MuseumRoomController* room = GetMuseumRoomController(roomId)) {
        room->gameObject().SetActive(true);
        if (auto* animator = room->gameObject().GetComponent<engine::Animator>()) animator->SetEnabled(true);
        for (const auto& spot : room->actionSpotControllers) {
            if (!spot) continue;
            MuseumDoorController* door = spot->museumDoorController.get();
            if (door && door != doorController) door->UpdateDoor();
        }
    }
    StartCoroutine(BuildNavMeshSurface(true, 1));
    UpdateWarehouseDoor();
}

int MuseumManager::GetFreePaintingLocations() const {
    auto locations = GetOpenLocations();
    return static_cast<int>(
        std::count_if(locations.begin(), locations.end(), [](auto* l) { return l->IsFree(); }));
}

int MuseumManager::GetNumberOfPaintings() const {
    auto locations = GetOpenLocations();
    return static_cast<int>(std::count_if(locations.begin(), locations.end(),
                                          [](auto* l) { return l->GetPaintingController() != nullptr; }));
}

// With show true, occupied locations have their arrow switched off as well, so calling this again
// after a painting is hung brings the signs up to date.
void MuseumManager::ShowFreePaintingLocations(bool show) {
    for (PaintingLocationController* location : GetOpenLocations())
        location->ShowArrowSign(show && location->IsFree());
}

// The door follows the count only when this is called: once a painting fills the last free
// location, the count is 0 and the next call closes it.
void MuseumManager::UpdateWarehouseDoor() {
    if (warehouseDoorController) warehouseDoorController->OpenDoor(GetFreePaintingLocations() > 0);
}

std::vector<SpotController*> MuseumManager::AllSpots() const {
    std::vector<SpotController*> spots;
    for (const auto& room : museumRoomControllers) {
        if (!room) continue;
        for (const auto& spot : room->actionSpotControllers)
            if (spot) spots.push_back(spot.get());
    }
    for (const auto& spot : customSpotControllers)
        if (spot) spots.push_back(spot.get());
    return spots;
}

void MuseumManager::UnlockSpotControllersIfNeeded() {
    for (SpotController* spot : AllSpots())
        spot->UnlockIfNeeded();
    // Decor spots show and hide with their rooms and their chains, never with ShowSpotControllers.
    for (const auto& room : museumRoomControllers) {
        if (!room) continue;
        for (const auto& spot : room->decorSpotControllers)
            if (spot) spot->UnlockIfNeeded();
    }
}

void MuseumManager::ShowSpotControllers(bool show) {
    for (SpotController* spot : AllSpots())
        spot->gameObject().SetActive(show);
}

float MuseumManager::GetPopularity() const {
    return GetPopularityParts().Popularity();
}

// Dirty paintings count in paintings but add nothing to cleanScore, so they pull the mean down.
// Two paintings scoring 0.5 each, one of them dirty, give paintings 2, cleanScore 0.5 and
// dirtyScore 0.5.
PopularityParts MuseumManager::GetPopularityParts() const {
    PopularityParts parts;
    for (PaintingLocationController* location : GetOpenLocations()) {
        PaintingController* painting = location->GetPaintingController();
        if (!painting) continue;
        ++parts.paintings;
        if (painting->IsClean()) {
            parts.cleanScore += painting->GetRarityScore();
            int r = static_cast<int>(painting->GetRarity());
            // Rarity values outside 1 to 3 go into slot 0, which keeps the index inside the array
            // of four: 2 counts in slot 2, 4 would count in slot 0.
            ++parts.cleanByRarity[static_cast<size_t>(r >= 1 && r <= 3 ? r : 0)];
        } else {
            parts.dirtyScore += painting->GetRarityScore();
            ++parts.dirty;
        }
    }
    parts.garbage = VisitorManager::Instance ? VisitorManager::Instance->GetGarbageItems() : 0;
    for (const auto& room : museumRoomControllers)
        if (room && room->IsOpen()) parts.AddDecor(room->GetDecorBonus());
    return parts;
}

void MuseumManager::MakePaintingsDirty() {
    for (PaintingLocationController* location : GetOpenLocations())
        if (!location->IsFree())
            if (PaintingController* painting = location->GetPaintingController()) painting->SetDirty();
}

void MuseumManager::BuildNavMesh(float delay) {
    StartCoroutine(BuildNavMeshSurface(true, delay));
}

engine::Bounds MuseumManager::GetNavMeshBounds() const {
    engine::Bounds fallback(engine::Vec3(0, 0, 0), engine::Vec3(100, 100, 100));
    if (!museumBounds) return fallback;
    auto* renderer = museumBounds->GetComponent<engine::MeshRenderer>();
    auto mesh = renderer ? renderer->ResolvedMesh() : nullptr;
    if (!mesh || mesh->vertices.empty()) return fallback;
    // Each vertex is taken to world space, so the box also fits a rotated or scaled museumBounds.
    // It starts at the first vertex with no size: started at the origin, a mesh spanning x 10 to
    // 14 would give 0 to 14.
    engine::Mat4 m = museumBounds->transform().localToWorld();
    engine::Vec3 first = engine::Vec3(m * engine::Vec4(mesh->vertices.front(), 1));
    engine::Bounds box(first, engine::Vec3(0, 0, 0));
    for (const auto& vertex : mesh->vertices)
        box.Encapsulate(engine::Vec3(m * engine::Vec4(vertex, 1)));
    return box;
}

// Each agent type gets its own data, built in turn over several frames from one shared set of
// sources, while the old surface stays in place. A run still in its delay is not yet counted in
// runningNavMeshBuilds.
engine::Routine MuseumManager::BuildNavMeshSurface(bool rebuildAll, float delay) {
    if (delay > 0) co_await engine::WaitForSeconds{delay};
    ++runningNavMeshBuilds;
    // Agents are held before the sources are collected and released a frame after the swap, so
    // they do not travel on data that is about to be removed.
    if (VisitorManager::Instance) VisitorManager::Instance->EnableNavMeshAgents(false);
    engine::Bounds bounds = GetNavMeshBounds();
    auto sources = engine::NavMeshBuilder::CollectSources(
        bounds, engine::Layers::Mask(engine::Layers::NameToLayer(NAV_MESH_SURFACE_LAYER)), 0);
    co_await engine::NextFrame{};
    std::vector<std::shared_ptr<engine::NavMeshData>> built;
    for (int i = 0; i < engine::NavMesh::GetSettingsCount(); ++i) {
        engine::NavMeshBuildSettings settings = engine::NavMesh::GetSettingsByIndex(i);
        auto data = std::make_shared<engine::NavMeshData>(settings.agentTypeID);
        auto operation = engine::NavMeshBuilder::UpdateNavMeshDataAsync(data, settings, sources, bounds);
        while (!operation->IsDone())
            co_await engine::NextFrame{};
        built.push_back(data);
    }
    // No co_await stands between the removal and the additions, so no frame passes without a
    // surface. With rebuildAll false the new data would be added beside the old.
    if (rebuildAll) engine::NavMesh::RemoveAllNavMeshData();
    for (auto& data : built)
        engine::NavMesh::AddNavMeshData(data);
    co_await engine::NextFrame{};
    if (VisitorManager::Instance) VisitorManager::Instance->EnableNavMeshAgents(true);
    --runningNavMeshBuilds;
}

} // namespace curator
