#pragma once
// Triangle meshes: what the renderer draws, mesh colliders collide with and the combiner merges.
#include "engine/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Mesh {
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<uint32_t> indices; // triangles, clockwise seen from the front (left-handed)
    // Bumped by whoever edits the arrays, so the renderer knows to upload again.
    uint64_t version = 1;

    bool empty() const { return indices.empty(); }
    void Bounds(Vec3& min, Vec3& max) const;

    // Unit primitives centred on the origin: box 1x1x1; plane 10x10 in x-z facing +y; quad 1x1 in
    // x-y facing -z (towards a camera looking along +z); sphere radius 0.5; capsule height 2 and
    // radius 0.5 along y; cylinder height 2 and radius 0.5 along y.
    static std::shared_ptr<Mesh>
    Primitive(const std::string& name); // "box", "plane", ...; nullptr if unknown
    static std::shared_ptr<Mesh> Box();
    static std::shared_ptr<Mesh> Plane(int cells = 10); // cells along each side
    static std::shared_ptr<Mesh> Quad();
    static std::shared_ptr<Mesh> Sphere(int segments = 16);
    static std::shared_ptr<Mesh> Capsule(int segments = 16);
    static std::shared_ptr<Mesh> Cylinder(int segments = 16);
};

} // namespace engine
