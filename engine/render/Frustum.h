#pragma once
// The six planes of a view-projection matrix, for throwing away what a camera or the shadow map's
// light cannot see before it costs a draw. Conservative: what lies wholly outside one plane is unseen.
#include "engine/Math.h"

namespace engine::render {

class Frustum {
public:
    Frustum() = default;
    explicit Frustum(const Mat4& viewProjection);
    bool Sees(Vec3 center, float radius) const;
    // A box on the axes: tighter than its sphere for a long, flat patch.
    bool SeesBox(Vec3 lo, Vec3 hi) const;
    // Whether the box lies wholly inside: then nothing in it needs a test of its own.
    bool HoldsBox(Vec3 lo, Vec3 hi) const;

private:
    Vec4 planes_[6]{};
};

} // namespace engine::render
