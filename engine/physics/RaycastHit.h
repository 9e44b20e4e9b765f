#pragma once
#include "engine/Math.h"

namespace engine {

class Collider;
class GameObject;
class Transform;

struct RaycastHit {
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};
    float distance = 0;
    Collider* collider = nullptr; // valid during the frame of the query
    GameObject* gameObject = nullptr;
    Transform* transform() const;
};

} // namespace engine
