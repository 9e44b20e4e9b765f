#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
    ENGINE_COMPONENT(SphereCollider)
public:
    Vec3 center{0, 0, 0};
    float radius = 0.5f; // scaled by the largest axis of the object's scale

    ColliderShape Shape() const override;
    void Describe(FieldVisitor& v) override;
};

} // namespace engine
