#include "engine/physics/Physics.h"
#include "engine/Layers.h"
#include "engine/Mesh.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

using namespace engine;

namespace {

constexpr float kStep = 0.02f;

// Counts trigger callbacks reaching its object.
class TriggerCounter : public Component {
    ENGINE_COMPONENT(TriggerCounter)
public:
    int enters = 0;
    int exits = 0;
    void OnTriggerEnter(Collider&) override { ++enters; }
    void OnTriggerExit(Collider&) override { ++exits; }
};

GameObject* Floor(World& world, float y = 0) {
    GameObject* floor = world.CreateObject("Floor");
    floor->transform().SetPosition({0, y - 0.5f, 0});
    floor->AddComponent<BoxCollider>()->size = {40, 1, 40};
    return floor;
}

struct DropCase {
    std::string name;
    std::function<float(GameObject*)> shape; // adds the collider, returns the resting height of the centre
    float height;
    Vec3 initialVelocity;
};

TEST(PhysicsTest, DroppedBodiesComeToRestOnTheFloor) {
    auto mesh = Mesh::Box();
    std::vector<DropCase> cases = {
        {"box",
         [](GameObject* o) {
             o->AddComponent<BoxCollider>()->size = {1, 0.5f, 1};
             return 0.25f;
         },
         3,
         {}},
        {"sphere",
         [](GameObject* o) {
             o->AddComponent<SphereCollider>()->radius = 0.3f;
             return 0.3f;
         },
         5,
         {}},
        {"capsule",
         [](GameObject* o) {
             o->AddComponent<CapsuleCollider>()->direction = 0;
             return 0.5f;
         },
         2,
         {}},
        {"convex mesh",
         [&](GameObject* o) {
             o->AddComponent<MeshCollider>()->mesh = mesh;
             return 0.5f;
         },
         4,
         {}},
        {"small and fast",
         [](GameObject* o) {
             o->AddComponent<SphereCollider>()->radius = 0.05f;
             return 0.05f;
         },
         2,
         {0, -80, 0}},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        Floor(world);
        GameObject* o = world.CreateObject("Body");
        o->transform().SetPosition({0, c.height, 0});
        float rest = c.shape(o);
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetVelocity(c.initialVelocity);
        for (int i = 0; i < 400; ++i) {
            world.Frame(kStep);
            ASSERT_GT(o->transform().position().y, -0.02f) << "fell through at step " << i;
        }
        EXPECT_NEAR(o->transform().position().y, rest, 0.05f);
        EXPECT_LT(glm::length(rb->velocity()), 0.05f);
    }
}

TEST(PhysicsTest, ForceAndTorqueActForOneStepAndKinematicBodiesStayPut) {
    World world;
    Physics::SetGravity({0, 0, 0});
    GameObject* o = world.CreateObject("Body");
    o->AddComponent<SphereCollider>();
    auto* rb = o->AddComponent<Rigidbody>();
    rb->mass = 2;
    world.Frame(kStep);
    rb->AddForce({100, 0, 0});
    rb->AddTorque({0, 5, 0});
    world.Frame(kStep);
    // 100 N on 2 kg for one 0.02 s step.
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-3f);
    EXPECT_GT(rb->angularVelocity().y, 0);
    float x = o->transform().position().x;
    world.Frame(kStep);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-3f); // the force is gone, the speed stays
    EXPECT_GT(o->transform().position().x, x);

    rb->isKinematic = true;
    rb->SetVelocity({});
    Vec3 held = o->transform().position();
    for (int i = 0; i < 10; ++i)
        world.Frame(kStep);
    EXPECT_EQ(o->transform().position(), held);
}

// The handle index of every collider its object hears entering.
class EnterOrder : public Component {
    ENGINE_COMPONENT(EnterOrder)
public:
    std::vector<uint64_t> orders;
    void OnTriggerEnter(Collider& other) override { orders.push_back(other.handleIndex()); }
};

struct Volume {
    GameObject* object;
    TriggerCounter* counter;
};

Volume MakeVolume(World& world, Vec3 at) {
    GameObject* v = world.CreateObject("Volume");
    v->transform().SetPosition(at);
    auto* box = v->AddComponent<BoxCollider>();
    box->size = {2, 2, 2};
    box->isTrigger = true;
    return {v, v->AddComponent<TriggerCounter>()};
}

// A walker crosses a volume along x; the step function may interrupt it while inside.
struct WalkCase {
    std::string name;
    std::string walker; // "static", "kinematic", "character", "dynamic"
    std::function<void(World&, GameObject*)> insideAction;
    int walkerExits; // leaves reported to the walker itself
};

GameObject* MakeWalker(World& world, const std::string& kind) {
    GameObject* w = world.CreateObject("Walker");
    w->transform().SetPosition({-4, 0, 0});
    if (kind == "character") {
        w->AddComponent<CharacterController>()->height = 1;
    } else {
        w->AddComponent<SphereCollider>()->radius = 0.3f;
        if (kind == "kinematic") w->AddComponent<Rigidbody>()->isKinematic = true;
        if (kind == "dynamic") w->AddComponent<Rigidbody>()->useGravity = false;
    }
    return w;
}

