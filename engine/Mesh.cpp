/*
 * Builds the primitive meshes in code and measures a mesh's extent. Each shape fills a fresh mesh
 * through the helpers: flat faces as grids, round ones as a profile turned about y, cylinder ends
 * as fans. The helpers append, offsetting their indices by the vertices already there, so several
 * pieces can share one mesh. Each shape ends in Finish, which corrects the triangle order once all
 * pieces are in place, so the helpers need only get the normals right.
 */
#include "engine/Mesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Mesh::Bounds(Vec3& min, Vec3& max) const {
    if (vertices.empty()) {
        min = max = Vec3(0);
        return;
    }
    // Starting from a real vertex rather than zero keeps the origin out of the bounds of a mesh
    // that lies away from it.
    min = max = vertices[0];
    for (const Vec3& v : vertices) {
        min = glm::min(min, v);
        max = glm::max(max, v);
    }
}

namespace {

// Triangles are written with the winding the renderer expects: clockwise seen from the side their
// normals face. Generators below state the outward normals and let this fix the order.
void FixWinding(Mesh& m) {
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Vec3 a = m.vertices[m.indices[i]], b = m.vertices[m.indices[i + 1]], c = m.vertices[m.indices[i + 2]];
        // The sum gives one outward direction even where the three normals differ, as on round
        // sides. In Quad the first triangle has edges (1, 0, 0) and (1, 1, 0), whose cross product
        // is +z against normals of -z, so two corners are swapped. A triangle of no area gives 0
        // and stays as it is.
        Vec3 outward = m.normals[m.indices[i]] + m.normals[m.indices[i + 1]] + m.normals[m.indices[i + 2]];
        if (glm::dot(glm::cross(b - a, c - a), outward) < 0) std::swap(m.indices[i + 1], m.indices[i + 2]);
    }
}

uint32_t AddVertex(Mesh& m, Vec3 p, Vec3 n, Vec2 uv) {
    m.vertices.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    return static_cast<uint32_t>(m.vertices.size() - 1);
}

// Corners must come in order around the edge, since the two triangles share the diagonal from a to
// c.
void AddQuad(Mesh& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

// A grid of (cols + 1) x (rows + 1) vertices over origin + u * s + v * t, s and t in 0..1.
void AddGrid(Mesh& m, Vec3 origin, Vec3 u, Vec3 v, Vec3 normal, int cols, int rows) {
    uint32_t base = static_cast<uint32_t>(m.vertices.size());
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= cols; ++i) {
            // Both counts must be at least 1, as they divide here.
            float s = static_cast<float>(i) / cols, t = static_cast<float>(j) / rows;
            AddVertex(m, origin + u * s + v * t, normal, {s, t});
        }
    auto at = [&](int i, int j) { return base + static_cast<uint32_t>(j * (cols + 1) + i); };
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i)
            AddQuad(m, at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
}

