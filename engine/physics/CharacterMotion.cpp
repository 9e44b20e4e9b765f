// Collide and slide for the character controller, written on convex sweeps: the capsule never ends a
// move inside anything, so there is no penetration recovery to jitter.
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Distance kept between the capsule and what it touches, so that the next sweep starts outside.
constexpr float kGap = 0.01f;
constexpr int kSlideIterations = 4;

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    const PhysicsWorld::Impl& impl;
    const GameObject* self;
    uint32_t mask;
    btVector3 dir;

    SweepCallback(const PhysicsWorld::Impl& i, const GameObject* s, uint32_t m, const btVector3& from,
                  const btVector3& to)
        : ClosestConvexResultCallback(from, to), impl(i), self(s), mask(m), dir(to - from) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
        Collider* c = impl.ColliderOf(o, 0);
        if (!c || c->destroyed()) return false;
        if (!(Layers::Mask(c->gameObject().layer()) & mask)) return false;
        return !c->gameObject().IsChildOf(self);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Surfaces we are moving away from do not stop us (we may start touching them).
        if (n.dot(dir) > 0) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(r, true);
    }
};

struct Sweeper {
    PhysicsWorld::Impl& impl;
    const GameObject* self;
    uint32_t mask;
    btCapsuleShape shape;
    btQuaternion rotation{0, 0, 0, 1};

    // Moves p by d until something is hit; returns the travelled fraction and the hit normal.
    float Sweep(Vec3& p, Vec3 d, Vec3* normal) {
        float len = glm::length(d);
        if (len < 1e-6f) return 1;
        btVector3 from = ToBt(p), to = ToBt(p + d);
        SweepCallback cb(impl, self, mask, from, to);
        impl.world.convexSweepTest(&shape, btTransform(rotation, from), btTransform(rotation, to), cb, 0);
        if (!cb.hasHit()) {
            p += d;
            return 1;
        }
        float travel = std::max(0.0f, cb.m_closestHitFraction * len - kGap);
        p += d / len * travel;
        if (normal) *normal = glm::normalize(ToVec3(cb.m_hitNormalWorld));
        return cb.m_closestHitFraction;
    }
};

} // namespace

uint32_t PhysicsWorld::Impl::MoveCharacter(CharacterController& cc, Vec3 displacement, bool& grounded) {
    Sync(false, cc.CollisionMask());
    Transform& t = cc.transform();
    Vec3 scale = glm::abs(t.lossyScale());
    float r = std::max(0.01f, cc.radius * std::max(scale.x, scale.z));
    float h = std::max(2 * r, cc.height * scale.y);
    Sweeper s{*this, &cc.gameObject(), cc.CollisionMask(), btCapsuleShape(r, h - 2 * r)};
    Vec3 offset = cc.center * scale;
    Vec3 p = t.position() + offset;
    uint32_t flags = CollisionNone;
    bool wasGrounded = grounded;
    grounded = false;
    if (glm::length(displacement) < cc.minMoveDistance) displacement = Vec3(0);
    float cosSlope = std::cos(std::clamp(cc.slopeLimit, 0.0f, 90.0f) * math::kDeg2Rad);

    Vec3 horizontal{displacement.x, 0, displacement.z};
    float up = std::max(displacement.y, 0.0f);
    float down = std::max(-displacement.y, 0.0f);

    // 1. Up: a jump, or a step up so that low ledges are climbed while walking.
    Vec3 n;
    if (up > 0 && s.Sweep(p, {0, up, 0}, &n) < 1) flags |= CollisionAbove;
    float climbed = 0;
    if (glm::length(horizontal) > 1e-6f && cc.stepOffset > 0 && up == 0) {
        Vec3 raised = p;
        s.Sweep(raised, {0, cc.stepOffset, 0}, nullptr);
        climbed = raised.y - p.y;
        p = raised;
    }

    // 2. Across, sliding along walls.
    Vec3 remaining = horizontal;
    for (int i = 0; i < kSlideIterations && glm::length(remaining) > 1e-6f; ++i) {
        Vec3 wanted = remaining;
        float f = s.Sweep(p, remaining, &n);
        if (f >= 1) break;
        flags |= n.y < -0.5f ? CollisionAbove : CollisionSides;
        remaining = wanted * (1 - f);
        // Slide in the horizontal plane: a wall's tilt must not lift the capsule.
        Vec3 flat{n.x, 0, n.z};
        float fl = glm::length(flat);
        if (fl < 1e-4f) break;
        flat /= fl;
        remaining -= flat * glm::dot(remaining, flat);
        remaining.y = 0;
    }

    // 3. Down: undo the step, fall, and look a little further for the ground. A character that stood on
    // the ground walks down steps as low as it can climb instead of falling off them.
    float snap = wasGrounded && up == 0 ? cc.stepOffset : 0.0f;
    float probe = climbed + down + std::max(cc.skinWidth, 2 * kGap) + snap;
    Vec3 below = p;
    float f = s.Sweep(below, {0, -probe, 0}, &n);
    float reach = climbed + down;
    if (f < 1) {
        float travelled = p.y - below.y;
        if (n.y >= cosSlope - 1e-4f && travelled <= reach + std::max(cc.skinWidth, 2 * kGap) + snap) {
            grounded = true;
            flags |= CollisionBelow;
            p = below;
        } else {
            // Too steep to stand on: go down as far as asked and slip off it sideways by what the
            // surface held back (at most a radius a move), so a capsule never rests on an edge.
            const float fall = std::min(travelled, reach);
            p.y -= fall;
            Vec3 away{n.x, 0, n.z};
            const float al = glm::length(away);
            if (al > 1e-4f && reach > fall) s.Sweep(p, away / al * std::min(reach - fall, r), nullptr);
            flags |= CollisionSides;
        }
    } else {
        p.y -= reach;
    }
    t.SetPosition(p - offset);
    // Keep the controller's own shape where the capsule now is, for triggers and rays this frame.
    if (cc.physicsSlot >= 0) {
        ColliderEntry& e = colliders[static_cast<size_t>(cc.physicsSlot)];
        if (e.standalone && e.inWorld) {
            e.lastPosition = t.position();
            e.lastRotation = t.rotation();
            e.standalone->setWorldTransform(btTransform(ToBt(e.lastRotation), ToBt(e.lastPosition)) *
                                            e.built.offset);
            world.updateSingleAabb(e.standalone.get());
            Changed(e.layerMask);
        }
    }
    return flags;
}

uint32_t PhysicsWorld::MoveCharacter(CharacterController& cc, Vec3 displacement, bool& grounded) {
    return impl_->MoveCharacter(cc, displacement, grounded);
}

Bounds PhysicsWorld::ColliderBounds(const Collider& c) {
    return c.bounds();
}

} // namespace engine
