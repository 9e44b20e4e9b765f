/*
 * Keeps a Bullet world in step with the engine's colliders and rigid bodies. Add only gives a
 * component a slot in a table; the next sync builds or moves its Bullet object from the component
 * and its transform. Colliders are synced before bodies, because a body is assembled from the
 * shapes its member colliders have built. A fixed step then syncs, simulates, writes moved bodies
 * back to their transforms and tests trigger pairs. Bullet objects lead back to their entries by
 * index: the first user index names a standalone collider, the second a body.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

// Gaps below this count as touching: Bullet keeps contact points a little beyond real contact.
constexpr float kTouching = 0.0f;

// Compares exactly, with no tolerance, so the smallest move counts. This works because the
// remembered pose is always one read from the transform itself, never one computed by Bullet.
bool SameTransform(Vec3 p, Quat q, Vec3 lp, Quat lq) {
    return p == lp && q.w == lq.w && q.x == lq.x && q.y == lq.y && q.z == lq.z;
}

btTransform MakeTransform(Vec3 p, Quat q) {
    return btTransform(ToBt(q), ToBt(p));
}

} // namespace

// Decides whether two objects whose boxes overlap become a pair. Both the physics groups and the
// layers must agree in both directions, so one side's refusal is enough. Two static objects fail
// at the groups, since a static mask holds only Dynamic and Trigger.
bool LayerFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
        !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
        return false;
    uint32_t layerA, touchA, layerB, touchB;
    impl->MasksOf(a, layerA, touchA);
    impl->MasksOf(b, layerB, touchB);
    return (touchA & layerB) && (touchB & layerA);
}

void PhysicsWorld::Impl::MasksOf(const btBroadphaseProxy* p, uint32_t& layer, uint32_t& touch) const {
    // An object with no entry behind it keeps all bits set, so layers never stop it from pairing.
    layer = touch = ~0u;
    const auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
    if (!o) return;
    if (o->getUserIndex() >= 0) {
        const ColliderEntry& e = colliders[static_cast<size_t>(o->getUserIndex())];
        layer = e.layerMask;
        touch = e.touchMask;
    } else if (o->getUserIndex2() >= 0) {
        const BodyEntry& b = bodies[static_cast<size_t>(o->getUserIndex2())];
        layer = b.layerMask;
        touch = b.touchMask;
    }
}

PhysicsWorld::Impl::Impl() {
    // The pair cache keeps a bare pointer to layerFilter, and the filter reads the entry tables
    // through impl, so both must be set before the first object is added.
    layerFilter.impl = this;
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&layerFilter);
    world.setGravity(ToBt(gravity));
    // Only moving things need their boxes refreshed every step; we refresh moved statics ourselves.
    world.setForceUpdateAllAabbs(false);
}

// Bullet's world holds raw pointers to objects that the entries own, so they are taken out while
// both sides still exist.
PhysicsWorld::Impl::~Impl() {
    for (auto& e : colliders)
        RemoveFromWorld(e);
    for (auto& b : bodies)
        RemoveFromWorld(b);
}

void PhysicsWorld::Impl::RemoveFromWorld(ColliderEntry& e) {
    // Counted only if it was in the world, and before the flag is cleared; a second call therefore
    // does nothing.
    if (e.inWorld) Changed(e.layerMask);
    if (e.standalone && e.inWorld) world.removeCollisionObject(e.standalone.get());
    e.inWorld = false;
}

// Takes the body out of Bullet's world but leaves it owned by the entry, until the caller resets
// or overwrites it.
void PhysicsWorld::Impl::RemoveFromWorld(BodyEntry& b) {
    if (b.inWorld) Changed(b.layerMask);
    if (b.body && b.inWorld) world.removeRigidBody(b.body.get());
    b.inWorld = false;
}

// Finds the collider entry behind a Bullet object. A standalone object names its entry directly; a
// body goes through its children list, which has the same order as the compound's child shapes.
// Null for an object without an entry or a body without shapes.
const ColliderEntry* PhysicsWorld::Impl::EntryOf(const btCollisionObject* o, int childIndex) const {
    if (o->getUserIndex() >= 0) return &colliders[static_cast<size_t>(o->getUserIndex())];
    int b = o->getUserIndex2();
    if (b < 0) return nullptr;
    const BodyEntry& body = bodies[static_cast<size_t>(b)];
    if (body.children.empty()) return nullptr;
    // An index outside the list falls back to the first child: with children {4, 9}, child 1 gives
    // collider slot 9, while -1 or 7 gives slot 4.
    size_t i = childIndex >= 0 && static_cast<size_t>(childIndex) < body.children.size() ? childIndex : 0;
    return &colliders[static_cast<size_t>(body.children[i])];
}

Collider* PhysicsWorld::Impl::ColliderOf(const btCollisionObject* o, int childIndex) const {
    const ColliderEntry* e = EntryOf(o, childIndex);
    return e ? e->collider : nullptr;
}

void PhysicsWorld::Impl::MarkBodyOf(GameObject& o) {
    if (auto* rb = o.GetComponent<Rigidbody>(); rb && rb->physicsSlot >= 0) MarkBodyDirty(rb->physicsSlot);
}

// Asks for a rebuild at the next sync. The due value must be refreshed together with the flag, or
// a sync of other layers would pass the body by.
void PhysicsWorld::Impl::MarkBodyDirty(int slot) {
    bodies[static_cast<size_t>(slot)].dirty = true;
    RefreshBodyDue(slot);
}

// Tells Sync when to visit this slot: never if it is free, always if it still has to be built,
// otherwise when its layer is asked for. Call it after any change to collider, built_ or
// layerMask, since the table holds a copy.
void PhysicsWorld::Impl::RefreshColliderDue(int slot) {
    const ColliderEntry& e = colliders[static_cast<size_t>(slot)];
    colliderDue.Set(static_cast<size_t>(slot), !e.collider ? 0u : e.built_ ? e.layerMask : ~0u);
}

// The same rule for bodies, where a dirty one or one without a Bullet body is due whatever layers
// are asked for.
void PhysicsWorld::Impl::RefreshBodyDue(int slot) {
    const BodyEntry& b = bodies[static_cast<size_t>(slot)];
    bodyDue.Set(static_cast<size_t>(slot), !b.rb ? 0u : (b.dirty || !b.body) ? ~0u : b.layerMask);
}

// Moves a collider from one body's member list to another's; -1 stands for no body. It does not
// mark either body dirty, which is left to the caller.
void PhysicsWorld::Impl::SetColliderBody(int slot, int body) {
    ColliderEntry& e = colliders[static_cast<size_t>(slot)];
    if (e.body == body) return;
    if (e.body >= 0) {
        std::vector<int>& old = bodies[static_cast<size_t>(e.body)].members;
        auto it = std::lower_bound(old.begin(), old.end(), slot);
        if (it != old.end() && *it == slot) old.erase(it);
    }
    if (body >= 0) {
        std::vector<int>& now = bodies[static_cast<size_t>(body)].members;
        // The list stays sorted by slot, so inserting 5 into {2, 7} gives {2, 5, 7}. The binary
        // search above relies on this, and it fixes the order of the compound's children.
        now.insert(std::lower_bound(now.begin(), now.end(), slot), slot);
    }
    e.body = body;
}

// Builds a collider afresh: drops the old object and shape, decides which body owns the collider,
// builds the shape, and makes a standalone object only when no body takes it. The entry must be an
// element of colliders, as its slot is worked out from its address.
void PhysicsWorld::Impl::BuildCollider(ColliderEntry& e) {
    // RemoveFromWorld counts only standalone objects in the world, so this covers a collider that
    // is new or part of a body.
    Changed(e.layerMask);
    RemoveFromWorld(e);
    // The object points at the shape, so it goes before the shape does.
    e.standalone.reset();
    e.built = BuiltShape();
    Collider& c = *e.collider;
    e.desc = c.Shape();
    e.scale = c.transform().lossyScale();
    e.trigger = c.isTrigger;
    e.touchMask = c.TouchMask();
    e.character = dynamic_cast<CharacterController*>(&c) != nullptr;
    // Triggers and characters never join a body, even with a Rigidbody beside them; they stay
    // standalone and WriteBack makes them follow.
    Rigidbody* rb = e.trigger || e.character ? nullptr : c.gameObject().GetComponent<Rigidbody>();
    // A Rigidbody without a slot counts as none for now. When it is added, Add clears built_ and
    // the collider comes through here again.
    int bodySlot = rb && rb->physicsSlot >= 0 ? rb->physicsSlot : -1;
    if (e.body != bodySlot) {
        // Both bodies change: the old one loses a shape and the new one gains it.
        if (e.body >= 0) MarkBodyDirty(e.body);
        if (bodySlot >= 0) MarkBodyDirty(bodySlot);
    } else if (bodySlot >= 0) {
        // Same body, but it still refers to the shape freed above, so it must be rebuilt before
        // the next step.
        MarkBodyDirty(bodySlot);
    }
    SetColliderBody(static_cast<int>(&e - colliders.data()), bodySlot);
    bool dynamic = rb && !rb->isKinematic;
    e.built = BuildShape(e.desc, e.scale, dynamic);
    // Set even when the shape came out empty, so a collider without a usable shape is not built
    // again at each sync, only once something about it changes.
    e.built_ = true;
    RefreshColliderDue(static_cast<int>(&e - colliders.data()));
    if (e.body >= 0 || e.built.empty()) return;

    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(e.built.shape.get());
    // Must be set before the object enters the world, because the pair filter finds the layer
    // masks through this index.
    obj->setUserIndex(static_cast<int>(&e - colliders.data()));
    obj->setUserIndex2(-1);
    int mask;
    if (e.trigger) {
        // This flag is what marks a trigger elsewhere: rays skip it unless asked, and
        // GatherTriggers tests only pairs in which one side has it.
        obj->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                               btCollisionObject::CF_STATIC_OBJECT);
        obj->setActivationState(DISABLE_DEACTIVATION);
        e.group = physics_groups::Trigger;
        mask = btBroadphaseProxy::AllFilter;
    } else if (e.character) {
        obj->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        obj->setActivationState(ISLAND_SLEEPING);
        e.group = physics_groups::Character;
        // Characters make no pairs with static shapes or with each other, only with dynamic bodies
        // and triggers.
        mask = physics_groups::Dynamic | physics_groups::Trigger;
    } else {
        obj->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        obj->setActivationState(ISLAND_SLEEPING);
        e.group = physics_groups::Static;
        mask = physics_groups::Dynamic | physics_groups::Trigger;
    }
    // The transform's own pose is remembered, without the shape's offset, so that later syncs can
    // compare it directly.
    e.lastPosition = c.transform().position();
    e.lastRotation = c.transform().rotation();
    obj->setWorldTransform(MakeTransform(e.lastPosition, e.lastRotation) * e.built.offset);
    e.standalone = std::move(obj);
    world.addCollisionObject(e.standalone.get(), e.group, mask);
    // The broadphase handle exists only once the object has been added.
    broadphase.SetMasks(e.standalone->getBroadphaseHandle(), e.layerMask, e.touchMask);
    e.inWorld = true;
}

// Brings one collider up to date by the cheapest way that will do: nothing, a move, a change of
// size in place, or a full rebuild. The slot must hold a collider.
void PhysicsWorld::Impl::SyncCollider(int slot) {
    ColliderEntry& e = colliders[static_cast<size_t>(slot)];
    Collider& c = *e.collider;
    if (c.destroyed()) {
        // Destroyed during this frame: it leaves now, before its memory goes at the frame's end.
        e.gone = true;
        RemoveFromWorld(e);
        triggers.Forget(&c);
        return;
    }
    const Transform& t = c.transform();
    // An equal stamp is taken to mean that position, rotation and scale are all unchanged, so none
    // of them is read.
    const uint64_t stamp = t.worldStamp();
    // Walls, floors and volumes that never move: each query on their layers syncs them all.
    if (stamp == e.syncedStamp && e.built_ && c.isTrigger == e.trigger && c.Shape() == e.desc) return;
    // Set again only where the entry is known to match the transform. After a rebuild or rescale
    // it stays 0, so an old stamp cannot hide a later change.
    e.syncedStamp = 0;
    Vec3 scale = t.lossyScale();
    // The order matters: rescaling is tried only when nothing but the scale differs, and its
    // failure leads to the full build.
    if (!e.built_ || c.isTrigger != e.trigger || !(c.Shape() == e.desc) ||
        (scale != e.scale && !RescaleCollider(e, scale))) {
        BuildCollider(e);
        return;
    }
    // Part of a body, or without a shape: there is no object of its own to move, and SyncBody
    // places the body.
    if (!e.standalone || !e.inWorld) {
        e.syncedStamp = stamp;
        return;
    }
    Vec3 p = t.position();
    Quat q = t.rotation();
    e.syncedStamp = stamp;
    if (SameTransform(p, q, e.lastPosition, e.lastRotation)) return;
    e.lastPosition = p;
    e.lastRotation = q;
    e.standalone->setWorldTransform(MakeTransform(p, q) * e.built.offset);
    // The step does not refresh static boxes, so without this rays and pairs would still find the
    // object at its old place.
    world.updateSingleAabb(e.standalone.get());
    Changed(e.layerMask);
}

// Changes the size of a shape in use. On false the entry is untouched and the caller must rebuild.
// Expects the collider's shape description and trigger flag to be unchanged.
bool PhysicsWorld::Impl::RescaleCollider(ColliderEntry& e, Vec3 scale) {
    // Only a standalone primitive: a body's compound and a mesh's triangles hold more than a size.
    if (!e.standalone || !e.inWorld || e.body >= 0 || e.built.empty() ||
        e.desc.kind == ColliderShape::Kind::Mesh)
        return false;
    BuiltShape fresh = BuildShape(e.desc, scale, false);
    // An empty result has to go through BuildCollider, which takes the object out of the world.
    if (fresh.empty()) return false;
    // The shape built for the new scale, copied over the one in use: the same numbers a rebuild gives
    // (both are made by BuildShape), without taking the object out of the broadphase and back.
    btCollisionShape* shape = e.built.shape.get();
    // The casts hold because both shapes were built from the same e.desc, so they are of the same
    // kind.
    switch (e.desc.kind) {
    case ColliderShape::Kind::Box:
        *static_cast<btBoxShape*>(shape) = *static_cast<btBoxShape*>(fresh.shape.get());
        break;
    case ColliderShape::Kind::Sphere:
        *static_cast<btSphereShape*>(shape) = *static_cast<btSphereShape*>(fresh.shape.get());
        break;
    case ColliderShape::Kind::Capsule:
        *static_cast<btCapsuleShape*>(shape) = *static_cast<btCapsuleShape*>(fresh.shape.get());
        break;
    case ColliderShape::Kind::Mesh:
        return false;
    }
    // The offset was computed for the old scale too, so it is replaced along with the shape.
    e.built.offset = fresh.offset;
    e.scale = scale;
    // Size does not show in the world transform, so UnmovedSinceLastStep needs this to know that
    // remembered trigger answers no longer count.
    e.seen.reshaped = true;
    Changed(e.layerMask);
    e.lastPosition = e.collider->transform().position();
    e.lastRotation = e.collider->transform().rotation();
    e.standalone->setWorldTransform(MakeTransform(e.lastPosition, e.lastRotation) * e.built.offset);
    world.updateSingleAabb(e.standalone.get());
    return true;
}

// Makes the Bullet body anew from the Rigidbody and the shapes of its member colliders. Those
// shapes must already be built, which Sync ensures by doing colliders first.
void PhysicsWorld::Impl::RebuildBody(int slot) {
    BodyEntry& b = bodies[static_cast<size_t>(slot)];
    Rigidbody& rb = *b.rb;
    // Read before the old body goes, so a rebuild in mid-flight keeps its motion; a first build
    // starts from the pending values.
    btVector3 linear = b.body ? b.body->getLinearVelocity() : ToBt(rb.pendingVelocity);
    btVector3 angular = b.body ? b.body->getAngularVelocity() : ToBt(rb.pendingAngularVelocity);
    RemoveFromWorld(b);
    b.body.reset();
    b.compound = std::make_unique<btCompoundShape>();
    b.children.clear();
    b.touchMask = 0;
    // Members without a shape are left out, so children can be shorter than members. Child k of
    // the compound is children[k], which EntryOf depends on.
    for (int i : b.members) {
        ColliderEntry& e = colliders[static_cast<size_t>(i)];
        if (!e.collider || e.built.empty()) continue;
        // The compound only points at the shape; the collider's entry goes on owning it.
        b.compound->addChildShape(e.built.offset, e.built.shape.get());
        b.children.push_back(i);
        b.touchMask |= e.touchMask;
    }
    // Read by the broadphase's filter when the body enters below, so a change of touchLayers needs
    // a rebuild (as a change of shape does) to count.
    if (b.children.empty()) b.touchMask = ~0u;
    b.kinematic = rb.isKinematic;
    // Clamped as in SyncBody's comparison. With the raw value, a mass of 0 would look changed and
    // rebuild the body at each sync.
    b.mass = std::max(rb.mass, 1e-4f);
    float mass = b.kinematic ? 0.0f : b.mass;
    btVector3 inertia(0, 0, 0);
    // A single centred shape is used as it is: Bullet's continuous collision only sweeps convex shapes,
    // and a compound is not one.
    btCollisionShape* shape = b.compound.get();
    if (b.children.size() == 1) {
        const BuiltShape& only = colliders[static_cast<size_t>(b.children[0])].built;
        if (only.offset.getOrigin().isZero() && only.shape->isConvex()) shape = only.shape.get();
    }
    // These copies let the trigger test handle a body with one collider without reading its
    // compound or child list. They hold until the next rebuild.
    b.shapeCount = shape->isCompound() ? b.compound->getNumChildShapes() : 1;
    // -1 for a body with no shapes as well as for one with several.
    b.soleSlot = b.children.size() == 1 ? b.children[0] : -1;
    b.soleInCompound = shape == b.compound.get();
    b.soleShape = b.soleInCompound && b.soleSlot >= 0 ? b.compound->getChildShape(0) : shape;
    b.soleOffset =
        b.soleInCompound && b.soleSlot >= 0 ? b.compound->getChildTransform(0) : btTransform::getIdentity();
    if (mass > 0 && !b.children.empty()) shape->calculateLocalInertia(mass, inertia);
    // Bullet reads zero inertia as unable to turn, so a body without shapes gets a stand-by value:
    // 0.2 on each axis for a mass of 2.
    if (mass > 0 && inertia.isZero()) inertia.setValue(mass * 0.1f, mass * 0.1f, mass * 0.1f);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    b.body = std::make_unique<btRigidBody>(info);
    // The first index is negative and the second holds the slot, which is how the lookups tell a
    // body from a standalone collider.
    b.body->setUserIndex(-1);
    b.body->setUserIndex2(slot);
    b.lastPosition = rb.transform().position();
    b.lastRotation = rb.transform().rotation();
    b.body->setWorldTransform(MakeTransform(b.lastPosition, b.lastRotation));
    // Remembered unscaled so that SyncBody can compare it with the component, while Bullet is
    // given a tenth: a drag of 3 becomes a damping of 0.3.
    b.drag = rb.drag;
    b.angularDrag = rb.angularDrag;
    // Bullet's damping is a fraction lost per second; drag of 10 or more stops a body at once.
    b.body->setDamping(std::clamp(rb.drag * 0.1f, 0.0f, 1.0f), std::clamp(rb.angularDrag * 0.1f, 0.0f, 1.0f));
    b.freezeRotation = rb.freezeRotation;
    if (b.freezeRotation) b.body->setAngularFactor(0);
    int group, mask;
    if (b.kinematic) {
        b.body->setCollisionFlags(b.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // A kinematic body is moved through its transform alone and must not fall asleep between
        // moves.
        b.body->setActivationState(DISABLE_DEACTIVATION);
        group = physics_groups::Kinematic;
        mask = physics_groups::Dynamic | physics_groups::Trigger;
    } else {
        btVector3 mn, mx;
        // Without shapes there is no size to derive the sweep from.
        if (b.compound->getNumChildShapes() > 0) {
            shape->getAabb(btTransform::getIdentity(), mn, mx);
            // The extent of the thinnest side. At 0.2 the sweep starts once a step moves the body
            // more than 0.1, with a sphere of radius 0.08.
            float thin = (mx - mn).minAxis() >= 0 ? (mx - mn)[(mx - mn).minAxis()] : 0.1f;
            // Continuous collision keeps small fast bodies from tunnelling through floors.
            b.body->setCcdMotionThreshold(std::max(0.01f, thin * 0.5f));
            b.body->setCcdSweptSphereRadius(std::max(0.005f, thin * 0.4f));
        }
        // Only dynamic bodies get their velocities back; Bullet works out a kinematic body's from
        // its moves.
        b.body->setLinearVelocity(linear);
        b.body->setAngularVelocity(angular);
        group = physics_groups::Dynamic;
        mask = btBroadphaseProxy::AllFilter;
    }
    world.addRigidBody(b.body.get(), group, mask);
    broadphase.SetMasks(b.body->getBroadphaseHandle(), b.layerMask, b.touchMask);
    b.useGravity = rb.useGravity;
    // Has to follow addRigidBody, which gives a dynamic body the world's gravity and would
    // overwrite a body that wants none.
    b.body->setGravity(b.useGravity && !b.kinematic ? ToBt(gravity) : btVector3(0, 0, 0));
    b.inWorld = true;
    b.dirty = false;
    Changed(b.layerMask);
    // With dirty cleared and a body in place, the slot drops from due on all layers to due on its
    // own.
    RefreshBodyDue(slot);
}

// Brings one body up to date: rebuilds it if a built-in property changed, then passes on gravity,
// a moved transform and the gathered forces. With stepping set, refreshing the box is left to the
// simulation step that follows.
void PhysicsWorld::Impl::SyncBody(int slot, bool stepping) {
    BodyEntry& b = bodies[static_cast<size_t>(slot)];
    Rigidbody& rb = *b.rb;
    if (rb.destroyed()) {
        RemoveFromWorld(b);
        return;
    }
    // The component's fields are compared with the values the body was built from, so game code
    // can simply assign them without telling the physics.
    if (b.dirty || !b.body || rb.isKinematic != b.kinematic || std::max(rb.mass, 1e-4f) != b.mass ||
        rb.freezeRotation != b.freezeRotation || rb.drag != b.drag || rb.angularDrag != b.angularDrag) {
        RebuildBody(slot);
    }
    btRigidBody& body = *b.body;
    if (rb.useGravity != b.useGravity) {
        b.useGravity = rb.useGravity;
        body.setGravity(b.useGravity && !b.kinematic ? ToBt(gravity) : btVector3(0, 0, 0));
        // A sleeping body would otherwise hang in the air after gravity was turned on.
        body.activate(true);
    }
    Vec3 p = rb.transform().position();
    Quat q = rb.transform().rotation();
    // A difference means something other than WriteBack moved the transform, so the body is put
    // there at once.
    if (!SameTransform(p, q, b.lastPosition, b.lastRotation)) {
        b.lastPosition = p;
        b.lastRotation = q;
        body.setWorldTransform(MakeTransform(p, q));
        // A kinematic body keeps its old interpolation pose, because Bullet gets its velocity from
        // the difference between the two at the next step.
        if (!b.kinematic) body.setInterpolationWorldTransform(body.getWorldTransform());
        body.activate(true);
        Changed(b.layerMask);
        if (!stepping) world.updateSingleAabb(&body);
    }
    // A sync made for a ray cast may apply these as well. Bullet sums forces until its next step,
    // so they still count once.
    if (!b.pendingForce.isZero() || !b.pendingTorque.isZero() || !b.pendingImpulse.isZero() ||
        !b.pendingAngularImpulse.isZero()) {
        if (!b.kinematic) {
            body.activate(true);
            body.applyCentralForce(b.pendingForce);
            body.applyTorque(b.pendingTorque);
            body.applyCentralImpulse(b.pendingImpulse);
            body.applyTorqueImpulse(b.pendingAngularImpulse);
        }
        // Cleared for kinematic bodies too, so that pushes they ignored are not let loose if they
        // later become dynamic.
        b.pendingForce = b.pendingTorque = b.pendingImpulse = b.pendingAngularImpulse = btVector3(0, 0, 0);
    }
}

namespace {

// A transform's world values and stamps span three lines; a sync reads them all.
void PrefetchTransform(const GameObject* o) {
    if (!o) return;
    const char* t = reinterpret_cast<const char*>(&o->transform());
    // One request for each 64 bytes: a size of 160 would ask at offsets 0, 64 and 128.
    for (size_t k = 0; k < sizeof(Transform); k += 64)
        __builtin_prefetch(t + k);
}

} // namespace

// The tables lie in order, but the components, transforms and Bullet bodies they point to lie all
// over the heap: with thousands of entries each is a wait for memory unless asked for a few entries
// ahead (the entries' own pointers need no load of what they point to).
void PhysicsWorld::Impl::Sync(bool stepping, uint32_t layers) {
    // An entry on layer 3 holds 8, so it is due for a mask of 12 but not for 4. One that must be
    // built is due even for a mask of 0.
    auto due = [layers](uint32_t d) { return d == ~0u || (d & layers) != 0; };
    // A block's union holds every bit of an entry that must be built; with no layers asked, only
    // such entries are due, and a block cannot tell them apart: every block is then walked.
    auto blockDue = [layers](uint32_t held) { return layers == 0 ? held != 0 : (held & layers) != 0; };
    for (size_t b = 0, blocks = colliderDue.blockCount(), n = colliders.size(); b < blocks; ++b) {
        if (!blockDue(colliderDue.block(b))) continue;
        for (size_t i = b * DueTable::kBlock, end = std::min(n, i + DueTable::kBlock); i < end; ++i) {
            // Uses the same test as the visit below, so nothing is fetched for entries that will
            // be skipped.
            if (i + 6 < n && due(colliderDue[i + 6])) {
                __builtin_prefetch(colliders[i + 6].collider);
                PrefetchTransform(colliders[i + 6].object);
            }
            if (due(colliderDue[i])) SyncCollider(static_cast<int>(i));
        }
    }
    // A body marked dirty by the loop above is now due on all layers, so it is rebuilt here even
    // when its own layer was not asked for.
    for (size_t b = 0, blocks = bodyDue.blockCount(), n = bodies.size(); b < blocks; ++b) {
        if (!blockDue(bodyDue.block(b))) continue;
        for (size_t i = b * DueTable::kBlock, end = std::min(n, i + DueTable::kBlock); i < end; ++i) {
            if (i + 6 < n && due(bodyDue[i + 6])) {
                __builtin_prefetch(bodies[i + 6].rb);
                PrefetchTransform(bodies[i + 6].object);
                if (const btRigidBody* rb = bodies[i + 6].body.get()) {
                    __builtin_prefetch(rb);
                    __builtin_prefetch(reinterpret_cast<const char*>(rb) + 64);
                }
            }
            if (due(bodyDue[i])) SyncBody(static_cast<int>(i), stepping);
        }
    }
}

// Copies the step's results to the transforms, then moves the triggers and characters that hang on
// them, so that GatherTriggers tests them at their new places.
void PhysicsWorld::Impl::WriteBack() {
    for (BodyEntry& b : bodies) {
        // Kinematic bodies are led by their transforms, and sleeping ones have not moved.
        if (!b.rb || !b.body || !b.inWorld || b.kinematic || !b.body->isActive()) continue;
        const btTransform& t = b.body->getWorldTransform();
        Vec3 p = ToVec3(t.getOrigin());
        Quat q = glm::normalize(ToQuat(t.getRotation()));
        Transform& tr = b.rb->transform();
        tr.SetPosition(p);
        tr.SetRotation(q);
        // Read back what the transform holds so rounding through a parent is not taken for a teleport.
        b.lastPosition = tr.position();
        b.lastRotation = tr.rotation();
        Changed(b.layerMask);
    }
    // Triggers and other standalone shapes on moving bodies follow them.
    for (size_t i = 0; i < colliders.size(); ++i) {
        ColliderEntry& e = colliders[i];
        if (!e.collider || !e.standalone || !e.inWorld || e.collider->destroyed()) continue;
        // Other standalone shapes wait for the next sync, which picks up the move from the
        // transform.
        if (!e.trigger && !e.character) continue;
        Vec3 p = e.collider->transform().position();
        Quat q = e.collider->transform().rotation();
        if (SameTransform(p, q, e.lastPosition, e.lastRotation)) continue;
        e.lastPosition = p;
        e.lastRotation = q;
        e.standalone->setWorldTransform(MakeTransform(p, q) * e.built.offset);
        world.updateSingleAabb(e.standalone.get());
        Changed(e.layerMask);
    }
}

// Changes no results, only how long the loop in GatherTriggers waits for memory. Pair 40 has its
// proxies asked for at i = 22, its objects at 26, its shapes at 30, its lists at 34 and its first
// children at 37.
void PhysicsWorld::Impl::PrefetchPairs(const btBroadphasePairArray& pairs, int i) const {
    // A crowd inside the museum's volumes is a pair a visitor, and the proxies, objects, shapes and
    // entries of ten thousand of them lie far apart: each is asked for a few pairs ahead, one hop a
    // stage, so that it has come by the stage that reads it.
    constexpr int kProxies = 18, kObjects = 14, kShapes = 10, kLists = 6, kChildren = 3;
    const int n = pairs.size();
    auto objectsOf = [&pairs](int k) {
        return std::array<const btCollisionObject*, 2>{
            static_cast<const btCollisionObject*>(pairs[k].m_pProxy0->m_clientObject),
            static_cast<const btCollisionObject*>(pairs[k].m_pProxy1->m_clientObject)};
    };
    if (i + kProxies < n) {
        __builtin_prefetch(pairs[i + kProxies].m_pProxy0);
        __builtin_prefetch(pairs[i + kProxies].m_pProxy1);
    }
    if (i + kObjects < n)
        for (const btCollisionObject* o : objectsOf(i + kObjects)) {
            // The world transform at the front, the shape and flags about 200 bytes in, the entry's
            // index about 290 (Bullet 3.24's layout; a wrong guess costs only a wasted ask).
            for (int line : {0, 64, 192, 256})
                __builtin_prefetch(reinterpret_cast<const char*>(o) + line);
        }
    if (i + kShapes < n)
        for (const btCollisionObject* o : objectsOf(i + kShapes)) {
            if (o->getUserIndex() >= 0) {
                __builtin_prefetch(o->getCollisionShape());
                __builtin_prefetch(reinterpret_cast<const char*>(o->getCollisionShape()) + 64);
                __builtin_prefetch(&colliders[static_cast<size_t>(o->getUserIndex())]);
                __builtin_prefetch(&colliders[static_cast<size_t>(o->getUserIndex())].seen);
            } else if (o->getUserIndex2() >= 0) {
                const BodyEntry& body = bodies[static_cast<size_t>(o->getUserIndex2())];
                __builtin_prefetch(&body.shapeCount);
                __builtin_prefetch(&body.soleOffset);
                __builtin_prefetch(&body.seen);
                __builtin_prefetch(reinterpret_cast<const char*>(&body.seen) + 64);
            }
        }
    // A body of one collider: the shape and entry its copy names. Of other bodies, their compound's
    // list of children and their own list of entries, then the first child's shape and entry.
    auto soleOf = [this](const btCollisionObject* o) -> const BodyEntry* {
        if (o->getUserIndex() >= 0 || o->getUserIndex2() < 0) return nullptr;
        const BodyEntry* body = &bodies[static_cast<size_t>(o->getUserIndex2())];
        return body->soleSlot >= 0 ? body : nullptr;
    };
    auto bodyOf = [this](const btCollisionObject* o) -> const BodyEntry* {
        if (o->getUserIndex() >= 0 || o->getUserIndex2() < 0) return nullptr;
        const BodyEntry* body = &bodies[static_cast<size_t>(o->getUserIndex2())];
        // A body without colliders also comes through here, as an empty compound, so the stages
        // below check for children before asking for the first.
        return body->soleSlot < 0 && o->getCollisionShape()->isCompound() ? body : nullptr;
    };
    if (i + kLists < n)
        for (const btCollisionObject* o : objectsOf(i + kLists)) {
            if (const BodyEntry* sole = soleOf(o)) {
                __builtin_prefetch(sole->soleShape);
                __builtin_prefetch(&colliders[static_cast<size_t>(sole->soleSlot)]);
            } else if (const BodyEntry* body = bodyOf(o)) {
                const auto* compound = static_cast<const btCompoundShape*>(o->getCollisionShape());
                if (compound->getNumChildShapes() > 0) __builtin_prefetch(&compound->getChildTransform(0));
                __builtin_prefetch(body->children.data());
            }
        }
    if (i + kChildren < n)
        for (const btCollisionObject* o : objectsOf(i + kChildren))
            if (const BodyEntry* body = bodyOf(o)) {
                const auto* compound = static_cast<const btCompoundShape*>(o->getCollisionShape());
                if (compound->getNumChildShapes() > 0) __builtin_prefetch(compound->getChildShape(0));
                if (!body->children.empty())
                    __builtin_prefetch(&colliders[static_cast<size_t>(body->children[0])]);
            }
}

// Goes through the overlapping box pairs and tests those with a trigger on either side. Touching
// pairs are reported between BeginStep and EndStep.
void PhysicsWorld::Impl::GatherTriggers() {
    triggers.BeginStep();
    btBroadphasePairArray& pairs = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        PrefetchPairs(pairs, i);
        auto* a = static_cast<const btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
        if ((a->getCollisionFlags() | b->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE)
            TestTriggerPair(pairs[i], a, b);
    }
    triggers.EndStep();
}

// Tells whether an object stands where it stood on the step before, and records its pose on the
// first call of a step. Later calls in that step answer from the record, so an object in many
// pairs is compared once.
bool PhysicsWorld::Impl::UnmovedSinceLastStep(const btCollisionObject* o) {
    SeenPlacement* seen = nullptr;
    if (o->getUserIndex() >= 0)
        seen = &colliders[static_cast<size_t>(o->getUserIndex())].seen;
    else if (o->getUserIndex2() >= 0)
        seen = &bodies[static_cast<size_t>(o->getUserIndex2())].seen;
    if (!seen) return false;
    if (seen->step != step) {
        const btTransform& t = o->getWorldTransform();
        // A missed step counts as a move: last seen at step 5 and asked again at step 8, the
        // object gives false, as where it stood at step 7 is unknown.
        if (seen->step != step - 1 || seen->reshaped || !(t == seen->transform)) seen->changed = step;
        seen->transform = t;
        seen->reshaped = false;
        seen->step = step;
    }
    return seen->changed != step;
}

// A trigger pair of two single shapes remembers, in the broadphase pair itself, the step it was last
// tested at and the answer (the pair starts at zero: never tested). When both objects stand where they
// stood at that test, on the step before, the answer stands too: a standing crowd, resting garbage and
// the volumes around them cost no contact test.
namespace {
// With the answer in the lowest bit this uses 31 bits, so the memo is never a negative int.
constexpr int kTestedStepBits = 30;
// Step 5 gives 11 when touching and 10 when not.
int PairMemo(uint64_t step, bool touching) {
    return static_cast<int>((step & ((1u << kTestedStepBits) - 1)) << 1) | (touching ? 1 : 0);
}
// Drops the answer bit before comparing: 11 and 10 both belong to step 5.
bool MemoFromStep(int memo, uint64_t step) {
    return (static_cast<uint32_t>(memo) >> 1) == (step & ((1u << kTestedStepBits) - 1));
}
} // namespace

// A body answers from its cached count, which is 0 when it has no colliders; such a pair is then
// not treated as single.
int PhysicsWorld::Impl::ShapeCount(const btCollisionObject* o) const {
    if (o->getUserIndex() < 0 && o->getUserIndex2() >= 0)
        return bodies[static_cast<size_t>(o->getUserIndex2())].shapeCount;
    const btCollisionShape* shape = o->getCollisionShape();
    return shape->isCompound() ? static_cast<const btCompoundShape*>(shape)->getNumChildShapes() : 1;
}

// Reports the touching collider pairs among the shapes of two objects. Only a pair of single
// shapes uses the memo, since one bit cannot say which of several shapes touched.
void PhysicsWorld::Impl::TestTriggerPair(btBroadphasePair& pair, const btCollisionObject* a,
                                         const btCollisionObject* b) {
    const bool single = ShapeCount(a) == 1 && ShapeCount(b) == 1;
    // Both asked, always, so that each object's placement is seen every step it has a pair.
    const bool unmovedA = single && UnmovedSinceLastStep(a);
    const bool unmovedB = single && UnmovedSinceLastStep(b);
    // The memo must come from the very last step. The placements vouch only for that one, so an
    // older answer may have been given at another place.
    const bool known = unmovedA && unmovedB && MemoFromStep(pair.m_internalTmpValue, step - 1);
    // A body's shape is a compound or its single collider's shape; test collider by collider.
    auto each = [this](const btCollisionObject* o, auto&& fn) {
        if (o->getUserIndex() < 0 && o->getUserIndex2() >= 0) {
            const BodyEntry& body = bodies[static_cast<size_t>(o->getUserIndex2())];
            if (body.soleSlot >= 0) {
                const ColliderEntry* e = &colliders[static_cast<size_t>(body.soleSlot)];
                // A sole shape left inside a compound sits at its child offset, while one used
                // directly sits at the body's own transform.
                if (body.soleInCompound)
                    fn(body.soleShape, o->getWorldTransform() * body.soleOffset, e);
                else
                    fn(body.soleShape, o->getWorldTransform(), e);
                return;
            }
        }
        const btCollisionShape* shape = o->getCollisionShape();
        if (shape->isCompound()) {
            auto* compound = static_cast<const btCompoundShape*>(shape);
            for (int k = 0; k < compound->getNumChildShapes(); ++k)
                fn(compound->getChildShape(k), o->getWorldTransform() * compound->getChildTransform(k),
                   EntryOf(o, k));
        } else {
            fn(shape, o->getWorldTransform(), EntryOf(o, 0));
        }
    };
    // Called right after the step's sync, which saw every collider on a layer: the entry knows.
    auto alive = [](const ColliderEntry* e) {
        // An entry with no layer bits is not visited by the sync once built, so its gone flag
        // cannot be relied on and the component is asked.
        return e && e->collider && !(e->layerMask ? e->gone : e->collider->destroyed());
    };
    bool touched = false;
    each(a, [&](const btCollisionShape* sa, const btTransform& ta, const ColliderEntry* ea) {
        if (!alive(ea)) return;
        each(b, [&](const btCollisionShape* sb, const btTransform& tb, const ColliderEntry* eb) {
            if (!alive(eb)) return;
            const bool touching = known ? (pair.m_internalTmpValue & 1) != 0 : ShapesTouch(sa, ta, sb, tb);
            if (!touching) return;
            touched = true;
            triggers.Touching(ea->collider, ea->order, eb->collider, eb->order);
        });
    });
    // Written even when the answer was reused, which carries it on: touching at step 5 leaves 11,
    // and an unmoved pair leaves 13 at step 6 without a contact test.
    if (single) pair.m_internalTmpValue = PairMemo(step, touched);
}

// The physics world itself.

PhysicsWorld::PhysicsWorld(World&) : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

// Runs one fixed step. The order is binding: transforms go in before the simulation, results come
// out before the triggers are tested, and events are dispatched after the pairs have been
// gathered.
void PhysicsWorld::FixedStep(float dt) {
    // Raised first, because the placement records and pair memos of this step are compared with
    // step - 1.
    ++impl_->step;
    impl_->Sync(true);
    // One internal step of exactly dt: the world loop already cuts time into fixed steps.
    impl_->world.stepSimulation(dt, 0, dt);
    impl_->WriteBack();
    impl_->GatherTriggers();
    impl_->triggers.Dispatch();
}

void PhysicsWorld::OnComponentRemoved(Component& c) {
    if (auto* col = dynamic_cast<Collider*>(&c)) {
        Remove(*col);
        impl_->triggers.DispatchFor(col);
    } else if (auto* rb = dynamic_cast<Rigidbody*>(&c)) {
        Remove(*rb);
    }
}

void PhysicsWorld::OnActivationChanged(GameObject&) {}

// Gives the object's collider and body entries their new layer without a rebuild. The broadphase
// and the due tables hold copies of the mask, so each is updated as well.
void PhysicsWorld::OnLayerChanged(GameObject& o) {
    const uint32_t mask = Layers::Mask(o.layer());
    for (auto* c : o.GetComponents<Collider>())
        if (c->physicsSlot >= 0) {
            ColliderEntry& e = impl_->colliders[static_cast<size_t>(c->physicsSlot)];
            // Both layers count as changed: a move from layer 0 to layer 3 passes 1 | 8 = 9, so
            // watchers of either one notice.
            impl_->Changed(e.layerMask | mask);
            e.layerMask = mask;
            if (e.standalone && e.inWorld)
                impl_->broadphase.SetMasks(e.standalone->getBroadphaseHandle(), mask, e.touchMask);
            impl_->RefreshColliderDue(c->physicsSlot);
        }
    if (auto* rb = o.GetComponent<Rigidbody>(); rb && rb->physicsSlot >= 0) {
        BodyEntry& b = impl_->bodies[static_cast<size_t>(rb->physicsSlot)];
        impl_->Changed(b.layerMask | mask);
        b.layerMask = mask;
        if (b.body && b.inWorld) impl_->broadphase.SetMasks(b.body->getBroadphaseHandle(), mask, b.touchMask);
        impl_->RefreshBodyDue(rb->physicsSlot);
    }
}

Vec3 PhysicsWorld::gravity() const {
    return impl_->gravity;
}

void PhysicsWorld::SetGravity(Vec3 g) {
    impl_->gravity = g;
    impl_->world.setGravity(ToBt(g));
    for (BodyEntry& b : impl_->bodies)
        if (b.body && !b.kinematic && b.useGravity) {
            // Sleeping bodies are woken, or they would go on resting as under the old gravity.
            b.body->setGravity(ToBt(g));
            b.body->activate(true);
        }
}

void PhysicsWorld::SyncTransforms() {
    impl_->Sync();
}

int PhysicsWorld::triggerPairCount() const {
    return static_cast<int>(impl_->triggers.size());
}

// Counts pairs whose boxes overlap and pass the filter, whether or not the shapes touch.
int PhysicsWorld::broadphasePairCount() const {
    return impl_->broadphase.getOverlappingPairCache()->getNumOverlappingPairs();
}

// Only registers the collider; its shape and Bullet object come with the next sync. Adding it
// twice does nothing.
void PhysicsWorld::Add(Collider& c) {
    if (c.physicsSlot >= 0) return;
    int slot;
    if (!impl_->freeColliders.empty()) {
        slot = impl_->freeColliders.back();
        impl_->freeColliders.pop_back();
    } else {
        slot = static_cast<int>(impl_->colliders.size());
        // Growing the table can move its entries, so a reference must not be held across an Add.
        // Slots stay valid, and the due table must grow along with it.
        impl_->colliders.emplace_back();
        impl_->colliderDue.push_back(0);
    }
    ColliderEntry& e = impl_->colliders[static_cast<size_t>(slot)];
    e = ColliderEntry();
    e.collider = &c;
    e.order = c.handleIndex();
    e.object = &c.gameObject();
    e.layerMask = Layers::Mask(e.object->layer());
    // Has to come after e.collider is set, since an entry without one counts as free and would
    // never be visited.
    impl_->RefreshColliderDue(slot);
    c.physicsSlot = slot;
}

void PhysicsWorld::Remove(Collider& c) {
    if (c.physicsSlot < 0) return;
    ColliderEntry& e = impl_->colliders[static_cast<size_t>(c.physicsSlot)];
    // Before the entry is overwritten, as that destroys the object Bullet still points to.
    impl_->RemoveFromWorld(e);
    // The body was built with this shape, so it must be rebuilt without it. Both this and the
    // unlinking below read e.body, which the reset clears.
    if (e.body >= 0) impl_->MarkBodyDirty(e.body);
    impl_->SetColliderBody(c.physicsSlot, -1);
    e = ColliderEntry();
    // With the collider gone this sets the due value to 0, so syncs pass over the slot until it is
    // used again.
    impl_->RefreshColliderDue(c.physicsSlot);
    impl_->freeColliders.push_back(c.physicsSlot);
    c.physicsSlot = -1;
    impl_->triggers.Forget(&c);
}

// Registers the body; the Bullet body is built at the next sync. A slot given back by Remove is
// used before the table grows.
void PhysicsWorld::Add(Rigidbody& rb) {
    if (rb.physicsSlot >= 0) return;
    int slot;
    if (!impl_->freeBodies.empty()) {
        slot = impl_->freeBodies.back();
        impl_->freeBodies.pop_back();
    } else {
        slot = static_cast<int>(impl_->bodies.size());
        impl_->bodies.emplace_back();
        impl_->bodyDue.push_back(0);
    }
    BodyEntry& b = impl_->bodies[static_cast<size_t>(slot)];
    b = BodyEntry();
    b.rb = &rb;
    b.object = &rb.gameObject();
    b.layerMask = Layers::Mask(b.object->layer());
    impl_->RefreshBodyDue(slot);
    rb.physicsSlot = slot;
    // Solid colliders already on the object now belong to the body.
    for (auto* c : rb.gameObject().GetComponents<Collider>())
        if (c->physicsSlot >= 0) {
            // Sends the collider through BuildCollider again, which now finds this body's slot and
            // joins it.
            impl_->colliders[static_cast<size_t>(c->physicsSlot)].built_ = false;
            impl_->RefreshColliderDue(c->physicsSlot);
        }
}

void PhysicsWorld::Remove(Rigidbody& rb) {
    if (rb.physicsSlot < 0) return;
    BodyEntry& b = impl_->bodies[static_cast<size_t>(rb.physicsSlot)];
    if (b.body) {
        // Kept on the component, so a body added again later carries on with the same motion.
        rb.pendingVelocity = ToVec3(b.body->getLinearVelocity());
        rb.pendingAngularVelocity = ToVec3(b.body->getAngularVelocity());
    }
    impl_->RemoveFromWorld(b);
    for (int i : b.members) {
        ColliderEntry& e = impl_->colliders[static_cast<size_t>(i)];
        // Set directly, because SetColliderBody would erase from the member list this loop is
        // walking. The whole list goes with the entry below.
        e.body = -1;
        // The next sync rebuilds the collider, which then gets a standalone object if it has a
        // usable shape and no other body takes it.
        e.built_ = false;
        impl_->RefreshColliderDue(i);
    }
    b = BodyEntry();
    impl_->RefreshBodyDue(rb.physicsSlot);
    impl_->freeBodies.push_back(rb.physicsSlot);
    rb.physicsSlot = -1;
}

} // namespace engine
