// The contact test behind trigger events: exact for spheres and boxes, GJK for other convex pairs, and
// Bullet's own collision algorithm where a triangle mesh takes part.
#include "engine/physics/PhysicsWorldImpl.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>

namespace engine {

namespace {

bool SphereBox(const btSphereShape* s, const btTransform& ts, const btBoxShape* b, const btTransform& tb) {
    btVector3 local = tb.invXform(ts.getOrigin());
    btVector3 half = b->getHalfExtentsWithMargin();
    btVector3 closest(std::clamp(local.x(), -half.x(), half.x()), std::clamp(local.y(), -half.y(), half.y()),
                      std::clamp(local.z(), -half.z(), half.z()));
    float r = s->getRadius();
    return (local - closest).length2() <= r * r;
}

struct TouchCallback : btCollisionWorld::ContactResultCallback {
    bool touching = false;
    btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (p.getDistance() <= 0) touching = true;
        return 0;
    }
};

bool ThroughAlgorithm(const btCollisionShape* a, const btTransform& ta, const btCollisionShape* b,
                      const btTransform& tb) {
    // contactPairTest needs whole collision objects; these stand-ins live for this one test.
    static btDefaultCollisionConfiguration config;
    static btCollisionDispatcher dispatcher(&config);
    static btSimpleBroadphase broadphase;
    static btCollisionWorld world(&dispatcher, &broadphase, &config);
    btCollisionObject oa, ob;
    oa.setCollisionShape(const_cast<btCollisionShape*>(a));
    oa.setWorldTransform(ta);
    ob.setCollisionShape(const_cast<btCollisionShape*>(b));
    ob.setWorldTransform(tb);
    TouchCallback cb;
    world.contactPairTest(&oa, &ob, cb);
    return cb.touching;
}

} // namespace

bool ShapesTouch(const btCollisionShape* a, const btTransform& ta, const btCollisionShape* b,
                 const btTransform& tb) {
    int ka = a->getShapeType(), kb = b->getShapeType();
    if (ka == SPHERE_SHAPE_PROXYTYPE && kb == SPHERE_SHAPE_PROXYTYPE) {
        float r = static_cast<const btSphereShape*>(a)->getRadius() +
                  static_cast<const btSphereShape*>(b)->getRadius();
        return (ta.getOrigin() - tb.getOrigin()).length2() <= r * r;
    }
    if (ka == SPHERE_SHAPE_PROXYTYPE && kb == BOX_SHAPE_PROXYTYPE)
        return SphereBox(static_cast<const btSphereShape*>(a), ta, static_cast<const btBoxShape*>(b), tb);
    if (ka == BOX_SHAPE_PROXYTYPE && kb == SPHERE_SHAPE_PROXYTYPE)
        return SphereBox(static_cast<const btSphereShape*>(b), tb, static_cast<const btBoxShape*>(a), ta);
    if (a->isConvex() && b->isConvex()) {
        auto* ca = static_cast<const btConvexShape*>(a);
        auto* cb = static_cast<const btConvexShape*>(b);
        btGjkEpaSolver2::sResults r;
        // GJK works on the shapes' inner cores; the rounding margins are added back here. It reports
        // false when the cores already overlap.
        if (!btGjkEpaSolver2::Distance(ca, ta, cb, tb, tb.getOrigin() - ta.getOrigin(), r))
            return r.status == btGjkEpaSolver2::sResults::Penetrating ||
                   r.status == btGjkEpaSolver2::sResults::GJK_Failed;
        return r.distance <= ca->getMargin() + cb->getMargin();
    }
    if (a->isConcave() && b->isConcave()) return false; // two triangle meshes never meet here
    return ThroughAlgorithm(a, ta, b, tb);
}

} // namespace engine
