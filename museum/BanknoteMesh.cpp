#include "museum/BanknoteMesh.h"

namespace curator {

using engine::Vec2;
using engine::Vec3;

namespace {

// One face of the unit box: its outward normal, two edges across it and the texture coordinates of
// its corners (origin, +a, +a+b, +b).
void AddFace(engine::Mesh& m, Vec3 normal, Vec3 a, Vec3 b, const Vec2 (&uv)[4]) {
    const Vec3 origin = normal * 0.5f - a * 0.5f - b * 0.5f;
    const Vec3 corners[4] = {origin, origin + a, origin + a + b, origin + b};
    const auto base = static_cast<uint32_t>(m.vertices.size());
    for (int i = 0; i < 4; ++i) {
        m.vertices.push_back(corners[i]);
        m.normals.push_back(normal);
        m.uvs.push_back(uv[i]);
    }
    // Clockwise seen from the side the normal faces, as the renderer expects.
    const bool clockwise = glm::dot(glm::cross(a, a + b), normal) >= 0;
    const uint32_t second = clockwise ? 1 : 3, fourth = clockwise ? 3 : 1;
    m.indices.insert(m.indices.end(), {base, base + second, base + 2, base, base + 2, base + fourth});
}

} // namespace

std::shared_ptr<engine::Mesh> BanknoteMesh::Build() {
    auto m = std::make_shared<engine::Mesh>();
    const Vec3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    // Top and long sides: u along the length (z from -0.5 to 0.5), v across.
    const Vec2 alongZ[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    AddFace(*m, y, z, x, alongZ);
    AddFace(*m, x, z, y, alongZ);
    AddFace(*m, -x, z, y, alongZ);
    const Vec2 plain[4] = {{kPlainU, 0}, {kPlainU, 0}, {kPlainU, 1}, {kPlainU, 1}};
    AddFace(*m, z, x, y, plain);
    AddFace(*m, -z, x, y, plain);
    return m;
}

const std::shared_ptr<engine::Mesh>& BanknoteMesh::Shared() {
    static const std::shared_ptr<engine::Mesh> mesh = Build();
    return mesh;
}

} // namespace curator