TEST(PhysicsTest, TriggerEnterAndLeaveBalance) {
    std::vector<WalkCase> cases = {
        {"static collider walks through", "static", nullptr, 1},
        {"kinematic body walks through", "kinematic", nullptr, 1},
        {"character walks through", "character", nullptr, 1},
        {"dynamic body walks through", "dynamic", nullptr, 1},
        {"deactivated inside", "static", [](World&, GameObject* w) { w->SetActive(false); }, 1},
        {"collider switched off inside", "kinematic",
         [](World&, GameObject* w) { w->GetComponent<Collider>()->SetEnabled(false); }, 1},
        {"destroyed inside", "static", [](World& world, GameObject* w) { world.Destroy(w); }, 0},
        {"destroyed character inside", "character", [](World& world, GameObject* w) { world.Destroy(w); }, 0},
        {"destroyed kinematic body inside", "kinematic",
         [](World& world, GameObject* w) { world.Destroy(w); }, 0},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        Volume v = MakeVolume(world, {0, 0, 0});
        GameObject* w = MakeWalker(world, c.walker);
        auto* mine = w->AddComponent<TriggerCounter>();
        Handle<GameObject> alive(w);
        bool acted = false;
        for (int i = 0; i < 80; ++i) {
            if (alive && alive->activeSelf()) {
                Vec3 p = w->transform().position();
                Vec3 step{0.1f, 0, 0};
                if (auto* cc = w->GetComponent<CharacterController>(); cc && cc->enabled())
                    cc->Move(step);
                else
                    w->transform().SetPosition(p + step);
            }
            world.Frame(kStep);
            ASSERT_LE(v.counter->enters, 1);
            ASSERT_LE(v.counter->exits, v.counter->enters);
            if (c.insideAction && !acted && alive && std::fabs(w->transform().position().x) < 0.2f) {
                ASSERT_EQ(v.counter->enters, 1);
                c.insideAction(world, w);
                acted = true;
            }
        }
        if (c.insideAction) {
            EXPECT_TRUE(acted);
        }
        EXPECT_EQ(v.counter->enters, 1);
        EXPECT_EQ(v.counter->exits, 1);
        if (alive) {
            EXPECT_EQ(mine->enters, 1);
            EXPECT_EQ(mine->exits, c.walkerExits);
        }
        EXPECT_EQ(world.System<PhysicsWorld>().triggerPairCount(), 0);
    }
}

// Enters are handed out in the order of the colliders' handles, whatever their addresses: volumes made
// after others were freed take the freed memory and handles, in different orders.
TEST(PhysicsTest, TriggerEventsComeInHandleOrderNotAddressOrder) {
    World world;
    std::vector<GameObject*> volumes;
    for (int i = 0; i < 24; ++i)
        volumes.push_back(MakeVolume(world, {0, 0, 0}).object);
    for (size_t i = 0; i < volumes.size(); i += 2)
        world.Destroy(volumes[i]);
    world.Frame(kStep);
    for (int i = 0; i < 12; ++i)
        MakeVolume(world, {0, 0, 0});
    GameObject* w = MakeWalker(world, "static");
    auto* heard = w->AddComponent<EnterOrder>();
    w->transform().SetPosition({0, 0, 0});
    world.Frame(kStep);
    ASSERT_EQ(heard->orders.size(), 24u);
    EXPECT_TRUE(std::is_sorted(heard->orders.begin(), heard->orders.end()));
}

// Destroys the collider that enters it, not its object: a body it belonged to stays.
class ColliderBreaker : public Component {
    ENGINE_COMPONENT(ColliderBreaker)
public:
    void OnTriggerEnter(Collider& other) override { world().Destroy(&other); }
};

// The collider goes while the frame's later steps still see its shape in its body's.
TEST(PhysicsTest, ColliderDestroyedBetweenTheStepsOfAFrameLeavesOnceAndDoesNotComeBack) {
    World world;
    Volume v = MakeVolume(world, {0, 0, 0});
    v.object->AddComponent<ColliderBreaker>();
    GameObject* w = MakeWalker(world, "kinematic");
    w->transform().SetPosition({0, 0, 0});
    world.Frame(4 * Time::fixedDeltaTime());
    EXPECT_EQ(v.counter->enters, 1);
    EXPECT_EQ(v.counter->exits, 1);
    world.Frame(kStep);
    EXPECT_EQ(v.counter->enters, 1);
}

// A crowd of kinematic bodies packed far tighter than the grid's cells walks through two volumes and
// pushing a ball through them; half of it is destroyed inside the second volume. Every volume hears each
// member come and go once, the ball is pushed, rays find the nearest member, and nothing is left
// paired at the end.
TEST(PhysicsTest, DenseKinematicCrowdMeetsVolumesBodiesAndRays) {
    World world;
    Floor(world);
    auto volume = [&](float x) {
        Volume v = MakeVolume(world, {x, 1.05f, 0}); // clear of the floor
        v.object->GetComponent<BoxCollider>()->size = {2, 2, 12};
        return v;
    };
    Volume first = volume(2), second = volume(8);
    GameObject* ball = world.CreateObject("Ball");
    ball->AddComponent<SphereCollider>()->radius = 0.3f;
    ball->AddComponent<Rigidbody>();
    ball->transform().SetPosition({4.5f, 0.3f, 0.1f});
    std::vector<Handle<GameObject>> crowd;
    for (int i = 0; i < 20; ++i)
        for (int k = 0; k < 16; ++k) {
            GameObject* m = world.CreateObject("Member");
            m->transform().SetPosition(
                {-4.0f + 0.2f * static_cast<float>(i), 0.5f, -3.0f + 0.4f * static_cast<float>(k)});
            m->AddComponent<BoxCollider>()->size = {0.3f, 1, 0.3f};
            m->AddComponent<Rigidbody>()->isKinematic = true;
            m->AddComponent<TriggerCounter>();
            crowd.emplace_back(m);
        }
    const int members = static_cast<int>(crowd.size());
    bool halved = false, rayChecked = false;
    for (int step = 0; step < 240; ++step) {
        for (auto& m : crowd)
            if (m) m->transform().Translate({0.06f, 0, 0});
        world.Frame(kStep);
        if (!rayChecked && step == 60) {
            // Along z at the height of the crowd, from outside it: the first member in the column at x.
            const float x = crowd[100]->transform().position().x;
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast({x, 0.5f, -20}, {0, 0, 1}, hit, 100, Physics::AllLayers));
            EXPECT_EQ(hit.gameObject, crowd[96].get());
            EXPECT_NEAR(hit.point.z, -3.15f, 1e-3f);
            rayChecked = true;
        }
        if (!halved && crowd[0]->transform().position().x > 8) {
            for (size_t i = 0; i < crowd.size(); i += 2)
                world.Destroy(crowd[i].get());
            halved = true;
        }
    }
    ASSERT_TRUE(halved);
    EXPECT_GT(ball->transform().position().x, 5.5f);
    EXPECT_EQ(first.counter->enters, members);
    EXPECT_EQ(first.counter->exits, members);
    EXPECT_EQ(second.counter->enters, members + 1); // and the ball, which lay between them
    EXPECT_EQ(second.counter->exits, members + 1);
    for (auto& m : crowd)
        if (m) {
            EXPECT_EQ(m->GetComponent<TriggerCounter>()->enters, 2);
            EXPECT_EQ(m->GetComponent<TriggerCounter>()->exits, 2);
        }
    EXPECT_EQ(world.System<PhysicsWorld>().triggerPairCount(), 0);
}

