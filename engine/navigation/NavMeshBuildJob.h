#pragma once
// One navigation build: the copied sources, their triangles bucketed by tile, and the tiles built so
// far. Any number of workers run it at once; each takes the next tile until none is left, and the last
// one out assembles the tiles into one Detour mesh.
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshBuildSource.h"
#include "engine/physics/Bounds.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class dtNavMesh;

namespace engine {

struct NavMeshBuildJob {
    NavMeshBuildSettings settings;
    std::vector<NavMeshBuildSource> sources;
    Bounds bounds;

    std::vector<float> verts; // x, y, z per vertex, world space
    std::vector<int> tris;
    std::vector<std::vector<int>> tileTris; // triangle numbers touching each tile (with its border)
    int tilesX = 0, tilesZ = 0;
    float tileWorld = 0;

    struct Tile {
        unsigned char* data = nullptr;
        int size = 0;
        int polygons = 0;
    };
    std::vector<Tile> tiles;
    std::vector<int> order; // tiles with geometry, in the order workers take them
    std::atomic<int> nextTile{0};
    std::atomic<int> tilesDone{0};
    std::atomic<int> workersLeft{0};
    std::atomic<bool> done{false};
    std::once_flag prepared;

    std::shared_ptr<dtNavMesh> result;
    int polygonCount = 0;
    int tileCount = 0;

    ~NavMeshBuildJob();
    void Run();
    float progress() const;

private:
    void Prepare();
    void BuildTile(int index);
    void Assemble();
    // The geometry and per-tile buffers, once the mesh is assembled. The sources stay: their meshes
    // belong to the game and are let go where the game holds them.
    void ReleaseWorkingData();
};

} // namespace engine
