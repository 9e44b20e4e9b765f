// Ray casts and the rigid-body calls of the physics world.
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

#include <cmath>

namespace engine {

namespace {

// The longest ray we trace; "infinite" rays are cut here.
constexpr float kMaxRay = 1e4f;

// Follows a ray through Bullet's world and keeps the nearest accepted hit. Bullet asks
// needsCollision before testing an object's shape and calls addSingleResult for hits closer than
// m_closestHitFraction, so the last one stored is the nearest.
struct LayerRayCallback : btCollisionWorld::RayResultCallback {
    const PhysicsWorld::Impl& impl;
    uint32_t mask;
    bool triggers;
    btVector3 from, to;
    btVector3 normal;
    Collider* hit = nullptr;

    LayerRayCallback(const PhysicsWorld::Impl& i, uint32_t m, bool t, btVector3 f, btVector3 e)
        : impl(i), mask(m), triggers(t), from(f), to(e) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!triggers && (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return false;
        // Child 0 can speak for the whole object here: BuildCollider joins a collider only to a
        // Rigidbody on its own game object, so a body's children share one layer.
        Collider* c = impl.ColliderOf(o, 0);
        return c && !c->destroyed() && (mask & Layers::Mask(c->gameObject().layer()));
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        // For a body's compound the index is a child number, but for a standalone mesh it is a
        // triangle number, which says nothing about colliders.
        if (r.m_collisionObject->getUserIndex() >= 0) child = 0;
        Collider* c = impl.ColliderOf(r.m_collisionObject, child);
        // The fraction stays as it was, so an object without an entry does not shorten the ray for
        // what lies behind it.
        if (!c) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        hit = c;
        return r.m_hitFraction;
    }
};

} // namespace

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance,
                           uint32_t layerMask, QueryTriggerInteraction triggers) {
    float len = glm::length(direction);
    // Written as negated comparisons so that a NaN length fails as well as a zero one.
    if (!(len > 1e-8f) || !(maxDistance > 0) || std::isnan(maxDistance)) return false;
    Vec3 dir = direction / len;
    float dist = std::min(maxDistance, kMaxRay);
    // Brings the asked layers up to date, so the ray meets objects where their transforms are now
    // and not where the last step left them.
    impl_->Sync(false, layerMask);
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * dist);
    LayerRayCallback cb(*impl_, layerMask, triggers == QueryTriggerInteraction::Collide, from, to);
    impl_->broadphase.SetQueryLayers(layerMask);
    impl_->world.rayTest(from, to, cb);
    // Back to all layers, or the next user of the broadphase would inherit this ray's mask.
    impl_->broadphase.SetQueryLayers(~0u);
    if (!cb.hit) return false;
    // The fraction is of the cut length: a hit at 0.25 of a 40 unit ray is 10 units away.
    hit.distance = cb.m_closestHitFraction * dist;
    hit.point = origin + dir * hit.distance;
    Vec3 n = ToVec3(cb.normal);
    float nl = glm::length(n);
    hit.normal = nl > 0 ? n / nl : -dir;
    hit.collider = cb.hit;
    hit.gameObject = &cb.hit->gameObject();
    return true;
}

uint64_t PhysicsWorld::LayerChanges(uint32_t layerMask) {
    // Moves not yet passed to Bullet are counted first, otherwise a caller comparing two sums
    // would miss them.
    impl_->Sync(false, layerMask);
    uint64_t sum = 0;
    // Clears the lowest set bit each round: mask 10 (binary 1010) adds the counters of layers 1
    // and 3.
    for (uint32_t bits = layerMask; bits; bits &= bits - 1)
        sum += impl_->layerChanges[__builtin_ctz(bits)];
    return sum;
}

Vec3 PhysicsWorld::BodyVelocity(const Rigidbody& rb, bool angular) const {
    const BodyEntry& b = impl_->bodies[static_cast<size_t>(rb.physicsSlot)];
    if (!b.body) return angular ? rb.pendingAngularVelocity : rb.pendingVelocity;
    return ToVec3(angular ? b.body->getAngularVelocity() : b.body->getLinearVelocity());
}