// A stack of pickups only the player collects: on a layer of their own, meeting only the player's
// layer. They overlap each other and the floor, yet no pair of boxes is ever formed; what walks through
// on the player's layer is seen entering and leaving, whatever kind of collider it is, and stays inside
// while it stops there.
TEST(PhysicsTest, TriggerMeetsOnlyTheLayersItListsAndFormsNoOtherPairs) {
    struct Case {
        std::string name;
        std::string walker; // as MakeWalker, or "trigger": a trigger volume of its own
        int layer;
        int enters; // to each pickup of the row it crosses
    };
    const int pickupLayer = Layers::Define("TestPickup");
    const int otherLayer = Layers::Define("TestCrowd");
    std::vector<Case> cases = {
        {"character on the listed layer", "character", Layers::Default, 1},
        {"trigger volume on the listed layer", "trigger", Layers::Default, 1},
        {"kinematic body on the listed layer", "kinematic", Layers::Default, 1},
        {"kinematic body on another layer", "kinematic", otherLayer, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        Floor(world)->SetLayer(Layers::NavMeshSurface);
        std::vector<TriggerCounter*> row;
        for (int i = -1; i <= 1; ++i)
            for (int k = -1; k <= 1; ++k) {
                GameObject* p = world.CreateObject("Pickup");
                p->SetLayer(pickupLayer);
                p->transform().SetPosition(
                    {0.9f * static_cast<float>(i), 0.5f, 0.9f * static_cast<float>(k)});
                auto* box = p->AddComponent<BoxCollider>();
                box->isTrigger = true;
                box->touchLayers = {"Default"};
                auto* counter = p->AddComponent<TriggerCounter>();
                if (k == 0) row.push_back(counter);
            }
        GameObject* w = MakeWalker(world, c.walker == "trigger" ? "static" : c.walker);
        if (c.walker == "trigger") w->GetComponent<Collider>()->isTrigger = true;
        w->SetLayer(c.layer);
        w->transform().SetPosition({-4, 0.8f, 0});
        world.Frame(kStep);
        EXPECT_EQ(world.System<PhysicsWorld>().broadphasePairCount(), 0);
        for (int i = 0; i < 110; ++i) {
            // A pause in the middle of the stack: standing, it stays inside without a test each step.
            const Vec3 step = i >= 40 && i < 70 ? Vec3(0) : Vec3(0.1f, 0, 0);
            if (auto* cc = w->GetComponent<CharacterController>())
                cc->Move(step);
            else
                w->transform().SetPosition(w->transform().position() + step);
            world.Frame(kStep);
        }
        for (TriggerCounter* p : row) {
            EXPECT_EQ(p->enters, c.enters);
            EXPECT_EQ(p->exits, c.enters);
        }
    }
}

// Whether a crowd member and a trigger in its way pair is told by their layers as they are when they
// meet: a layer changed on either side while they were apart counts.
TEST(PhysicsTest, CrowdMembersPairByTheLayersTheyHaveWhenTheyMeet) {
    const int listed = Layers::Default;
    const int pickupA = Layers::Define("TestPickup"), pickupB = Layers::Define("TestPickupB");
    const int other = Layers::Define("TestCrowd");
    struct Case {
        std::string name;
        int memberBefore, memberAfter;
        std::vector<std::string> memberTouches; // empty: every layer
        int pickupBefore, pickupAfter;
        int enters;
    };
    const std::vector<Case> cases = {
        {"member moved onto the layer the pickup lists", other, listed, {}, pickupA, pickupA, 1},
        {"member moved off the layer the pickup lists", listed, other, {}, pickupA, pickupA, 0},
        {"pickup moved onto a layer the member lists", listed, listed, {"TestPickupB"}, pickupA, pickupB, 1},
        {"pickup moved off the layer the member lists", listed, listed, {"TestPickupB"}, pickupB, pickupA, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        GameObject* pickup = world.CreateObject("Pickup");
        pickup->SetLayer(c.pickupBefore);
        pickup->transform().SetPosition({0, 0.5f, 0});
        auto* box = pickup->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->touchLayers = {"Default"};
        auto* counter = pickup->AddComponent<TriggerCounter>();
        GameObject* w = MakeWalker(world, "kinematic");
        w->SetLayer(c.memberBefore);
        if (!c.memberTouches.empty()) w->GetComponent<Collider>()->touchLayers = c.memberTouches;
        w->transform().SetPosition({-4, 0.5f, 0});
        for (int i = 0; i < 80; ++i) {
            if (i == 15) { // 2.5 m apart
                w->SetLayer(c.memberAfter);
                pickup->SetLayer(c.pickupAfter);
            }
            w->transform().SetPosition(w->transform().position() + Vec3(0.1f, 0, 0));
            world.Frame(kStep);
        }
        EXPECT_EQ(counter->enters, c.enters);
        EXPECT_EQ(counter->exits, c.enters);
    }
}

// A ray on layers no member of the crowd's grid is on skips the grid; the layers it goes by must follow
// every way a crowd proxy comes to be on a layer: made there, moved to it, and a character too.
TEST(PhysicsTest, RaysFindCrowdMembersOnTheirLayersAsTheLayersChange) {
    World world;
    const int crowdLayer = Layers::Define("TestCrowd");
    auto member = [&](float z, int layer, bool character) {
        GameObject* o = world.CreateObject("Member");
        o->SetLayer(layer);
        o->transform().SetPosition({0, 0, z});
        if (character) {
            o->AddComponent<CharacterController>()->height = 1;
        } else {
            o->AddComponent<BoxCollider>();
            o->AddComponent<Rigidbody>()->isKinematic = true;
        }
        return o;
    };
    for (int i = 0; i < 40; ++i)
        member(-3 - 0.5f * static_cast<float>(i), crowdLayer, i % 2 == 0);
    GameObject* body = member(4, crowdLayer, false);
    GameObject* character = member(8, crowdLayer, true);
    world.Frame(kStep);
    const uint32_t artist = Layers::Mask(Layers::ArtistTable);
    RaycastHit hit;
    auto first = [&]() -> GameObject* {
        return Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, artist) ? hit.gameObject : nullptr;
    };
    EXPECT_EQ(first(), nullptr) << "no member on the ray's layer";
    character->SetLayer(Layers::ArtistTable);
    EXPECT_EQ(first(), character) << "a character moved to the layer";
    body->SetLayer(Layers::ArtistTable);
    EXPECT_EQ(first(), body) << "a kinematic body moved to the layer, nearer";
    body->GetComponent<Rigidbody>()->isKinematic = false; // rebuilt: leaves the grid and comes back
    body->GetComponent<Rigidbody>()->useGravity = false;
    world.Frame(kStep);
    body->GetComponent<Rigidbody>()->isKinematic = true;
    world.Frame(kStep);
    EXPECT_EQ(first(), body) << "rebuilt on the layer";
    body->SetLayer(crowdLayer);
    character->SetLayer(crowdLayer);
    EXPECT_EQ(first(), nullptr) << "both moved off the layer";
    GameObject* made = member(6, Layers::ArtistTable, false);
    EXPECT_EQ(first(), made) << "made on the layer";
}

// A body meets the layers its colliders list: litter that lists the floor's and the player's layers but
// not the crowd's falls through a packed crowd's kinematic bodies to the floor, without a pair with any
// of them, and still enters a volume on a listed layer.
TEST(PhysicsTest, BodyMeetsOnlyTheLayersItsCollidersList) {
    struct Case {
        std::string name;
        int layer;    // of the kinematic block under the falling body and of the volume around it
        bool onBlock; // comes to rest on the block rather than on the floor
        int enters;   // into the volume
    };
    const int crowdLayer = Layers::Define("TestCrowd");
    const std::vector<Case> cases = {
        {"on a listed layer", Layers::Default, true, 1},
        {"on another layer", crowdLayer, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        Floor(world)->SetLayer(Layers::NavMeshSurface);
        GameObject* block = world.CreateObject("Block");
        block->SetLayer(c.layer);
        block->transform().SetPosition({0, 0.5f, 0});
        block->AddComponent<BoxCollider>()->size = {2, 1, 2};
        block->AddComponent<Rigidbody>()->isKinematic = true;
        GameObject* volume = world.CreateObject("Volume");
        volume->SetLayer(c.layer);
        volume->transform().SetPosition({0, 1.5f, 0});
        auto* box = volume->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = {3, 0.5f, 3};
        auto* counter = volume->AddComponent<TriggerCounter>();
        GameObject* item = world.CreateObject("Item");
        item->transform().SetPosition({0, 3, 0});
        auto* shape = item->AddComponent<BoxCollider>();
        shape->size = {0.2f, 0.2f, 0.2f};
        shape->touchLayers = {"Default", "NavMeshSurface"};
        item->AddComponent<Rigidbody>();
        for (int i = 0; i < 150; ++i)
            world.Frame(kStep);
        EXPECT_NEAR(item->transform().position().y, c.onBlock ? 1.1f : 0.1f, 0.05f);
        EXPECT_EQ(counter->enters, c.enters);
    }
}

// A trigger whose object's scale changes (a pickup growing in, shrinking away) is as big as the new
// scale says, for rays and for what it touches, through a vanishing scale and back.
TEST(PhysicsTest, ScaledTriggerTakesItsNewSize) {
    struct Shape {
        std::string name;
        std::function<void(GameObject*)> add; // a half-size of 0.5 along x at scale 1
    };
    std::vector<Shape> shapes = {
        {"box", [](GameObject* o) { o->AddComponent<BoxCollider>()->isTrigger = true; }},
        {"sphere", [](GameObject* o) { o->AddComponent<SphereCollider>()->isTrigger = true; }},
        {"capsule along x",
         [](GameObject* o) {
             auto* c = o->AddComponent<CapsuleCollider>();
             c->direction = 0;
             c->radius = 0.25f;
             c->height = 1;
             c->isTrigger = true;
         }},
    };
    struct Scale {
        float scale;
        bool probeInside; // a small ball at x = 0.9
    };
    const std::vector<Scale> scales = {{0, false},   {0.2f, false}, {1, false},
                                       {2.5f, true}, {0.6f, false}, {3, true}};
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        World world;
        GameObject* v = world.CreateObject("Volume");
        shape.add(v);
        auto* counter = v->AddComponent<TriggerCounter>();
        GameObject* probe = world.CreateObject("Probe");
        probe->transform().SetPosition({0.9f, 0, 0});
        probe->SetLayer(Layers::Define("TestProbe")); // out of the rays' way
        probe->AddComponent<SphereCollider>()->radius = 0.05f;
        for (const Scale& s : scales) {
            SCOPED_TRACE(s.scale);
            v->transform().SetLocalScale(Vec3(s.scale));
            world.Frame(kStep);
            RaycastHit hit;
            bool hitIt = Physics::Raycast({5, 0, 0}, {-1, 0, 0}, hit, 10, Layers::Mask(Layers::Default),
                                          QueryTriggerInteraction::Collide) &&
                         hit.collider && &hit.collider->gameObject() == v;
            if (s.scale == 0) {
                EXPECT_FALSE(hitIt);
            } else {
                ASSERT_TRUE(hitIt);
                EXPECT_NEAR(hit.point.x, 0.5f * s.scale, 0.01f);
            }
            EXPECT_EQ(counter->enters - counter->exits, s.probeInside ? 1 : 0);
        }
        EXPECT_EQ(counter->enters, 2);
    }
}

// Two boxes are told apart or overlapping without GJK when that is clear; the answer must be GJK's
// in every case, near the touching distance above all. Boxes standing upright and turned about the
// vertical only (the crowd and the volumes) have parallel edges, which the quick test must survive.
namespace {
bool GjkTouch(const btConvexShape* a, const btTransform& ta, const btConvexShape* b, const btTransform& tb) {
    btGjkEpaSolver2::sResults r;
    if (!btGjkEpaSolver2::Distance(a, ta, b, tb, tb.getOrigin() - ta.getOrigin(), r))
        return r.status == btGjkEpaSolver2::sResults::Penetrating ||
               r.status == btGjkEpaSolver2::sResults::GJK_Failed;
    return r.distance <= a->getMargin() + b->getMargin();
}
} // namespace

TEST(PhysicsTest, BoxPairsGetTheContactTestsAnswer) {
    auto gjk = GjkTouch;
    auto turn = [](bool upright) {
        if (upright) return math::AngleAxis(Random::Range(0.0f, 360.0f), {0, 1, 0});
        Vec3 axis{Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f)};
        if (glm::length(axis) < 1e-3f) axis = {0, 1, 0};
        return math::AngleAxis(Random::Range(0.0f, 360.0f), glm::normalize(axis));
    };
    Random::Seed(11);
    int touching = 0;
    for (int i = 0; i < 4000; ++i) {
        SCOPED_TRACE(i);
        const bool upright = i % 2 == 0;
        ColliderShape da, db;
        da.size = {Random::Range(0.05f, 3.0f), Random::Range(0.05f, 3.0f), Random::Range(0.05f, 3.0f)};
        db.size = {Random::Range(0.05f, 3.0f), Random::Range(0.05f, 3.0f), Random::Range(0.05f, 3.0f)};
        BuiltShape a = BuildShape(da, Vec3(1), false), b = BuildShape(db, Vec3(1), false);
        const btTransform ta(ToBt(turn(upright)), btVector3(0, 0, 0));
        // Centres from deep inside to well apart, most of them about where the boxes meet.
        Vec3 dir{Random::Range(-1.0f, 1.0f), upright ? 0.0f : Random::Range(-1.0f, 1.0f),
                 Random::Range(-1.0f, 1.0f)};
        if (glm::length(dir) < 1e-3f) dir = {1, 0, 0};
        const float reach = 0.5f * (glm::length(da.size) + glm::length(db.size));
        const Vec3 at = glm::normalize(dir) * reach * Random::Range(0.2f, 1.1f);
        const btTransform tb(ToBt(turn(upright)), ToBt(at));
        auto* ca = static_cast<const btConvexShape*>(a.shape.get());
        auto* cb = static_cast<const btConvexShape*>(b.shape.get());
        const bool expected = gjk(ca, ta, cb, tb);
        touching += expected;
        ASSERT_EQ(ShapesTouch(ca, ta, cb, tb), expected);
        ASSERT_EQ(ShapesTouch(cb, tb, ca, ta), expected);
    }
    EXPECT_GT(touching, 1000);
    EXPECT_LT(touching, 3000);
}

