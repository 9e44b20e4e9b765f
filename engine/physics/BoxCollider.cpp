/*
 * Turns the box's fields into the shape description that the collider base class asks for.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"

namespace engine {

ColliderShape BoxCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    // Centre and size go out in local units; no transform scale is applied here.
    s.center = center;
    s.size = size;
    return s;
}

void BoxCollider::Describe(FieldVisitor& v) {
    Collider::Describe(v);
    v.Field("center", center);
    v.Field("size", size);
}

ENGINE_REGISTER_COMPONENT(BoxCollider);

} // namespace engine
