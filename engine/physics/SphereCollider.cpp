/*
 * Describes a sphere to the physics code as a plain shape value, copying the unscaled centre and
 * radius and exposing both as fields after the base collider's own.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"

namespace engine {

ColliderShape SphereCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

void SphereCollider::Describe(FieldVisitor& v) {
    Collider::Describe(v);
    v.Field("center", center);
    v.Field("radius", radius);
}

ENGINE_REGISTER_COMPONENT(SphereCollider);

} // namespace engine
