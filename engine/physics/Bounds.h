/*
 * A small value type for overlap tests and for growing a box, working from the corners that centre
 * and half-size give.
 */
#pragma once
#include "engine/Math.h"

#include <algorithm>

namespace engine {

// An axis-aligned box in world space, kept as centre and half-size.
struct Bounds {
    Vec3 center{0, 0, 0};
    Vec3 extents{0, 0, 0};

    Bounds() = default;
    // Takes the full size, not the half: size 2 is stored as extents 1.
    Bounds(Vec3 c, Vec3 size) : center(c), extents(size * 0.5f) {}
    static Bounds FromMinMax(Vec3 mn, Vec3 mx) { return Bounds((mn + mx) * 0.5f, mx - mn); }

    Vec3 size() const { return extents * 2.0f; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    // A box that is flat on one or two axes is not empty.
    bool empty() const { return extents.x <= 0 && extents.y <= 0 && extents.z <= 0; }

    bool Contains(Vec3 p) const {
        Vec3 a = min(), b = max();
        return p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y && p.z >= a.z && p.z <= b.z;
    }
    bool Intersects(const Bounds& o) const {
        Vec3 a = min(), b = max(), c = o.min(), d = o.max();
        // Boxes that merely touch count as intersecting.
        return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
    }
    // A default box already holds the origin: adding (2,2,2) gives a box from 0 to 2, so start
    // from the first point instead.
    void Encapsulate(Vec3 p) { *this = FromMinMax(glm::min(min(), p), glm::max(max(), p)); }
    void Encapsulate(const Bounds& o) {
        *this = FromMinMax(glm::min(min(), o.min()), glm::max(max(), o.max()));
    }
};

} // namespace engine
