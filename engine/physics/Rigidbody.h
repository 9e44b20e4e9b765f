#pragma once
#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Math.h"

namespace engine {

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// A simulated body made of the solid colliders on its own object. Forces and torques added between
// two physics steps act during the next step only. A kinematic body follows its transform and pushes
// others without being pushed.
class Rigidbody : public Component {
    ENGINE_COMPONENT(Rigidbody)
public:
    float mass = 1; // limit: > 0; smaller values are raised to 1e-4
    float drag = 0; // linear damping per second
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotation = false;

    Vec3 velocity() const;
    void SetVelocity(Vec3 v);
    Vec3 angularVelocity() const; // radians per second
    void SetAngularVelocity(Vec3 w);
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void Describe(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    // Physics world's slot for this body; -1 while it is out of the world. Values held here while it
    // is out are handed over when it enters.
    int physicsSlot = -1;
    Vec3 pendingVelocity{0, 0, 0};
    Vec3 pendingAngularVelocity{0, 0, 0};
};

} // namespace engine
