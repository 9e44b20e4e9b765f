/*
 * Passes moves on to the physics world, which sweeps the capsule and sets the transform, and keeps
 * the outcome for later questions.
 */
#include "engine/physics/CharacterController.h"
#include "engine/Layers.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

uint32_t CharacterController::Move(Vec3 displacement) {
    // An inactive controller keeps the flags, ground state and velocity of its last move.
    if (!isActiveAndEnabled()) return CollisionNone;
    Vec3 before = transform().position();
    // grounded_ goes in as the previous state, which decides whether the capsule may follow the
    // ground down a step, and comes back as the new one.
    flags_ = world().System<PhysicsWorld>().MoveCharacter(*this, displacement, grounded_);
    float dt = Time::deltaTime();
    // Measured from the way really travelled: asked for 0.1 but stopped after 0.04 in a 0.02 s
    // frame, it is 2, not 5. A zero frame time gives zero.
    velocity_ = dt > 0 ? (transform().position() - before) / dt : Vec3(0);
    return flags_;
}

ColliderShape CharacterController::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    s.direction = 1;
    return s;
}

void CharacterController::Describe(FieldVisitor& v) {
    Collider::Describe(v);
    v.Field("radius", radius);
    v.Field("height", height);
    v.Field("center", center);
    v.Field("slopeLimit", slopeLimit);
    v.Field("stepOffset", stepOffset);
    v.Field("skinWidth", skinWidth);
    v.Field("minMoveDistance", minMoveDistance);
    v.Field("ignoreLayers", ignoreLayers);
}

uint32_t CharacterController::CollisionMask() const {
    // Starts with every layer and clears the bits of the named ones, so an empty list collides
    // with all.
    uint32_t mask = ~0u;
    for (const auto& name : ignoreLayers)
        mask &= ~Layers::Mask(Layers::Define(name));
    return mask;
}

ENGINE_REGISTER_COMPONENT(CharacterController);

} // namespace engine