// A visitor's box inside one of the museum's large volumes is told touching from the volume's three
// faces alone; near a face, across it and outside, with either box turned any way, the answer must
// still be GJK's.
TEST(PhysicsTest, SmallBoxesInALargeVolumeGetTheContactTestsAnswer) {
    struct Case {
        const char* name;
        float from, to;    // where the small box's centre lies, as a fraction of the volume's half-size
        bool upright;      // both turned about the vertical only (the crowd and the volumes)
        bool slab = false; // the volume a slab at chest height that the small box stands through
    };
    const Case cases[] = {
        {"deep inside, upright", 0.0f, 0.8f, true},
        {"deep inside, turned", 0.0f, 0.8f, false},
        {"about a face, upright", 0.9f, 1.1f, true},
        {"about a face, turned", 0.9f, 1.1f, false},
        {"outside", 1.2f, 1.5f, false},
        {"standing through a slab, inside", 0.0f, 0.8f, true, true},
        {"standing through a slab, about its edge", 0.9f, 1.1f, true, true},
        {"standing through a slab, turned", 0.0f, 1.1f, false, true},
    };
    Random::Seed(12);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int touching = 0;
        for (int i = 0; i < 500; ++i) {
            SCOPED_TRACE(i);
            ColliderShape small, large;
            small.size = {Random::Range(0.05f, 1.0f), Random::Range(0.5f, 2.0f), Random::Range(0.05f, 1.0f)};
            large.size = {Random::Range(8.0f, 40.0f), Random::Range(3.0f, 8.0f), Random::Range(8.0f, 40.0f)};
            if (c.slab) {
                small.size.y = 1.8f;
                large.size.y = 0.6f;
            }
            BuiltShape a = BuildShape(small, Vec3(1), false), b = BuildShape(large, Vec3(1), false);
            auto turn = [&] {
                if (c.upright) return math::AngleAxis(Random::Range(0.0f, 360.0f), {0, 1, 0});
                return math::AngleAxis(
                    Random::Range(0.0f, 360.0f),
                    glm::normalize(Vec3(Random::Range(0.1f, 1.0f), Random::Range(-1.0f, 1.0f),
                                        Random::Range(-1.0f, 1.0f))));
            };
            const Quat volumeTurn = turn();
            const btTransform tb(ToBt(volumeTurn), btVector3(3, 1, -2));
            // Along one of the volume's own axes, at the case's fraction of its half-size there, with
            // some way along the other two.
            const int axis =
                c.slab ? 2 * static_cast<int>(Random::Range(0, 2)) : static_cast<int>(Random::Range(0, 3));
            Vec3 local{Random::Range(-0.5f, 0.5f) * large.size.x, Random::Range(-0.5f, 0.5f) * large.size.y,
                       Random::Range(-0.5f, 0.5f) * large.size.z};
            local *= Random::Range(0.0f, 0.8f);
            local[axis] =
                0.5f * large.size[axis] * Random::Range(c.from, c.to) * (Random::Value() < 0.5f ? -1 : 1);
            if (c.slab) local.y = -0.6f;
            const btTransform ta(ToBt(turn()), tb * ToBt(local));
            auto* ca = static_cast<const btConvexShape*>(a.shape.get());
            auto* cb = static_cast<const btConvexShape*>(b.shape.get());
            const bool expected = GjkTouch(ca, ta, cb, tb);
            touching += expected;
            ASSERT_EQ(ShapesTouch(ca, ta, cb, tb), expected);
            ASSERT_EQ(ShapesTouch(cb, tb, ca, ta), expected);
        }
        if (c.to <= 0.8f) {
            EXPECT_EQ(touching, 500) << "a centre inside always touches";
        }
        if (c.from >= 1.2f) {
            EXPECT_LT(touching, 500);
        }
    }
}

