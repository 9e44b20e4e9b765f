/*
 * Builds one mesh out of many, so that static parts can be drawn together. The merge grows in a
 * local mesh and moves into the target only at the end, so the target may itself be among the
 * parts. Each part's indices are shifted by the number of vertices merged before it.
 */
#include "engine/MeshCombiner.h"

#include <glm/gtc/matrix_inverse.hpp>

namespace engine {

std::shared_ptr<Mesh> MeshCombiner::Combine(const std::vector<CombineInstance>& parts) {
    auto out = std::make_shared<Mesh>();
    CombineInto(*out, parts);
    return out;
}

void MeshCombiner::CombineInto(Mesh& target, const std::vector<CombineInstance>& parts) {
    Mesh merged;
    size_t vertexCount = 0, indexCount = 0;
    for (const auto& p : parts)
        if (p.mesh) {
            vertexCount += p.mesh->vertices.size();
            indexCount += p.mesh->indices.size();
        }
    merged.vertices.reserve(vertexCount);
    merged.normals.reserve(vertexCount);
    merged.uvs.reserve(vertexCount);
    merged.indices.reserve(indexCount);
    for (const auto& p : parts) {
        if (!p.mesh || p.mesh->empty()) continue;
        const Mesh& m = *p.mesh;
        uint32_t base = static_cast<uint32_t>(merged.vertices.size());
        // The inverse transpose keeps normals perpendicular to surfaces under uneven scale, where
        // the plain matrix would tilt them.
        glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(p.transform));
        for (size_t i = 0; i < m.vertices.size(); ++i) {
            merged.vertices.push_back(Vec3(p.transform * Vec4(m.vertices[i], 1)));
            // Missing normals become straight up and missing UVs zero, so the three vertex arrays
            // stay equally long.
            Vec3 n = i < m.normals.size() ? normalMatrix * m.normals[i] : Vec3(0, 1, 0);
            float len = glm::length(n);
            merged.normals.push_back(len > 0 ? n / len : Vec3(0, 1, 0));
            merged.uvs.push_back(i < m.uvs.size() ? m.uvs[i] : Vec2(0));
        }
        // A mirroring matrix turns clockwise triangles counter-clockwise: swap two corners back.
        bool mirrored = glm::determinant(glm::mat3(p.transform)) < 0;
        // Whole triangles only: 8 indices give 6.
        size_t n = m.indices.size() / 3 * 3;
        for (size_t i = 0; i < n; i += 3) {
            uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
            // Checked before base is added; afterwards a bad index could point into another part's
            // vertices.
            if (a >= m.vertices.size() || b >= m.vertices.size() || c >= m.vertices.size()) continue;
            if (mirrored) std::swap(b, c);
            merged.indices.insert(merged.indices.end(), {base + a, base + b, base + c});
        }
    }
    uint64_t version = target.version + 1;
    target.vertices = std::move(merged.vertices);
    target.normals = std::move(merged.normals);
    target.uvs = std::move(merged.uvs);
    target.indices = std::move(merged.indices);
    target.version = version;
}

} // namespace engine
