#pragma once
#include "engine/Math.h"
#include "engine/Mesh.h"

#include <memory>
#include <vector>

namespace engine {

struct CombineInstance {
    std::shared_ptr<const Mesh> mesh;
    Mat4 transform{1.0f}; // the mesh's local-to-world matrix
};

// Merges static meshes into one, applying each one's matrix (normals with its inverse transpose, and
// triangle order flipped where a matrix mirrors). Missing or empty meshes are skipped.
class MeshCombiner {
public:
    static std::shared_ptr<Mesh> Combine(const std::vector<CombineInstance>& parts);
    // Replaces the target's arrays with the merge and bumps its version.
    static void CombineInto(Mesh& target, const std::vector<CombineInstance>& parts);
};

} // namespace engine
