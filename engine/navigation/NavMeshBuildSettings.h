#pragma once

namespace engine {

// How navigation data is built for one kind of agent. The walkable surface is shrunk by the radius,
// must leave the height free above it, may step up by the climb and tilt up to the slope.
struct NavMeshBuildSettings {
    int agentTypeID = 0;
    float agentRadius = 0.5f;
    float agentHeight = 2;
    float agentClimb = 0.4f;
    float agentSlope = 45; // degrees
    float cellSize = 0.2f; // horizontal voxel size; smaller is finer and slower
    float cellHeight = 0.1f;
    int tileSize = 48;       // voxels per tile side; tiles are built in parallel
    float minRegionArea = 2; // square units: islands smaller than this are dropped
    int maxJobWorkers = 0;   // worker threads for one build; 0 lets it use every worker
};

} // namespace engine
