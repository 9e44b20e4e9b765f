/*
 * Ties a collider's enabled state to the physics world and derives its layer mask and world box.
 * Enabling adds it to PhysicsWorld and disabling removes it. The box is worked out on each call
 * from the transform and whatever Shape() returns, so a derived collider supplies only its shape.
 */
#include "engine/physics/Collider.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Mesh.h"
#include "engine/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace engine {

Rigidbody* Collider::attachedRigidbody() const {
    // A trigger gets null even when its object has a Rigidbody.
    return isTrigger ? nullptr : gameObject().GetComponent<Rigidbody>();
}

void Collider::Describe(FieldVisitor& v) {
    v.Field("isTrigger", isTrigger);
    v.Field("touchLayers", touchLayers);
}

uint32_t Collider::TouchMask() const {
    // An empty list means no restriction, so every bit is set; a zero mask would meet nothing.
    if (touchLayers.empty()) return ~0u;
    uint32_t mask = 0;
    for (const auto& name : touchLayers)
        mask |= Layers::Mask(Layers::Define(name));
    return mask;
}

void Collider::OnEnable() {
    world().System<PhysicsWorld>().Add(*this);
}

void Collider::OnDisable() {
    // The lookup may give null, and then there is nothing to leave.
    if (auto* p = world().FindSystem<PhysicsWorld>()) p->Remove(*this);
}

Bounds Collider::bounds() const {
    const Transform& t = transform();
    if (!isActiveAndEnabled()) return Bounds(t.position(), Vec3(0));
    ColliderShape s = Shape();
    Vec3 scale = t.lossyScale();
    Quat q = t.rotation();
    Vec3 origin = t.position() + q * (s.center * scale);
    auto boxAround = [&](Vec3 half) {
        // The world box of a rotated box: each world axis gathers the absolute rotated half-sizes.
        glm::mat3 r = glm::mat3_cast(q);
        Vec3 e{0};
        for (int i = 0; i < 3; ++i)
            e += glm::abs(r[i] * half[i]);
        return Bounds(origin, e * 2.0f);
    };
    switch (s.kind) {
    case ColliderShape::Kind::Box:
        return boxAround(glm::abs(s.size * scale) * 0.5f);
    case ColliderShape::Kind::Sphere: {
        // The largest axis scale wins: radius 0.5 at scale (1, 2, 3) gives r = 1.5 and a box 3
        // wide.
        float r =
            std::fabs(s.radius) * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
        return Bounds(origin, Vec3(2 * r));
    }
    case ColliderShape::Kind::Capsule: {
        int axis = std::clamp(s.direction, 0, 2);
        Vec3 a = glm::abs(scale);
        float r = std::fabs(s.radius) * std::max(a[(axis + 1) % 3], a[(axis + 2) % 3]);
        // Never below r, so a capsule shorter than its own diameter becomes a sphere. Height 2 and
        // radius 0.5 unscaled give half 1 and a tip 0.5 from the centre.
        float half = std::max(std::fabs(s.height) * a[axis] * 0.5f, r);
        Vec3 dir{0};
        dir[axis] = 1;
        Vec3 tip = q * dir * (half - r);
        return Bounds(origin, glm::abs(tip) * 2.0f + Vec3(2 * r));
    }
    case ColliderShape::Kind::Mesh: {
        if (!s.mesh || s.mesh->vertices.empty()) return Bounds(t.position(), Vec3(0));
        Vec3 mn, mx;
        s.mesh->Bounds(mn, mx);
        Bounds local = Bounds::FromMinMax(mn * scale, mx * scale);
        // boxAround captures origin by reference, so this must be set before the call.
        origin = t.position() + q * local.center;
        return boxAround(glm::abs(local.extents));
    }
    }
    return Bounds(t.position(), Vec3(0));
}

} // namespace engine