// A count of changes on a layer lets an asker keep a ray's answer while the count stands: whatever
// could change what a ray on the layer sees must move it, and what happens on other layers must not.
TEST(PhysicsTest, LayerChangesCountWhatARayOnTheLayerCouldSee) {
    struct Case {
        std::string name;
        std::function<void(World&, GameObject& floor, GameObject& other)> change;
        bool counts;
    };
    const std::vector<Case> cases = {
        {"nothing", [](World&, GameObject&, GameObject&) {}, false},
        {"the floor moved",
         [](World&, GameObject& f, GameObject&) {
             f.transform().SetPosition({0, -2, 0});
         },
         true},
        {"the floor resized",
         [](World&, GameObject& f, GameObject&) { f.GetComponent<BoxCollider>()->size.x = 3; }, true},
        {"the floor switched off",
         [](World&, GameObject& f, GameObject&) { f.GetComponent<BoxCollider>()->SetEnabled(false); }, true},
        {"the floor destroyed", [](World& w, GameObject& f, GameObject&) { w.Destroy(&f); }, true},
        {"the floor taken off the layer",
         [](World&, GameObject& f, GameObject&) { f.SetLayer(Layers::Default); }, true},
        {"another object brought onto the layer",
         [](World&, GameObject&, GameObject& o) { o.SetLayer(Layers::NavMeshSurface); }, true},
        {"a new floor",
         [](World& w, GameObject&, GameObject&) {
             GameObject* more = w.CreateObject("More");
             more->SetLayer(Layers::NavMeshSurface);
             more->AddComponent<BoxCollider>();
         },
         true},
        {"something on another layer moved",
         [](World&, GameObject&, GameObject& o) {
             o.transform().SetPosition({5, 3, 5});
         },
         false},
        {"a body on another layer falling",
         [](World&, GameObject&, GameObject& o) { o.AddComponent<Rigidbody>(); }, false},
    };
    const uint32_t floors = Layers::Mask(Layers::NavMeshSurface);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        GameObject* floor = Floor(world);
        floor->SetLayer(Layers::NavMeshSurface);
        GameObject* other = world.CreateObject("Other");
        other->transform().SetPosition({2, 3, 2});
        other->AddComponent<BoxCollider>();
        world.Frame(kStep);
        const uint64_t before = Physics::LayerChanges(floors);
        EXPECT_EQ(Physics::LayerChanges(floors), before) << "asking changes nothing";
        c.change(world, *floor, *other);
        for (int i = 0; i < 3; ++i)
            world.Frame(kStep);
        EXPECT_EQ(Physics::LayerChanges(floors) != before, c.counts);
    }
}

