#pragma once
// Inside of PhysicsWorld, shared by its source files only.
#include "engine/physics/Collider.h"
#include "engine/physics/CrowdBroadphase.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/TriggerTracker.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace engine {

class GameObject;

// Broadphase groups: static solids and kinematic things only meet moving bodies and triggers, so
// pairs of two walls never reach the narrow phase.
namespace physics_groups {
constexpr int Dynamic = 1;
constexpr int Static = 2;
constexpr int Kinematic = 4;
constexpr int Character = 16;
constexpr int Trigger = 32;
} // namespace physics_groups

// A built shape with whatever it points into (triangle arrays, compound children).
struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> triangles;
    std::vector<btVector3> vertices;
    std::vector<int> indices;
    btTransform offset = btTransform::getIdentity(); // centre of the shape in the object's frame
    bool empty() const { return !shape; }
};

// What the trigger tests last saw of a collision object, to tell a pair of two objects that have not
// moved since their last test (whose answer cannot have changed) from one that must be tested again.
struct SeenPlacement {
    btTransform transform = btTransform::getIdentity();
    uint64_t step = 0;     // the step it was last seen at
    uint64_t changed = 0;  // the last step it was seen to have moved or changed shape at
    bool reshaped = false; // its shape changed in place since it was last seen
};

struct ColliderEntry {
    // What the trigger tests read of an entry comes first, in one cache line with the collider.
    Collider* collider = nullptr;
    GameObject* object = nullptr;
    uint32_t layerMask = ~0u; // the object's layer, kept here so a query's sync can skip it unread
    uint32_t touchMask = ~0u; // the layers it can meet (Collider::touchLayers)
    uint32_t order = 0;       // the collider's handle index: trigger pairs are ordered by it
    // The collider was found destroyed by a sync. Every step syncs every collider first and nothing
    // runs between that and the trigger tests, so there this says what the collider itself would,
    // without a read of it.
    bool gone = false;
    BuiltShape built;
    std::unique_ptr<btCollisionObject> standalone; // null when part of a body or not built
    ColliderShape desc;
    Vec3 scale{1, 1, 1};
    Vec3 lastPosition{0, 0, 0};
    Quat lastRotation{1, 0, 0, 0};
    // The collider's transform's world stamp when a sync last found the entry up to date: the same
    // stamp again means the same place and scale, so only the collider's own settings are compared.
    // 0: none (a rebuild starts over).
    uint64_t syncedStamp = 0;
    int body = -1; // body slot when the shape is a child of a rigid body
    int group = 0;
    bool trigger = false;
    bool character = false;
    bool built_ = false;
    bool inWorld = false;
    SeenPlacement seen; // as a standalone object
};

struct BodyEntry {
    Rigidbody* rb = nullptr;
    GameObject* object = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<int> children; // collider slots, in compound child order
    // Slots of the colliders that name this body (built or not), rising: a rebuild reads these
    // instead of every collider of the world, and rising order keeps the compound's child order.
    std::vector<int> members;
    uint32_t layerMask = ~0u; // the object's layer (its colliders are on the same object)
    uint32_t touchMask = ~0u; // the layers any of its colliders can meet, as of its last build
    Vec3 lastPosition{0, 0, 0};
    Quat lastRotation{1, 0, 0, 0};
    float mass = -1, drag = -1, angularDrag = -1;
    bool useGravity = true, kinematic = false, freezeRotation = false;
    bool dirty = true; // compound or mass needs rebuilding
    bool inWorld = false;
    btVector3 pendingForce{0, 0, 0}, pendingTorque{0, 0, 0};
    btVector3 pendingImpulse{0, 0, 0}, pendingAngularImpulse{0, 0, 0};
    // What the trigger tests read of the body's shape, copied at its build (its compound changes only
    // with a rebuild): how many shapes it holds, and for a body of one collider that collider's slot,
    // shape and place in the body. A pair of a volume and one of ten thousand visitors otherwise read
    // the compound, its list of children and the body's list of entries, each far from the others.
    int shapeCount = 0;
    int soleSlot = -1;           // -1: not one collider
    bool soleInCompound = false; // the body's shape is a compound around it (else the shape itself)
    const btCollisionShape* soleShape = nullptr;
    btTransform soleOffset = btTransform::getIdentity();
    SeenPlacement seen;
};

// Trigger pairs never reach Bullet's narrow phase: we test them ourselves after the step, for a yes or
// no, which is far cheaper than the contact points Bullet would compute and then throw away.
struct SolidOnlyDispatcher : btCollisionDispatcher {
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        if ((a->getCollisionFlags() | b->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE)
            return false;
        return btCollisionDispatcher::needsCollision(a, b);
    }
};

