/*
 * Adds up a route's legs: corners (0,0,0), (3,0,0), (3,0,4) give 7, a lone corner 0.
 */
#include "engine/navigation/NavMeshPath.h"

namespace engine {

float NavMeshPath::length() const {
    if (status == NavMeshPathStatus::PathInvalid) return 0;
    float sum = 0;
    for (size_t i = 1; i < corners.size(); ++i)
        sum += glm::length(corners[i] - corners[i - 1]);
    return sum;
}

} // namespace engine
