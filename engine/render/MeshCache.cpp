/*
 * Packs a mesh's separate arrays into one interleaved buffer and keeps the GPU copy under the
 * mesh's address. Get uploads on first use or a changed version, and Sweep drops copies whose mesh
 * has expired. Both these and the destructor call GL, so the context must be current.
 */
#include "engine/render/MeshCache.h"

#include <vector>

namespace engine::render {

void EnableMeshVertexAttributes() {
    const GLsizei stride = 8 * sizeof(float);
    for (GLuint a = 0; a < 3; ++a)
        glEnableVertexAttribArray(a);
    // Each pointer call records the buffer bound to GL_ARRAY_BUFFER at that moment, so both the
    // vertex array and its vertex buffer must be bound beforehand.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
}

MeshCache::~MeshCache() {
    for (auto& [key, gpu] : meshes_)
        Free(gpu);
}

// Returns null for a missing or empty mesh. Otherwise the pointer stays good until Sweep erases
// the entry, since the map's elements do not move when it grows.
const GpuMesh* MeshCache::Get(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh || mesh->empty()) return nullptr;
    GpuMesh& gpu = meshes_[mesh.get()];
    // A new mesh may reuse the address of a freed one: the weak pointer tells them apart.
    if (gpu.vao && gpu.source.lock() != mesh) {
        Free(gpu);
        gpu = GpuMesh{};
    }
    // Edited vertices reach the GPU only when the mesh's version differs from the uploaded one.
    if (!gpu.vao || gpu.version != mesh->version) {
        Upload(*mesh, gpu);
        gpu.source = mesh;
    }
    return &gpu;
}

void MeshCache::Sweep() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            Free(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

void MeshCache::Upload(const Mesh& mesh, GpuMesh& gpu) {
    // Interleaved position, normal, uv; missing normals or uvs read as zero.
    const size_t n = mesh.vertices.size();
    std::vector<float> data(n * 8, 0.0f);
    for (size_t i = 0; i < n; ++i) {
        float* d = &data[i * 8];
        d[0] = mesh.vertices[i].x;
        d[1] = mesh.vertices[i].y;
        d[2] = mesh.vertices[i].z;
        if (i < mesh.normals.size()) {
            d[3] = mesh.normals[i].x;
            d[4] = mesh.normals[i].y;
            d[5] = mesh.normals[i].z;
        }
        if (i < mesh.uvs.size()) {
            d[6] = mesh.uvs[i].x;
            d[7] = mesh.uvs[i].y;
        }
    }
    // A second upload refills the same buffer names, so an instanced vertex array made over them
    // stays valid.
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ebo);
    }
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    // The element buffer binding is stored in the vertex array, so it must be bound while that
    // array is.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    EnableMeshVertexAttributes();
    glBindVertexArray(0);
    gpu.indexCount = static_cast<GLsizei>(mesh.indices.size());
    // Corners (0,0,0) and (2,4,4) give centre (1,2,2) and radius 3, half the diagonal.
    Vec3 lo, hi;
    mesh.Bounds(lo, hi);
    gpu.center = (lo + hi) * 0.5f;
    gpu.radius = glm::length(hi - lo) * 0.5f;
    gpu.halfSize = (hi - lo) * 0.5f;
    gpu.version = mesh.version;
}

// A zero vao marks an entry as holding nothing, which makes a second call harmless and tells
// Upload to generate new names.
void MeshCache::Free(GpuMesh& gpu) {
    if (!gpu.vao) return;
    glDeleteVertexArrays(1, &gpu.vao);
    if (gpu.instancedVao) glDeleteVertexArrays(1, &gpu.instancedVao);
    gpu.instancedVao = 0;
    glDeleteBuffers(1, &gpu.vbo);
    glDeleteBuffers(1, &gpu.ebo);
    gpu.vao = 0;
}

} // namespace engine::render
