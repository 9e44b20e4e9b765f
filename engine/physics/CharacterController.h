#pragma once
#include "engine/physics/Collider.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// What a move touched, as bits.
enum CollisionFlags : uint32_t {
    CollisionNone = 0,
    CollisionSides = 1,
    CollisionAbove = 2,
    CollisionBelow = 4,
};

// A capsule moved only by Move: it slides along solid colliders (sweeps, never penetration
// resolution), climbs steps up to stepOffset and slopes up to slopeLimit, and reports ground contact.
// It counts as a solid collider for triggers and for rigid bodies that hit it.
class CharacterController : public Collider {
    ENGINE_COMPONENT(CharacterController)
public:
    float radius = 0.5f;
    float height = 2; // end to end, along y
    Vec3 center{0, 0, 0};
    float slopeLimit = 45; // degrees
    float stepOffset = 0.3f;
    float skinWidth = 0.08f;
    float minMoveDistance = 0.001f;
    // Layers the capsule passes through (by name): people who walk into it rather than walls it
    // walks into, which would otherwise wedge it between them and the furniture.
    std::vector<std::string> ignoreLayers;

    // Moves by the displacement (world units), sliding along what it meets; returns what it touched.
    uint32_t Move(Vec3 displacement);
    bool isGrounded() const { return grounded_; }
    // The layers it collides with, from ignoreLayers.
    uint32_t CollisionMask() const;
    uint32_t collisionFlags() const { return flags_; }
    // The displacement of the last move divided by the frame time.
    Vec3 velocity() const { return velocity_; }

    ColliderShape Shape() const override;
    void Describe(FieldVisitor& v) override;

private:
    bool grounded_ = false;
    uint32_t flags_ = CollisionNone;
    Vec3 velocity_{0, 0, 0};
};

} // namespace engine
