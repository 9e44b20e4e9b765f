#pragma once
#include "engine/Component.h"
#include "engine/physics/Bounds.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Rigidbody;
struct Mesh;

// What a collider's shape is made of, in the collider's local space (before the object's scale).
// The physics world rebuilds the shape when this changes.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};  // box
    float radius = 0.5f; // sphere, capsule
    float height = 2;    // capsule, end to end
    int direction = 1;   // capsule axis: 0 x, 1 y, 2 z
    const Mesh* mesh = nullptr;
    uint64_t meshVersion = 0;
    bool operator==(const ColliderShape&) const = default;
};

// Base of every collider. A collider is solid or a trigger volume; switching it off (SetEnabled(false))
// or deactivating its object takes it out of the world, and any trigger volume it was inside reports
// it as leaving after the next physics step.
class Collider : public Component {
public:
    // A trigger only reports enter and leave; it never pushes anything.
    bool isTrigger = false;
    // The layers of the colliders this one can meet at all; empty: every layer. Pairs with anything
    // else are never formed, in the broadphase, so a heap of pickups that only the player can collect
    // costs nothing while it lies. Read when the collider enters the world (limit: a later change of
    // this list or of either object's layer applies to pairs formed after it).
    std::vector<std::string> touchLayers;

    // The rigid body on the same object, if any: its solid colliders move with that body.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the shape as the physics world last placed it (refreshed on demand).
    Bounds bounds() const;

    virtual ColliderShape Shape() const = 0;
    // touchLayers as a layer mask.
    uint32_t TouchMask() const;

    void Describe(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    // Physics world's slot for this collider; -1 while it is out of the world.
    int physicsSlot = -1;
};

} // namespace engine
