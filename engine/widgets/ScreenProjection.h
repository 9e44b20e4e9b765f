#pragma once
// Where a world point appears on screen through the main camera, for panels that float over scene
// objects. A panel shows while the point is in front of the camera and its viewport x and y lie
// strictly inside -margin..1+margin.
#include "engine/Math.h"

#include <optional>

namespace engine {

class Camera;

struct ScreenProjection {
    Vec3 viewport{0, 0, 0}; // 0..1, z the distance in front of the camera
    Vec3 screen{0, 0, 0};   // pixels
    bool inFront() const { return viewport.z > 0; }
    bool Visible(float margin = 0.1f) const {
        return inFront() && viewport.x > -margin && viewport.x < 1 + margin && viewport.y > -margin &&
               viewport.y < 1 + margin;
    }

    // nullopt when there is no main camera.
    static std::optional<ScreenProjection> OfWorldPoint(Vec3 world);
    static ScreenProjection Through(const Camera& camera, Vec3 world);
};

} // namespace engine
