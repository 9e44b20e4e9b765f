/*
 * Passes a body's motion calls on to the physics world while the body holds a slot there, and
 * falls back on values kept in the component while it does not. Enabling adds the body to the
 * world and disabling removes it. Velocities set outside the world are remembered, but forces,
 * torques and sleep requests made then are dropped.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/ComponentRegistry.h"
#include "engine/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// Null when the world has no physics system, so callers test the result as well as the slot.
static PhysicsWorld* PhysicsOf(const Rigidbody& rb) {
    return rb.world().FindSystem<PhysicsWorld>();
}

Vec3 Rigidbody::velocity() const {
    PhysicsWorld* p = PhysicsOf(*this);
    return p && physicsSlot >= 0 ? p->BodyVelocity(*this, false) : pendingVelocity;
}

// The pending copy is written even for a live body, whose getter reads the simulated value
// instead.
void Rigidbody::SetVelocity(Vec3 v) {
    pendingVelocity = v;
    if (PhysicsWorld* p = PhysicsOf(*this); p && physicsSlot >= 0) p->SetBodyVelocity(*this, v, false);
}

Vec3 Rigidbody::angularVelocity() const {
    PhysicsWorld* p = PhysicsOf(*this);
    return p && physicsSlot >= 0 ? p->BodyVelocity(*this, true) : pendingAngularVelocity;
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
    pendingAngularVelocity = w;
    if (PhysicsWorld* p = PhysicsOf(*this); p && physicsSlot >= 0) p->SetBodyVelocity(*this, w, true);
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    if (PhysicsWorld* p = PhysicsOf(*this); p && physicsSlot >= 0) p->ApplyForce(*this, force, mode, false);
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
    if (PhysicsWorld* p = PhysicsOf(*this); p && physicsSlot >= 0) p->ApplyForce(*this, torque, mode, true);
}

bool Rigidbody::IsSleeping() const {
    PhysicsWorld* p = PhysicsOf(*this);
    return p && physicsSlot >= 0 && p->BodySleeping(*this);
}

void Rigidbody::Sleep() {
    if (PhysicsWorld* p = PhysicsOf(*this); p && physicsSlot >= 0) p->SetBodySleeping(*this, true);
}

void Rigidbody::WakeUp() {
    if (PhysicsWorld* p = PhysicsOf(*this); p && physicsSlot >= 0) p->SetBodySleeping(*this, false);
}

// Only the settings are visited; the slot and the pending velocities are run-time state and stay
// out.
void Rigidbody::Describe(FieldVisitor& v) {
    v.Field("mass", mass);
    v.Field("drag", drag);
    v.Field("angularDrag", angularDrag);
    v.Field("useGravity", useGravity);
    v.Field("isKinematic", isKinematic);
    v.Field("freezeRotation", freezeRotation);
}

void Rigidbody::OnEnable() {
    world().System<PhysicsWorld>().Add(*this);
}

void Rigidbody::OnDisable() {
    if (auto* p = world().FindSystem<PhysicsWorld>()) p->Remove(*this);
}

ENGINE_REGISTER_COMPONENT(Rigidbody);

} // namespace engine