// A ray is handed only what it comes near, but a simulated body's box is made before the step moves
// it: a fast body must still be hit where it is, between two steps.
TEST(PhysicsTest, RayFindsAFastBodyWhereTheStepLeftIt) {
    World world;
    GameObject* ball = world.CreateObject("Ball");
    ball->transform().SetPosition({0, 100, 0});
    ball->AddComponent<SphereCollider>()->radius = 0.2f;
    auto* rb = ball->AddComponent<Rigidbody>();
    rb->useGravity = false;
    rb->SetVelocity({0, -60, 0}); // more than a metre a step
    for (int i = 0; i < 3; ++i) {
        world.Frame(kStep);
        const Vec3 at = ball->transform().position();
        ASSERT_LT(at.y, 100 - 1.0f * static_cast<float>(i + 1));
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({-5, at.y, 0}, {1, 0, 0}, hit, 10));
        EXPECT_EQ(hit.collider->gameObject().name(), "Ball");
        EXPECT_NEAR(hit.point.x, -0.2f, 0.01f);
    }
}

TEST(PhysicsTest, TriggerNeedsRealContactNotJustOverlappingBoxes) {
    World world;
    GameObject* v = world.CreateObject("Ball");
    auto* sphere = v->AddComponent<SphereCollider>();
    sphere->radius = 1;
    sphere->isTrigger = true;
    auto* counter = v->AddComponent<TriggerCounter>();
    GameObject* probe = world.CreateObject("Probe");
    probe->AddComponent<BoxCollider>()->size = {0.2f, 0.2f, 0.2f};
    // Inside the sphere's bounding box, outside the sphere.
    probe->transform().SetPosition({0.85f, 0.85f, 0});
    for (int i = 0; i < 5; ++i)
        world.Frame(kStep);
    EXPECT_EQ(counter->enters, 0);
    probe->transform().SetPosition({0.6f, 0.0f, 0});
    world.Frame(kStep);
    EXPECT_EQ(counter->enters, 1);
}

TEST(PhysicsTest, RaysHitTheClosestColliderOfTheirLayers) {
    World world;
    auto wall = [&](float z, int layer) {
        GameObject* o = world.CreateObject("Wall");
        o->SetLayer(layer);
        o->transform().SetPosition({0, 0, z});
        o->AddComponent<BoxCollider>()->size = {4, 4, 1};
        return o;
    };
    GameObject* near = wall(3, Layers::Default);
    GameObject* far = wall(8, Layers::NavMeshSurface);
    GameObject* trigger = wall(1, Layers::NavMeshSurface);
    trigger->GetComponent<BoxCollider>()->isTrigger = true;
    world.Frame(kStep);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Physics::AllLayers));
    EXPECT_EQ(hit.gameObject, near);
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-3f);

    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Layers::Mask("NavMeshSurface")));
    EXPECT_EQ(hit.gameObject, far);
    EXPECT_NEAR(hit.point.z, 7.5f, 1e-3f);

    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Layers::Mask("ArtistTable")));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 7.4f, Layers::Mask("NavMeshSurface")));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit, 100, Physics::AllLayers));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 0, Physics::AllLayers));
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Layers::Mask("NavMeshSurface"),
                                 QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.gameObject, trigger);

    // A layer changed at run time counts at once.
    far->SetLayer(Layers::ArtistTable);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Layers::Mask("ArtistTable")));
    EXPECT_EQ(hit.gameObject, far);
    // So does a collider moved by its transform, and one switched off.
    near->transform().SetPosition({0, 0, 5});
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit, 100, Layers::Mask("Default")));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    near->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Layers::Mask("Default")));

    // A query brings only its own layers up to date; what moved on other layers is found where it is
    // by the next query that can hit it, a kinematic body and a body moved to a new layer included.
    GameObject* body = wall(20, Layers::Default);
    body->AddComponent<Rigidbody>()->isKinematic = true;
    world.Frame(kStep);
    far->transform().SetPosition({0, 0, 12});
    body->transform().SetPosition({0, 0, 10});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Layers::Mask("Default")));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Layers::Mask("ArtistTable")));
    EXPECT_NEAR(hit.distance, 11.5f, 1e-3f);
    body->transform().SetPosition({0, 0, 6});
    body->SetLayer(Layers::ArtistTable);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Layers::Mask("ArtistTable")));
    EXPECT_EQ(hit.gameObject, body);
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Layers::Mask("Default")));
}

