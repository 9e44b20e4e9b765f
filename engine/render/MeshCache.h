#pragma once
// GPU copies of meshes: one vertex array per mesh, uploaded again when the mesh's version changes and
// freed once nobody holds the mesh any more.
#include "engine/Mesh.h"
#include "engine/render/Gl.h"

#include <memory>
#include <unordered_map>

namespace engine::render {

struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ebo = 0;
    GLsizei indexCount = 0;
    uint64_t version = 0;
    std::weak_ptr<Mesh> source;
    // A sphere around the vertices, in the mesh's own space, for choosing the lights that reach it.
    Vec3 center{0, 0, 0};
    float radius = 0;
    Vec3 halfSize{0, 0, 0}; // of the box round the vertices, about center
    // The same buffers with the renderer's per-instance attributes added; made on first instanced use.
    mutable GLuint instancedVao = 0;
};

// Points attributes 0 to 2 (position, normal, uv) at the interleaved vertices of the bound array
// buffer, as Upload lays them out: every vertex array over a mesh's buffers reads them this way.
void EnableMeshVertexAttributes();

class MeshCache {
public:
    MeshCache() = default;
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    const GpuMesh* Get(const std::shared_ptr<Mesh>& mesh);
    // Frees the copies of meshes that no longer exist.
    void Sweep();
    size_t size() const { return meshes_.size(); }

private:
    static void Upload(const Mesh& mesh, GpuMesh& gpu);
    static void Free(GpuMesh& gpu);

    std::unordered_map<const Mesh*, GpuMesh> meshes_;
};

} // namespace engine::render
