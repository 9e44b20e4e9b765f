#pragma once
#include "engine/navigation/NavMeshBuildOperation.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshBuildSource.h"
#include "engine/physics/Bounds.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class NavMeshData;

// Builds navigation data at run time from scene geometry.
class NavMeshBuilder {
public:
    // The enabled solid colliders of the current world whose object is on a layer of the mask and
    // whose bounds meet the box. Trigger volumes are skipped.
    static std::vector<NavMeshBuildSource> CollectSources(const Bounds& bounds, uint32_t layerMask,
                                                          int defaultArea = 0);

    // Starts building on worker threads, tiles in parallel, and returns at once. No sources or an
    // empty box give empty data, never an error.
    static std::shared_ptr<NavMeshBuildOperation>
    UpdateNavMeshDataAsync(std::shared_ptr<NavMeshData> data, const NavMeshBuildSettings& settings,
                           std::vector<NavMeshBuildSource> sources, const Bounds& bounds);
    // The same, waiting for the result.
    static std::shared_ptr<NavMeshData> BuildNavMeshData(const NavMeshBuildSettings& settings,
                                                         std::vector<NavMeshBuildSource> sources,
                                                         const Bounds& bounds);
    // Worker threads available to builds (the machine's cores less the main thread's).
    static int workerCount();

    // Repeatable runs (headless with a fixed frame step, tests): every build is finished by the first
    // IsDone() after it starts, which waits for it if need be. Otherwise the frame a build lands on
    // depends on how busy the machine is, and a seeded run would not repeat. Off by default: a
    // windowed game must never wait for a build.
    static void SetRepeatableBuilds(bool on) { repeatable_.store(on); }
    static bool repeatableBuilds() { return repeatable_.load(); }

private:
    static inline std::atomic<bool> repeatable_{false};
};

} // namespace engine