// A body's shape is made of the colliders on its object as they come and go, with freed slots reused
// in between and another object's collider among them: each ray names the collider it really hit.
TEST(PhysicsTest, BodyShapeFollowsItsCollidersAsTheyComeAndGo) {
    World world;
    GameObject* rack = world.CreateObject("Rack");
    rack->AddComponent<Rigidbody>()->isKinematic = true;
    auto box = [&](float x) {
        auto* b = rack->AddComponent<BoxCollider>();
        b->center = {x, 0, 0};
        return b;
    };
    BoxCollider* a = box(-3);
    BoxCollider* b = box(0);
    GameObject* other = world.CreateObject("Other");
    other->transform().SetPosition({0, 0, 50});
    other->AddComponent<BoxCollider>();
    BoxCollider* c = box(3);
    world.Frame(kStep);
    auto hitAt = [&](float x) -> Collider* {
        RaycastHit hit;
        return Physics::Raycast({x, 0, -5}, {0, 0, 1}, hit, 20, Physics::AllLayers) ? hit.collider : nullptr;
    };
    EXPECT_EQ(hitAt(-3), a);
    EXPECT_EQ(hitAt(0), b);
    EXPECT_EQ(hitAt(3), c);

    world.Destroy(b);
    world.Frame(kStep);
    EXPECT_EQ(hitAt(0), nullptr);
    other->AddComponent<SphereCollider>(); // in the slot b left: the rack's shape must not take it in
    world.Frame(kStep);
    EXPECT_EQ(hitAt(0), nullptr);
    BoxCollider* d = box(6);
    world.Frame(kStep);
    EXPECT_EQ(hitAt(0), nullptr);
    EXPECT_EQ(hitAt(-3), a);
    EXPECT_EQ(hitAt(3), c);
    EXPECT_EQ(hitAt(6), d);

    // Without the body the colliders stand alone; a new body takes them all in again.
    world.Destroy(rack->GetComponent<Rigidbody>());
    world.Frame(kStep);
    EXPECT_EQ(hitAt(6), d);
    EXPECT_EQ(hitAt(-3), a);
    rack->AddComponent<Rigidbody>()->isKinematic = true;
    world.Frame(kStep);
    rack->transform().SetPosition({0, 0, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3, 0, -5}, {0, 0, 1}, hit, 20, Physics::AllLayers));
    EXPECT_EQ(hit.collider, c);
    EXPECT_NEAR(hit.distance, 6.5f, 1e-3f) << "the colliders move with their body";
    EXPECT_EQ(hitAt(6), d);
    EXPECT_EQ(hitAt(0), nullptr);
}

// Notes the first collider to enter its object's trigger, and where the walker stood then.
class FirstEnter : public Component {
    ENGINE_COMPONENT(FirstEnter)
public:
    Collider* who = nullptr;
    GameObject* walker = nullptr;
    float walkerX = 0;
    void OnTriggerEnter(Collider& other) override {
        if (who) return;
        who = &other;
        walkerX = walker->transform().position().x;
    }
};

// A body walking into a volume is tested by the colliders it has at the time, each where it sits on
// the body: one centred or off the centre, one added or taken away on the way.
TEST(PhysicsTest, ABodyEntersAVolumeByTheCollidersItHasOnTheWay) {
    struct Case {
        std::string name;
        std::vector<float> before, after; // the boxes' centres along x, before and after the change
        float expectedCentre;             // the centre of the box that enters
    };
    const std::vector<Case> cases = {
        {"one centred box", {0}, {0}, 0},
        {"one box off the centre", {2}, {2}, 2},
        {"the box ahead taken away", {0, 2}, {0}, 0},
        {"a box ahead added", {0}, {0, 2}, 2},
        {"the only box moved off the centre", {0}, {2}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        Volume v = MakeVolume(world, {0, 0, 0}); // x from -1 to 1
        auto* first = v.object->AddComponent<FirstEnter>();
        GameObject* w = world.CreateObject("Walker");
        first->walker = w;
        w->transform().SetPosition({-8, 0, 0});
        w->AddComponent<Rigidbody>()->isKinematic = true;
        std::vector<BoxCollider*> boxes;
        auto add = [&](float x) {
            auto* b = w->AddComponent<BoxCollider>();
            b->size = {0.4f, 0.4f, 0.4f};
            b->center = {x, 0, 0};
            boxes.push_back(b);
        };
        for (float x : c.before)
            add(x);
        world.Frame(kStep);
        for (int i = 0; i < 100 && !first->who; ++i) {
            if (i == 10) { // the walker's front box still 2.8 m from the volume
                for (BoxCollider* b : boxes)
                    world.Destroy(b);
                boxes.clear();
                world.Frame(0); // the destructions done
                for (float x : c.after)
                    add(x);
            }
            w->transform().SetPosition(w->transform().position() + Vec3(0.1f, 0, 0));
            world.Frame(kStep);
        }
        ASSERT_TRUE(first->who);
        auto* entered = dynamic_cast<BoxCollider*>(first->who);
        ASSERT_TRUE(entered);
        EXPECT_FLOAT_EQ(entered->center.x, c.expectedCentre);
        // Its front edge reaches the volume's at x = -1.
        EXPECT_NEAR(first->walkerX + c.expectedCentre + 0.2f, -1, 0.11f);
    }
}

TEST(PhysicsTest, DegenerateShapesTouchNothing) {
    World world;
    GameObject* o = world.CreateObject("Nothing");
    o->AddComponent<BoxCollider>()->size = {0, 0, 0};
    o->AddComponent<SphereCollider>()->radius = 0;
    o->AddComponent<MeshCollider>();
    o->AddComponent<Rigidbody>();
    for (int i = 0; i < 5; ++i)
        world.Frame(kStep);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 100, Physics::AllLayers));
}