void PhysicsWorld::SetBodyVelocity(Rigidbody& rb, Vec3 v, bool angular) {
    BodyEntry& b = impl_->bodies[static_cast<size_t>(rb.physicsSlot)];
    if (!b.body) return; // kept in the pending value until the body is built
    if (angular)
        b.body->setAngularVelocity(ToBt(v));
    else
        b.body->setLinearVelocity(ToBt(v));
    // Bullet does not wake a sleeping body when its velocity is set, so it would stay put; a zero
    // velocity needs no waking.
    if (v != Vec3(0)) b.body->activate(true);
}

// Linear pushes are summed in the entry and reach Bullet at the next SyncBody, so they also work
// before the body is built.
void PhysicsWorld::ApplyForce(Rigidbody& rb, Vec3 value, ForceMode mode, bool torque) {
    BodyEntry& b = impl_->bodies[static_cast<size_t>(rb.physicsSlot)];
    btVector3 v = ToBt(value);
    float mass = std::max(rb.mass, 1e-4f);
    if (!torque) {
        switch (mode) {
        case ForceMode::Force:
            b.pendingForce += v;
            break;
        case ForceMode::Acceleration:
            // Bullet divides by mass, so it is multiplied in here: 3 on a mass of 2 is stored as a
            // force of 6.
            b.pendingForce += v * mass;
            break;
        case ForceMode::Impulse:
            b.pendingImpulse += v;
            break;
        case ForceMode::VelocityChange:
            b.pendingImpulse += v * mass;
            break;
        }
        return;
    }
    switch (mode) {
    case ForceMode::Force:
        b.pendingTorque += v;
        break;
    case ForceMode::Impulse:
        b.pendingAngularImpulse += v;
        break;
    case ForceMode::Acceleration:
        // For a built body, acceleration becomes the speed gained in one fixed step: 5 with a step
        // of 0.02 adds 0.1.
        v *= Time::fixedDeltaTime();
        [[fallthrough]];
    case ForceMode::VelocityChange:
        if (b.body) {
            b.body->setAngularVelocity(b.body->getAngularVelocity() + v);
            b.body->activate(true);
        } else {
            rb.pendingAngularVelocity += value;
        }
        break;
    }
}

bool PhysicsWorld::BodySleeping(const Rigidbody& rb) const {
    const BodyEntry& b = impl_->bodies[static_cast<size_t>(rb.physicsSlot)];
    return b.body && b.body->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::SetBodySleeping(Rigidbody& rb, bool sleeping) {
    BodyEntry& b = impl_->bodies[static_cast<size_t>(rb.physicsSlot)];
    if (!b.body || b.kinematic) return;
    if (sleeping) {
        // Stopped first, so that waking later does not resume the old motion.
        b.body->setLinearVelocity(btVector3(0, 0, 0));
        b.body->setAngularVelocity(btVector3(0, 0, 0));
        b.body->setActivationState(ISLAND_SLEEPING);
    } else {
        b.body->activate(true);
    }
}

// Null when no world is current; callers then report no hit, no changes or the default gravity.
static PhysicsWorld* CurrentPhysics() {
    World* w = World::Current();
    return w ? &w->System<PhysicsWorld>() : nullptr;
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    PhysicsWorld* p = CurrentPhysics();
    return p && p->Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

uint64_t Physics::LayerChanges(uint32_t layerMask) {
    PhysicsWorld* p = CurrentPhysics();
    return p ? p->LayerChanges(layerMask) : 0;
}

Vec3 Physics::gravity() {
    PhysicsWorld* p = CurrentPhysics();
    return p ? p->gravity() : Vec3(0, -9.81f, 0);
}

void Physics::SetGravity(Vec3 g) {
    if (PhysicsWorld* p = CurrentPhysics()) p->SetGravity(g);
}

} // namespace engine
