/*
 * Turns the capsule's fields into the shape description that the collider base class asks for, in
 * local units and without clamping.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"

namespace engine {

ColliderShape CapsuleCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center;
    s.radius = radius;
    // The round ends are included: radius 0.5 and height 2 leave 1 unit between their centres.
    s.height = height;
    s.direction = direction;
    return s;
}

void CapsuleCollider::Describe(FieldVisitor& v) {
    Collider::Describe(v);
    v.Field("center", center);
    v.Field("radius", radius);
    v.Field("height", height);
    v.Field("direction", direction);
}

ENGINE_REGISTER_COMPONENT(CapsuleCollider);

} // namespace engine