TEST(PhysicsTest, CharacterSlidesAlongAWallAndStaysGrounded) {
    World world;
    Floor(world);
    GameObject* wall = world.CreateObject("Wall");
    wall->transform().SetPosition({0, 1, 3});
    wall->AddComponent<BoxCollider>()->size = {40, 2, 1}; // its face is at z = 2.5
    GameObject* step = world.CreateObject("Step");
    step->transform().SetPosition({4, 0.1f, 1.5f});
    step->AddComponent<BoxCollider>()->size = {1, 0.2f, 1}; // low enough to climb
    GameObject* player = world.CreateObject("Player");
    auto* cc = player->AddComponent<CharacterController>();
    cc->center = {0, 1, 0};
    player->transform().SetPosition({0, 0.2f, 0});
    Vec3 dir = glm::normalize(Vec3(1, 0, 1));
    float fall = 0;
    int groundedFrames = 0;
    for (int i = 0; i < 150; ++i) {
        fall = cc->isGrounded() ? 0 : fall + 9.81f * kStep;
        cc->Move(dir * 4.0f * kStep + Vec3(0, -(fall + 0.5f) * kStep, 0));
        world.Frame(kStep);
        Vec3 p = player->transform().position();
        ASSERT_LT(p.z, 2.5f - cc->radius + 0.001f) << "went into the wall at frame " << i;
        ASSERT_GT(p.y, -0.01f) << "sank through the floor at frame " << i;
        if (i > 40) {
            EXPECT_NE(cc->collisionFlags() & CollisionSides, 0u) << "frame " << i;
        }
        // Rolling over the step's edge may lose the ground for a frame or two; nothing else may.
        if (i > 5) groundedFrames += cc->isGrounded();
    }
    Vec3 p = player->transform().position();
    EXPECT_GT(p.x, 7); // kept sliding along the wall, over the step and down again
    EXPECT_NEAR(p.y, 0, 0.05f);
    EXPECT_GE(groundedFrames, 142);

    // Switched off, it does not move.
    cc->SetEnabled(false);
    EXPECT_EQ(cc->Move({1, 0, 0}), CollisionNone);
    EXPECT_EQ(player->transform().position(), p);
}

// A capsule set down on a ball's top slips off it to the floor instead of resting on the curve, and
// one that ignores a layer walks through what is on it while still meeting everything else.
TEST(PhysicsTest, CharacterSlipsOffEdgesAndPassesThroughIgnoredLayers) {
    World world;
    Floor(world);
    GameObject* ball = world.CreateObject("Ball");
    ball->transform().SetPosition({0, 0.5f, 0});
    ball->AddComponent<SphereCollider>()->radius = 0.5f;
    GameObject* player = world.CreateObject("Player");
    auto* cc = player->AddComponent<CharacterController>();
    cc->center = {0, 1, 0};
    player->transform().SetPosition({0.8f, 0.65f, 0}); // above the ball where its curve is too steep
    float fall = 0;
    for (int i = 0; i < 120; ++i) {
        fall = cc->isGrounded() ? 0 : fall + 9.81f * kStep;
        cc->Move({0, -(fall + 0.5f) * kStep, 0});
        world.Frame(kStep);
    }
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(player->transform().position().y, 0, 0.05f) << "still resting on the ball";

    GameObject* visitor = world.CreateObject("Visitor");
    visitor->SetLayer(Layers::Define("Visitor"));
    visitor->transform().SetPosition({4, 1, 0});
    visitor->AddComponent<BoxCollider>()->size = {0.6f, 2, 3};
    GameObject* wall = world.CreateObject("Wall");
    wall->transform().SetPosition({8, 1, 0});
    wall->AddComponent<BoxCollider>()->size = {0.6f, 2, 40};
    cc->ignoreLayers = {"Visitor"};
    player->transform().SetPosition({2, 0, 0});
    for (int i = 0; i < 120; ++i) {
        cc->Move(Vec3(4 * kStep, -0.5f * kStep, 0));
        world.Frame(kStep);
    }
    Vec3 p = player->transform().position();
    EXPECT_GT(p.x, 5) << "stopped by a collider on an ignored layer";
    EXPECT_LT(p.x, 8 - 0.3f - cc->radius + 0.001f) << "went into the wall";
}

} // namespace

namespace {

// A query's sync skips a block of the due table by its union of layers alone: after any run of
// changes (entries added, rebuilt, switched layers, emptied) each block's union must be exactly the
// union of its entries, or a query would skip an entry it needs or walk blocks for nothing.
TEST(PhysicsTest, DueTableBlocksHoldTheUnionOfTheirEntriesThroughAnyChanges) {
    Random::Seed(11);
    DueTable table;
    std::vector<uint32_t> mirror;
    const uint32_t values[] = {0u, ~0u, 1u << 0, 1u << 8, 1u << 12, (1u << 8) | (1u << 3)};
    for (int step = 0; step < 4000; ++step) {
        const uint32_t value = values[Random::Range(0, 6)];
        if (mirror.empty() || Random::Range(0, 10) == 0) {
            table.push_back(value);
            mirror.push_back(value);
        } else {
            const size_t slot = static_cast<size_t>(Random::Range(0, static_cast<int>(mirror.size())));
            table.Set(slot, value);
            mirror[slot] = value;
        }
        ASSERT_EQ(table.size(), mirror.size());
        ASSERT_EQ(table.blockCount(), (mirror.size() + DueTable::kBlock - 1) / DueTable::kBlock);
        for (size_t b = 0; b < table.blockCount(); ++b) {
            uint32_t held = 0;
            for (size_t i = b * DueTable::kBlock; i < std::min(mirror.size(), (b + 1) * DueTable::kBlock);
                 ++i)
                held |= mirror[i];
            ASSERT_EQ(table.block(b), held) << "block " << b << " after step " << step;
        }
    }
}

} // namespace
