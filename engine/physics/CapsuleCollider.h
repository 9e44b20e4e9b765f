#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
    ENGINE_COMPONENT(CapsuleCollider)
public:
    Vec3 center{0, 0, 0};
    float radius = 0.5f;
    float height = 2;  // end to end; a height below 2 * radius gives a sphere
    int direction = 1; // 0 x, 1 y, 2 z

    ColliderShape Shape() const override;
    void Describe(FieldVisitor& v) override;
};

} // namespace engine
