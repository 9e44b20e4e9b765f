/*
 * Turns a view-projection matrix into six inward-facing planes, then tests spheres and boxes by
 * signed distance, stopping at the first plane that settles the answer.
 */
#include "engine/render/Frustum.h"

namespace engine::render {

Frustum::Frustum(const Mat4& m) {
    // glm indexes m[column][row], so each row is gathered across the four columns.
    const Vec4 row[4] = {{m[0][0], m[1][0], m[2][0], m[3][0]},
                         {m[0][1], m[1][1], m[2][1], m[3][1]},
                         {m[0][2], m[1][2], m[2][2], m[3][2]},
                         {m[0][3], m[1][3], m[2][3], m[3][3]}};
    // Clip space keeps -w <= x <= w, likewise y and z: row[3] + row[0] gives x + w >= 0, row[3] -
    // row[0] gives w - x >= 0.
    for (int i = 0; i < 3; ++i) {
        planes_[i * 2] = row[3] + row[i];
        planes_[i * 2 + 1] = row[3] - row[i];
    }
    // With unit normals the plane value is a true distance, which Sees can compare with a radius.
    for (Vec4& p : planes_)
        p /= glm::length(Vec3(p));
}

bool Frustum::Sees(Vec3 c, float radius) const {
    for (const Vec4& p : planes_)
        if (glm::dot(Vec3(p), c) + p.w < -radius) return false;
    return true;
}

bool Frustum::HoldsBox(Vec3 lo, Vec3 hi) const {
    for (const Vec4& p : planes_) {
        // The corner furthest against the plane's normal.
        const Vec3 near(p.x > 0 ? lo.x : hi.x, p.y > 0 ? lo.y : hi.y, p.z > 0 ? lo.z : hi.z);
        if (glm::dot(Vec3(p), near) + p.w < 0) return false;
    }
    return true;
}

bool Frustum::SeesBox(Vec3 lo, Vec3 hi) const {
    for (const Vec4& p : planes_) {
        // The corner furthest along the plane's normal.
        const Vec3 far(p.x > 0 ? hi.x : lo.x, p.y > 0 ? hi.y : lo.y, p.z > 0 ? hi.z : lo.z);
        if (glm::dot(Vec3(p), far) + p.w < 0) return false;
    }
    return true;
}

} // namespace engine::render
