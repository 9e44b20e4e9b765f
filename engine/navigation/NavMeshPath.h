#pragma once
#include "engine/Math.h"

#include <vector>

namespace engine {

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

// A computed route: its corners from start to end. A partial path ends at the reachable point closest
// to the target; an invalid one has no corners.
class NavMeshPath {
public:
    std::vector<Vec3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;

    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
    // Sum of the straight distances between consecutive corners; 0 when invalid.
    float length() const;
};

} // namespace engine
