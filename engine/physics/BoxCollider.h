#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
    ENGINE_COMPONENT(BoxCollider)
public:
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1}; // local size; zero on an axis makes a flat box, all zero a point that touches nothing

    ColliderShape Shape() const override;
    void Describe(FieldVisitor& v) override;
};

} // namespace engine
