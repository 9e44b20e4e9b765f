/*
 * Describes the mesh by pointer and version, so a new version makes the shape compare as changed.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/ComponentRegistry.h"

namespace engine {

ColliderShape MeshCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    s.mesh = mesh.get();
    s.meshVersion = mesh ? mesh->version : 0;
    return s;
}

ENGINE_REGISTER_COMPONENT(MeshCollider);

} // namespace engine
