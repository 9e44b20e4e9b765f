#pragma once
#include "engine/physics/Bounds.h"

#include <memory>

class dtNavMesh;

namespace engine {

// Built navigation data for one agent type. Empty until a build has filled it; a build that found
// nothing walkable leaves it empty.
class NavMeshData {
public:
    explicit NavMeshData(int agentTypeID = 0) : agentTypeID_(agentTypeID) {}

    int agentTypeID() const { return agentTypeID_; }
    bool empty() const { return !mesh_; }
    int tileCount() const { return tileCount_; }
    int polygonCount() const { return polygonCount_; }
    const Bounds& sourceBounds() const { return bounds_; }

    const std::shared_ptr<dtNavMesh>& navMesh() const { return mesh_; }
    // Installs a finished build (main thread only).
    void Install(std::shared_ptr<dtNavMesh> mesh, int tiles, int polygons, const Bounds& bounds,
                 int agentTypeID);

private:
    int agentTypeID_;
    std::shared_ptr<dtNavMesh> mesh_;
    int tileCount_ = 0;
    int polygonCount_ = 0;
    Bounds bounds_;
};

} // namespace engine
