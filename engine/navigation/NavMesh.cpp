/*
 * Forwards navigation calls to the NavigationSystem of whichever world is current, looked up anew
 * on each call, so nothing here outlives a change of world. Without a current world the calls
 * answer with false, id 0 or plain settings, or do nothing. A NavMeshDataInstance carries just an
 * id, which is resolved against the world current at the time of use, not the one it was added to.
 */
#include "engine/navigation/NavMesh.h"

#include "engine/World.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavigationSystem.h"

namespace engine {

static NavigationSystem* Nav() {
    World* w = World::Current();
    return w ? &w->System<NavigationSystem>() : nullptr;
}

bool NavMeshDataInstance::valid() const {
    NavigationSystem* nav = Nav();
    return id != 0 && nav && nav->HasData(id);
}

// The id is cleared even without a world, so a second Remove does nothing and valid() turns false.
void NavMeshDataInstance::Remove() {
    if (NavigationSystem* nav = Nav(); nav && id != 0) nav->RemoveData(id);
    id = 0;
}

NavMeshDataInstance NavMesh::AddNavMeshData(std::shared_ptr<NavMeshData> data) {
    NavigationSystem* nav = Nav();
    return NavMeshDataInstance{nav ? nav->AddData(std::move(data)) : 0};
}

// The handle is a copy: the caller's own keeps its id, and its valid() then depends on HasData.
void NavMesh::RemoveNavMeshData(NavMeshDataInstance instance) {
    instance.Remove();
}

void NavMesh::RemoveAllNavMeshData() {
    if (NavigationSystem* nav = Nav()) nav->RemoveAllData();
}

// The default filter means agent type 0.
bool NavMesh::CalculatePath(Vec3 from, Vec3 to, int, NavMeshPath& path) {
    return CalculatePath(from, to, NavMeshQueryFilter{}, path);
}

bool NavMesh::CalculatePath(Vec3 from, Vec3 to, const NavMeshQueryFilter& filter, NavMeshPath& path) {
    NavigationSystem* nav = Nav();
    if (!nav) {
        // A reused path would otherwise still show the corners of an earlier route.
        path.ClearCorners();
        return false;
    }
    return nav->CalculatePath(from, to, filter.agentTypeID, path);
}

bool NavMesh::SamplePosition(Vec3 source, NavMeshHit& hit, float maxDistance, int) {
    return SamplePosition(source, hit, maxDistance, NavMeshQueryFilter{});
}

bool NavMesh::SamplePosition(Vec3 source, NavMeshHit& hit, float maxDistance,
                             const NavMeshQueryFilter& filter) {
    // Reset first, so that a failed query leaves a default hit instead of an earlier result.
    hit = NavMeshHit();
    NavigationSystem* nav = Nav();
    Vec3 out;
    if (!nav || !nav->SamplePosition(source, filter.agentTypeID, maxDistance, out)) return false;
    hit.position = out;
    // Straight distance with height included: from (0, 3, 0) to a surface point (0, 1, 0) it is 2.
    hit.distance = glm::length(out - source);
    hit.hit = true;
    return true;
}

int NavMesh::GetSettingsCount() {
    NavigationSystem* nav = Nav();
    // One, to match the single default entry that GetSettingsByIndex gives without a world.
    return nav ? nav->settingsCount() : 1;
}

NavMeshBuildSettings NavMesh::GetSettingsByIndex(int index) {
    NavigationSystem* nav = Nav();
    return nav ? nav->settingsByIndex(index) : NavMeshBuildSettings{};
}

NavMeshBuildSettings NavMesh::GetSettingsByID(int agentTypeID) {
    NavigationSystem* nav = Nav();
    const NavMeshBuildSettings* s = nav ? nav->settingsByID(agentTypeID) : nullptr;
    // An unknown id yields default settings, not an error.
    return s ? *s : NavMeshBuildSettings{};
}

NavMeshBuildSettings NavMesh::CreateSettings(NavMeshBuildSettings values) {
    NavigationSystem* nav = Nav();
    // Without a world the values come back unchanged and no agent type is added.
    return nav ? nav->CreateSettings(values) : values;
}

void NavMesh::SetSettings(const NavMeshBuildSettings& settings) {
    if (NavigationSystem* nav = Nav()) nav->SetSettings(settings);
}

} // namespace engine
