// The contact test behind trigger events: exact for spheres and boxes, GJK for other convex pairs (two
// boxes clearly apart or clearly overlapping are told without it), and Bullet's own collision
// algorithm where a triangle mesh takes part.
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

// Two boxes by their separating axes (the three face normals of each and the nine edge crossings):
// -1 when the whole boxes lie more than kClear apart along some axis, 1 when even their inner cores
// (the boxes without their rounding margins, which GJK works on) overlap by more than kClear along
// every axis, 0 in between, where GJK decides. The answer agrees with GJK's wherever it gives one:
// the rounded box GJK tests lies between the core and the whole box, and kClear is far above GJK's
// accuracy. Why: a walking crowd inside the museum's large volumes is a box pair each per step.
constexpr btScalar kClear = 0.01f;

// Whether one point lies inside both cores shrunk by kClear on every side: then along any axis the
// two cores' spans share that point's, each with kClear to spare, so every test below would find the
// cores overlapping by more than kClear, and the answer is 1 without them. The point tried is the
// centre of `from`, moved to the nearest point of `into`'s shrunk core. Why: the crowd walks through
// the museum's two large volumes, a box pair a visitor each step, and nearly every visitor stands
// well inside (the volumes are a slab at chest height, which each visitor's box crosses).
bool CoresShareAPoint(const btBoxShape* from, const btTransform& tf, const btBoxShape* into,
                      const btTransform& ti) {
    const btVector3 shrink(kClear, kClear, kClear);
    const btVector3 reachInto = into->getHalfExtentsWithoutMargin() - shrink;
    const btVector3 reachFrom = from->getHalfExtentsWithoutMargin() - shrink;
    if (reachInto[reachInto.minAxis()] < 0 || reachFrom[reachFrom.minAxis()] < 0) return false;
    btVector3 local = ti.invXform(tf.getOrigin());
    for (int i = 0; i < 3; ++i)
        local[i] = std::clamp(local[i], -reachInto[i], reachInto[i]);
    const btVector3 back = tf.invXform(ti(local));
    for (int i = 0; i < 3; ++i)
        if (btFabs(back[i]) > reachFrom[i]) return false;
    return true;
}

int BoxesApartOrOverlapping(const btBoxShape* a, const btTransform& ta, const btBoxShape* b,
                            const btTransform& tb) {
    if (CoresShareAPoint(a, ta, b, tb) || CoresShareAPoint(b, tb, a, ta)) return 1;
    const btMatrix3x3& ra = ta.getBasis();
    const btMatrix3x3& rb = tb.getBasis();
    const btVector3 wholeA = a->getHalfExtentsWithMargin(), wholeB = b->getHalfExtentsWithMargin();
    const btVector3 coreA = a->getHalfExtentsWithoutMargin(), coreB = b->getHalfExtentsWithoutMargin();
    const btVector3 d = tb.getOrigin() - ta.getOrigin();
    btVector3 axesA[3], axesB[3];
    for (int i = 0; i < 3; ++i) {
        axesA[i] = ra.getColumn(i);
        axesB[i] = rb.getColumn(i);
    }
    bool coresOverlap = true;
    // Gap along a unit axis: positive apart, negative overlapping.
    auto gap = [&](const btVector3& axis, const btVector3& halfA, const btVector3& halfB) {
        btScalar reach = 0;
        for (int i = 0; i < 3; ++i)
            reach += halfA[i] * btFabs(axesA[i].dot(axis)) + halfB[i] * btFabs(axesB[i].dot(axis));
        return btFabs(d.dot(axis)) - reach;
    };
    auto test = [&](const btVector3& axis) {
        if (gap(axis, wholeA, wholeB) > kClear) return true;
        if (coresOverlap && gap(axis, coreA, coreB) > -kClear) coresOverlap = false;
        return false;
    };
    for (int i = 0; i < 3; ++i)
        if (test(axesA[i]) || test(axesB[i])) return -1;
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k) {
            btVector3 axis = axesA[i].cross(axesB[k]);
            const btScalar length = axis.length();
            // Parallel edges: the face normals already stand for this axis.
            if (length < 1e-4f) continue;
            if (test(axis / length)) return -1;
        }
    return coresOverlap ? 1 : 0;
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
    if (ka == BOX_SHAPE_PROXYTYPE && kb == BOX_SHAPE_PROXYTYPE) {
        const int told = BoxesApartOrOverlapping(static_cast<const btBoxShape*>(a), ta,
                                                 static_cast<const btBoxShape*>(b), tb);
        if (told != 0) return told > 0;
    }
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