// A surface of revolution about y: profile points (radius, y) with their normals in the (r, y) plane.
void AddRevolution(Mesh& m, const std::vector<Vec2>& profile, const std::vector<Vec2>& normals, int segments,
                   float v0, float v1) {
    uint32_t base = static_cast<uint32_t>(m.vertices.size());
    int rows = static_cast<int>(profile.size());
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i <= segments; ++i) {
            // The last column repeats the first after a full turn but with u at 1 instead of 0, so
            // the texture does not run backwards across the last segment. Sixteen segments thus
            // need 17 vertices a row.
            float a = 2 * math::kPi * static_cast<float>(i) / segments;
            Vec3 dir{std::sin(a), 0, std::cos(a)};
            Vec3 p = dir * profile[j].x + Vec3(0, profile[j].y, 0);
            Vec3 n = glm::normalize(dir * normals[j].x + Vec3(0, normals[j].y, 0));
            float t = rows > 1 ? static_cast<float>(j) / (rows - 1) : 0;
            AddVertex(m, p, n, {static_cast<float>(i) / segments, v0 + (v1 - v0) * t});
        }
    auto at = [&](int i, int j) { return base + static_cast<uint32_t>(j * (segments + 1) + i); };
    for (int j = 0; j + 1 < rows; ++j)
        for (int i = 0; i < segments; ++i) {
            // Skip triangles that collapse at a pole.
            bool bottomPole = profile[j].x < 1e-6f, topPole = profile[j + 1].x < 1e-6f;
            if (!bottomPole) m.indices.insert(m.indices.end(), {at(i, j), at(i + 1, j), at(i + 1, j + 1)});
            if (!topPole) m.indices.insert(m.indices.end(), {at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
}

// The rim gets vertices of its own, so the cap's flat normal does not mix with the side's and the
// edge stays sharp. Both caps list their fan in the same order; FixWinding turns the bottom one.
void AddCap(Mesh& m, float y, float radius, bool top, int segments) {
    Vec3 n{0, top ? 1.0f : -1.0f, 0};
    uint32_t centre = AddVertex(m, {0, y, 0}, n, {0.5f, 0.5f});
    uint32_t first = static_cast<uint32_t>(m.vertices.size());
    for (int i = 0; i <= segments; ++i) {
        float a = 2 * math::kPi * static_cast<float>(i) / segments;
        AddVertex(m, {std::sin(a) * radius, y, std::cos(a) * radius}, n,
                  {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
    }
    for (int i = 0; i < segments; ++i)
        m.indices.insert(m.indices.end(),
                         {centre, first + static_cast<uint32_t>(i), first + static_cast<uint32_t>(i + 1)});
}

std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m) {
    FixWinding(*m);
    return m;
}

} // namespace

std::shared_ptr<Mesh> Mesh::Box() {
    auto m = std::make_shared<Mesh>();
    const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a)
        for (float sign : {1.0f, -1.0f}) {
            Vec3 n = axes[a] * sign;
            Vec3 u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
            // For +x the grid starts at (0.5, -0.5, -0.5) and spans y and z. Faces share no
            // vertices, 24 in all, so each keeps its flat normal.
            AddGrid(*m, n * 0.5f - u * 0.5f - v * 0.5f, u, v, n, 1, 1);
        }
    return Finish(m);
}

std::shared_ptr<Mesh> Mesh::Plane(int cells) {
    cells = std::max(cells, 1);
    auto m = std::make_shared<Mesh>();
    AddGrid(*m, {-5, 0, -5}, {10, 0, 0}, {0, 0, 10}, {0, 1, 0}, cells, cells);
    return Finish(m);
}

std::shared_ptr<Mesh> Mesh::Quad() {
    auto m = std::make_shared<Mesh>();
    AddGrid(*m, {-0.5f, -0.5f, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}, 1, 1);
    return Finish(m);
}

std::shared_ptr<Mesh> Mesh::Sphere(int segments) {
    segments = std::max(segments, 4);
    auto m = std::make_shared<Mesh>();
    std::vector<Vec2> profile, normals;
    // With an even count the steps are equal both ways: 16 segments and 8 rings are each 22.5
    // degrees apart.
    int rings = segments / 2;
    for (int j = 0; j <= rings; ++j) {
        float phi = -math::kPi / 2 + math::kPi * static_cast<float>(j) / rings;
        Vec2 n{std::cos(phi), std::sin(phi)};
        // The cosine of a rounded quarter turn is not exactly 0; setting it puts the whole pole
        // row at one point on the axis.
        if (j == 0 || j == rings) n.x = 0;
        profile.push_back(n * 0.5f);
        normals.push_back(n);
    }
    AddRevolution(*m, profile, normals, segments, 0, 1);
    return Finish(m);
}

std::shared_ptr<Mesh> Mesh::Capsule(int segments) {
    segments = std::max(segments, 4);
    auto m = std::make_shared<Mesh>();
    std::vector<Vec2> profile, normals;
    int quarter = std::max(2, segments / 4);
    for (int j = 0; j <= quarter; ++j) { // bottom hemisphere, centre at y -0.5
        float phi = -math::kPi / 2 + (math::kPi / 2) * static_cast<float>(j) / quarter;
        Vec2 n{j == 0 ? 0.0f : std::cos(phi), std::sin(phi)};
        profile.push_back(Vec2(n.x * 0.5f, -0.5f + n.y * 0.5f));
        normals.push_back(n);
    }
    for (int j = 0; j <= quarter; ++j) { // top hemisphere, centre at y 0.5
        float phi = (math::kPi / 2) * static_cast<float>(j) / quarter;
        Vec2 n{j == quarter ? 0.0f : std::cos(phi), std::sin(phi)};
        profile.push_back(Vec2(n.x * 0.5f, 0.5f + n.y * 0.5f));
        normals.push_back(n);
    }
    // The two middle rows both have radius 0.5, at y -0.5 and 0.5, so the band joining them
    // becomes the straight side. Texture v goes by row number, not height: with the default ten
    // rows that band is half the height but gets one ninth of v.
    AddRevolution(*m, profile, normals, segments, 0, 1);
    return Finish(m);
}

std::shared_ptr<Mesh> Mesh::Cylinder(int segments) {
    segments = std::max(segments, 3);
    auto m = std::make_shared<Mesh>();
    AddRevolution(*m, {{0.5f, -1}, {0.5f, 1}}, {{1, 0}, {1, 0}}, segments, 0, 1);
    AddCap(*m, 1, 0.5f, true, segments);
    AddCap(*m, -1, 0.5f, false, segments);
    return Finish(m);
}

std::shared_ptr<Mesh> Mesh::Primitive(const std::string& name) {
    std::string n = name;
    // The lambda takes an unsigned char because tolower is undefined for negative values other
    // than EOF.
    std::transform(n.begin(), n.end(), n.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (n == "box" || n == "cube") return Box();
    if (n == "plane") return Plane();
    if (n == "quad") return Quad();
    if (n == "sphere") return Sphere();
    if (n == "capsule") return Capsule();
    if (n == "cylinder") return Cylinder();
    return nullptr;
}

} // namespace engine
