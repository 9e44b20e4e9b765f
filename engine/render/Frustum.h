#pragma once
// The six planes of a view-projection matrix, for throwing away what a camera or the shadow map's
// light cannot see before it costs a draw. Spheres only: conservative, cheap, good enough for boxes.
#include "engine/Math.h"

namespace engine::render {

class Frustum {
public:
    Frustum() = default;
    explicit Frustum(const Mat4& viewProjection);
    bool Sees(Vec3 center, float radius) const;

private:
    Vec4 planes_[6]{};
};

} // namespace engine::render
