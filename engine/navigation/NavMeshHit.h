/*
 * A plain hit record that starts as a miss, normal up.
 */
#pragma once
#include "engine/Math.h"

namespace engine {

struct NavMeshHit {
    Vec3 position{0, 0, 0};
    Vec3 normal{0, 1, 0};
    float distance = 0;
    bool hit = false;
};

} // namespace engine
