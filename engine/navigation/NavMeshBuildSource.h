#pragma once
#include "engine/Math.h"
#include "engine/Mesh.h"

#include <memory>

namespace engine {

enum class NavMeshBuildSourceShape { Mesh, Box, Sphere, Capsule };

// One piece of walkable or blocking geometry, copied out of the scene so that a build on a worker
// thread never touches live objects. Box size is the full size; a sphere's radius is size.x / 2; a
// capsule stands along local y with radius size.x / 2 and height size.y.
struct NavMeshBuildSource {
    NavMeshBuildSourceShape shape = NavMeshBuildSourceShape::Box;
    Mat4 transform{1.0f}; // local to world
    Vec3 size{1, 1, 1};
    std::shared_ptr<const Mesh> sourceObject; // for meshes
    int area = 0;
};

} // namespace engine
