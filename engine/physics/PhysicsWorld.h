#pragma once
#include "engine/Math.h"
#include "engine/WorldSystem.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <cstdint>
#include <memory>

namespace engine {

class World;
class Collider;
class Rigidbody;
class CharacterController;

// The world's physics: colliders, rigid bodies and character controllers in one Bullet world. Each
// fixed step it takes moved transforms in, steps once, writes simulated bodies back, then works out
// which trigger pairs began or stopped touching and hands those events out, enters then leaves.
// A pair counts when the shapes touch (a contact test), not merely their bounding boxes, and when at
// least one of the two is a trigger, whatever kind of collider the other is.
class PhysicsWorld : public WorldSystem {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    int Order() const override { return 10; }
    void FixedStep(float dt) override;
    void OnComponentRemoved(Component& c) override;
    void OnActivationChanged(GameObject& o) override;
    void OnLayerChanged(GameObject& o) override;

    Vec3 gravity() const;
    void SetGravity(Vec3 g);

    bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                 QueryTriggerInteraction triggers);
    // How many changes the given layers have seen (something on them built, moved or removed, or an
    // object brought onto or off them), once brought up to date as a query on them would be. While the
    // figure stands, a query on those layers from an unchanged place answers as it did: an asker that
    // repeats its query every frame can keep the answer instead.
    uint64_t LayerChanges(uint32_t layerMask);
    // Brings moved transforms and changed shapes into the physics world (queries do it themselves).
    void SyncTransforms();
    // Number of trigger pairs currently touching.
    int triggerPairCount() const;
    // Number of pairs of overlapping boxes the broadphase holds (each is a contact test every step
    // when one of the two is a trigger).
    int broadphasePairCount() const;

    // Used by the physics components.
    void Add(Collider& c);
    void Remove(Collider& c);
    void Add(Rigidbody& rb);
    void Remove(Rigidbody& rb);
    Bounds ColliderBounds(const Collider& c);
    uint32_t MoveCharacter(CharacterController& cc, Vec3 displacement, bool& grounded);
    Vec3 BodyVelocity(const Rigidbody& rb, bool angular) const;
    void SetBodyVelocity(Rigidbody& rb, Vec3 v, bool angular);
    void ApplyForce(Rigidbody& rb, Vec3 value, ForceMode mode, bool torque);
    bool BodySleeping(const Rigidbody& rb) const;
    void SetBodySleeping(Rigidbody& rb, bool sleeping);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