// Bullet's group test, then the colliders' layers: a pair forms only if each side's touch mask takes in
// the other's layer. Asked once for each pair of boxes the broadphase finds newly overlapping, never per
// step.
struct LayerFilter : btOverlapFilterCallback {
    const PhysicsWorld::Impl* impl = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

// Whether two shapes at these places touch or overlap (not merely their bounding boxes).
bool ShapesTouch(const btCollisionShape* a, const btTransform& ta, const btCollisionShape* b,
                 const btTransform& tb);

// What a sync must visit, by slot (see PhysicsWorld::Impl), with the union of the layers of every
// block of kBlock entries beside it. A query's sync skips a block that holds none of its layers with one
// read: with ten thousand visitors (and their litter) on layers of their own, each ground ray of a
// falling item otherwise read the whole table, and the rays grow with the crowd as the table does. The
// entries left are visited in slot order, as a walk of the whole table visits them.
class DueTable {
public:
    static constexpr size_t kBlock = 64;
    size_t size() const { return due_.size(); }
    uint32_t operator[](size_t slot) const { return due_[slot]; }
    uint32_t block(size_t index) const { return blocks_[index]; }
    size_t blockCount() const { return blocks_.size(); }
    void push_back(uint32_t value) {
        due_.push_back(0);
        if (due_.size() > blocks_.size() * kBlock) blocks_.push_back(0);
        Set(due_.size() - 1, value);
    }
    void Set(size_t slot, uint32_t value) {
        const uint32_t old = due_[slot];
        if (old == value) return;
        due_[slot] = value;
        uint32_t& block = blocks_[slot / kBlock];
        if ((old & ~value) == 0) {
            block |= value;
            return;
        }
        // Bits may have left the block: the union is taken again.
        block = 0;
        const size_t first = slot / kBlock * kBlock, end = std::min(due_.size(), first + kBlock);
        for (size_t i = first; i < end; ++i)
            block |= due_[i];
    }

private:
    std::vector<uint32_t> due_;
    std::vector<uint32_t> blocks_;
};

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    SolidOnlyDispatcher dispatcher{&config};
    // Sweep and prune for the world's solids, triggers and moving bodies: what moves moves a little each
    // step and costs only the few box ends it passes; rays and sweeps find its boxes through its ray
    // accelerator, a second tree kept up to date on every move, which the crowd does not pay for:
    // crowds of kinematic bodies and characters, which never pair with each other, stand in a grid
    // beside it. Limit: 65,535 objects besides the crowd.
    CrowdBroadphase broadphase{physics_groups::Kinematic | physics_groups::Character, 0};
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<ColliderEntry> colliders;
    std::vector<int> freeColliders;
    std::vector<BodyEntry> bodies;
    std::vector<int> freeBodies;
    // What a sync must visit, by slot, side by side with the tables: 0 for an empty slot, every bit
    // for an entry that must be (re)built whatever the layers, else its object's layer. A query
    // syncs only its layers, and with tens of thousands of entries a walk over the tables themselves
    // (a few hundred bytes an entry) cost more than the ray: it reads four bytes an entry instead.
    DueTable colliderDue;
    DueTable bodyDue;
    TriggerTracker triggers;
    LayerFilter layerFilter;
    uint64_t step = 1; // fixed steps so far, counted from 1
    // Changes of the world seen on each layer (something on it built, moved, removed, or brought onto
    // or off it), counted since the start: a query on layers whose counts stand, asked from the same
    // place, gets the same answer.
    uint64_t layerChanges[32] = {};
    void Changed(uint32_t layers) {
        for (uint32_t bits = layers; bits; bits &= bits - 1)
            ++layerChanges[__builtin_ctz(bits)];
    }
    Vec3 gravity{0, -9.81f, 0};

    Impl();
    ~Impl();

    // stepping: the step follows at once and refreshes the boxes of every awake body itself.
    // layers: a query only needs what it can hit brought up to date; the rest waits for the step
    // (or the next query that can hit it), which keeps crowds on layers a query ignores out of its
    // cost.
    void Sync(bool stepping = false, uint32_t layers = ~0u);
    void SyncCollider(int slot);
    void SyncBody(int slot, bool stepping);
    void BuildCollider(ColliderEntry& e);
    // Only the object's scale changed: the shape takes its new size in place, keeping its proxy and
    // pairs. False when that cannot be done (the caller rebuilds).
    bool RescaleCollider(ColliderEntry& e, Vec3 scale);
    // The layer and touch masks of a proxy's owner (a body meets the layers any of its colliders meets).
    void MasksOf(const btBroadphaseProxy* p, uint32_t& layer, uint32_t& touch) const;
    void RemoveFromWorld(ColliderEntry& e);
    void RemoveFromWorld(BodyEntry& b);
    void RebuildBody(int slot);
    void WriteBack();
    void GatherTriggers();
    // Asks for the memory the trigger tests of the pairs after pair i will read.
    void PrefetchPairs(const btBroadphasePairArray& pairs, int i) const;
    Collider* ColliderOf(const btCollisionObject* o, int childIndex) const;
    const ColliderEntry* EntryOf(const btCollisionObject* o, int childIndex) const;
    void TestTriggerPair(btBroadphasePair& pair, const btCollisionObject* a, const btCollisionObject* b);
    // Whether the object is where and as it was at the previous step's trigger tests.
    bool UnmovedSinceLastStep(const btCollisionObject* o);
    // The shapes an object holds: a compound's children, else one.
    int ShapeCount(const btCollisionObject* o) const;
    void MarkBodyOf(GameObject& o);
    void MarkBodyDirty(int slot);
    // After any change of the entry's collider or body, build state, dirtiness or layer.
    void RefreshColliderDue(int slot);
    void RefreshBodyDue(int slot);
    // Moves collider `slot` to body `body` (-1: none), keeping both bodies' member lists.
    void SetColliderBody(int slot, int body);

    uint32_t MoveCharacter(CharacterController& cc, Vec3 displacement, bool& grounded);
};

BuiltShape BuildShape(const ColliderShape& desc, Vec3 scale, bool dynamic);
Vec3 ToVec3(const btVector3& v);
btVector3 ToBt(Vec3 v);
btQuaternion ToBt(Quat q);
Quat ToQuat(const btQuaternion& q);

} // namespace engine
