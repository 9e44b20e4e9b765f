#pragma once
#include "engine/Mesh.h"
#include "engine/physics/Collider.h"

#include <memory>

namespace engine {

// A triangle mesh. On a moving rigid body it collides as the convex hull of its vertices (a concave
// mesh cannot be simulated cheaply); standing still it collides triangle by triangle.
class MeshCollider : public Collider {
    ENGINE_COMPONENT(MeshCollider)
public:
    std::shared_ptr<Mesh> mesh; // without one (or with an empty one) it touches nothing

    ColliderShape Shape() const override;
};

} // namespace engine
