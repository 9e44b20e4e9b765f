#pragma once
#include "engine/Math.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshHit.h"
#include "engine/navigation/NavMeshPath.h"

#include <memory>

namespace engine {

class NavMeshData;

// A data set added to the navigation of the current world; Remove takes it out again.
struct NavMeshDataInstance {
    int id = 0;
    bool valid() const;
    void Remove();
};

struct NavMeshQueryFilter {
    int agentTypeID = 0;
    int areaMask = -1;
};

// Queries and data of the current world's navigation. Each agent type answers from the newest data set
// added for it.
class NavMesh {
public:
    static constexpr int AllAreas = -1;

    static NavMeshDataInstance AddNavMeshData(std::shared_ptr<NavMeshData> data);
    static void RemoveNavMeshData(NavMeshDataInstance instance);
    static void RemoveAllNavMeshData();

    // False (and an invalid path) when either end is off the surface or no data exists.
    static bool CalculatePath(Vec3 from, Vec3 to, int areaMask, NavMeshPath& path);
    static bool CalculatePath(Vec3 from, Vec3 to, NavMeshPath& path) {
        return CalculatePath(from, to, AllAreas, path);
    }
    static bool CalculatePath(Vec3 from, Vec3 to, const NavMeshQueryFilter& filter, NavMeshPath& path);
    // The closest point of the surface within maxDistance of the source.
    static bool SamplePosition(Vec3 source, NavMeshHit& hit, float maxDistance, int areaMask = AllAreas);
    static bool SamplePosition(Vec3 source, NavMeshHit& hit, float maxDistance,
                               const NavMeshQueryFilter& filter);

    // Agent types, in index order; type 0 ("Humanoid") always exists.
    static int GetSettingsCount();
    static NavMeshBuildSettings GetSettingsByIndex(int index);
    static NavMeshBuildSettings GetSettingsByID(int agentTypeID);
    // Adds a new agent type with these values (its id is assigned) and returns it.
    static NavMeshBuildSettings CreateSettings(NavMeshBuildSettings values = {});
    static void SetSettings(const NavMeshBuildSettings& settings); // by agentTypeID
};

} // namespace engine
