/*
 * Swaps in a build's result; a null mesh drops the old one and zeroes both counts.
 */
#include "engine/navigation/NavMeshData.h"

namespace engine {

void NavMeshData::Install(std::shared_ptr<dtNavMesh> mesh, int tiles, int polygons, const Bounds& bounds,
                          int agentTypeID) {
    mesh_ = std::move(mesh);
    tileCount_ = mesh_ ? tiles : 0;
    polygonCount_ = mesh_ ? polygons : 0;
    bounds_ = bounds;
    agentTypeID_ = agentTypeID;
}

} // namespace engine
