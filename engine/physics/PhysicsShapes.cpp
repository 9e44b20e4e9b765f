/*
 * Turns a collider's description and scale into Bullet shapes, and converts vectors and
 * quaternions between the engine's types and Bullet's. BuildShape picks a helper by kind, then
 * adds the offset of the shape's centre. Scale is baked into sizes and vertices, so a new scale
 * needs a new shape. A zero radius or a missing mesh gives an empty result, which callers must
 * check before using the shape.
 */
#include "engine/Mesh.h"
#include "engine/physics/PhysicsWorldImpl.h"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include <algorithm>
#include <cmath>

namespace engine {

Vec3 ToVec3(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btVector3 ToBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
btQuaternion ToBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
// The engine's constructor takes w first, while Bullet stores and takes it last.
Quat ToQuat(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

namespace {

constexpr float kMinHalf = 0.0005f;
constexpr float kMargin = 0.04f;

float MaxAbs(Vec3 v) {
    return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
}

BuiltShape Box(const ColliderShape& d, Vec3 scale) {
    BuiltShape out;
    Vec3 half = glm::abs(d.size * scale) * 0.5f;
    if (half.x <= 0 && half.y <= 0 && half.z <= 0) return out; // a point touches nothing
    // A flat box still gets some thickness: size (2, 0, 2) at scale 1 gives half-sizes (1, 0.0005,
    // 1).
    half = glm::max(half, Vec3(kMinHalf));
    auto box = std::make_unique<btBoxShape>(ToBt(half));
    // Bullet keeps the margin inside the box; it must not exceed the thinnest half-size.
    box->setMargin(std::min(kMargin, std::min({half.x, half.y, half.z})));
    out.shape = std::move(box);
    return out;
}

BuiltShape Sphere(const ColliderShape& d, Vec3 scale) {
    BuiltShape out;
    float r = std::fabs(d.radius) * MaxAbs(scale);
    if (r <= 0) return out;
    out.shape = std::make_unique<btSphereShape>(r);
    return out;
}

BuiltShape Capsule(const ColliderShape& d, Vec3 scale) {
    BuiltShape out;
    int axis = std::clamp(d.direction, 0, 2);
    Vec3 s = glm::abs(scale);
    float axial = s[axis];
    float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    float r = std::fabs(d.radius) * across;
    if (r <= 0) return out;
    // Bullet wants the length between the two cap centres, not the full height: height 2 and
    // radius 0.5 at scale 1 leave 1. A height below two radii leaves 0, which is a ball.
    float cylinder = std::max(0.0f, std::fabs(d.height) * axial - 2 * r);
    if (axis == 0)
        out.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
    else if (axis == 2)
        out.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
    else
        out.shape = std::make_unique<btCapsuleShape>(r, cylinder);
    return out;
}

BuiltShape MeshShape(const ColliderShape& d, Vec3 scale, bool dynamic) {
    BuiltShape out;
    const Mesh* m = d.mesh;
    if (!m || m->indices.size() < 3 || m->vertices.empty()) return out;
    if (dynamic) {
        auto hull = std::make_unique<btConvexHullShape>();
        for (const Vec3& v : m->vertices)
            hull->addPoint(ToBt(v * scale), false);
        // The points were added without refreshing the bounds, so one pass here covers them all.
        hull->recalcLocalAabb();
        hull->optimizeConvexHull();
        out.shape = std::move(hull);
        return out;
    }
    out.vertices.reserve(m->vertices.size());
    for (const Vec3& v : m->vertices)
        out.vertices.push_back(ToBt(v * scale));
    // Drops a trailing partial triangle: 8 indices become 6.
    size_t n = m->indices.size() / 3 * 3;
    out.indices.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        uint32_t idx = m->indices[i];
        out.indices.push_back(idx < m->vertices.size() ? static_cast<int>(idx) : 0);
    }
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(n / 3);
    // Bullet keeps these pointers and copies nothing, so the arrays must be full by now and live
    // as long as the shape. Moving a BuiltShape keeps them valid, because a moved vector hands
    // over its buffer.
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(out.indices.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(out.vertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(out.vertices.data());
    part.m_vertexStride = sizeof(btVector3);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    out.triangles = std::make_unique<btTriangleIndexVertexArray>();
    out.triangles->addIndexedMesh(part, PHY_INTEGER);
    out.shape = std::make_unique<btBvhTriangleMeshShape>(out.triangles.get(), true);
    return out;
}

} // namespace

BuiltShape BuildShape(const ColliderShape& desc, Vec3 scale, bool dynamic) {
    BuiltShape out;
    switch (desc.kind) {
    case ColliderShape::Kind::Box:
        out = Box(desc, scale);
        break;
    case ColliderShape::Kind::Sphere:
        out = Sphere(desc, scale);
        break;
    case ColliderShape::Kind::Capsule:
        out = Capsule(desc, scale);
        break;
    case ColliderShape::Kind::Mesh:
        out = MeshShape(desc, scale, dynamic);
        break;
    }
    out.offset.setIdentity();
    // The centre is scaled but not rotated: the offset is in the object's frame, and callers
    // multiply it onto the object's transform.
    out.offset.setOrigin(ToBt(desc.center * scale));
    return out;
}

} // namespace engine
