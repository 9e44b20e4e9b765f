#include "engine/Layers.h"
#include "engine/Routine.h"
#include "engine/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/physics/BoxCollider.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 30;
const Bounds kBounds({0, 0, 0}, {40, 20, 40});

GameObject* Block(World& world, const char* name, Vec3 at, Vec3 size) {
    GameObject* o = world.CreateObject(name);
    o->SetLayer(Layers::NavMeshSurface);
    o->transform().SetPosition(at);
    o->AddComponent<BoxCollider>()->size = size;
    return o;
}

// Two rooms side by side, x < 0 and x > 0, split by a wall at x = 0. With a doorway the wall leaves a
// 2-unit gap around z = 0; without one a separate middle piece closes it.
struct TwoRooms {
    GameObject* doorPlug = nullptr;
    explicit TwoRooms(World& world, bool closed) {
        Block(world, "Floor", {0, -0.5f, 0}, {20, 1, 10});
        Block(world, "WallNorth", {0, 1.5f, 3}, {0.4f, 3, 4});  // z 1..5
        Block(world, "WallSouth", {0, 1.5f, -3}, {0.4f, 3, 4}); // z -5..-1
        if (closed) doorPlug = Block(world, "Plug", {0, 1.5f, 0}, {0.4f, 3, 2});
        // A crate on the floor that a path must go round, and a collider of another layer that the
        // build must ignore (it would block the doorway).
        Block(world, "Crate", {-5, 0.5f, 0}, {1, 1, 1});
        GameObject* decoy = world.CreateObject("Decoy");
        decoy->transform().SetPosition({0, 1, 0});
        decoy->AddComponent<BoxCollider>()->size = {2, 2, 2};
    }
};

std::shared_ptr<NavMeshData> Build(const NavMeshBuildSettings& s = NavMesh::GetSettingsByIndex(0)) {
    auto sources = NavMeshBuilder::CollectSources(kBounds, Layers::Mask("NavMeshSurface"));
    return NavMeshBuilder::BuildNavMeshData(s, std::move(sources), kBounds);
}

TEST(NavigationTest, PathsGoThroughTheDoorwayAndReportTheirLength) {
    World world;
    TwoRooms rooms(world, false);
    auto data = Build();
    ASSERT_FALSE(data->empty());
    EXPECT_GT(data->tileCount(), 1);
    NavMesh::AddNavMeshData(data);

    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-7, 0, 3}, {7, 0, 3}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.corners.size(), 3u);
    bool throughDoor = false;
    for (Vec3 c : path.corners)
        throughDoor |= std::fabs(c.x) < 1.5f && std::fabs(c.z) < 1;
    EXPECT_TRUE(throughDoor);
    EXPECT_GT(path.length(), 14.0f);
    EXPECT_LT(path.length(), 17.0f);
    EXPECT_NEAR(path.corners.front().x, -7, 0.3f);
    EXPECT_NEAR(path.corners.back().x, 7, 0.3f);

    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({3, 1, 3}, hit, 2));
    EXPECT_NEAR(hit.position.y, 0, 0.2f);
    // Off the surface: nothing to stand on near it, no path to it.
    EXPECT_FALSE(NavMesh::SamplePosition({3, 10, 30}, hit, 2));
    EXPECT_FALSE(NavMesh::CalculatePath({-7, 0, 3}, {30, 0, 30}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
    EXPECT_TRUE(path.corners.empty());
    EXPECT_EQ(path.length(), 0);
}

TEST(NavigationTest, AgentWalksThroughTheDoorwayAndStopsWithinItsStoppingDistance) {
    World world;
    TwoRooms rooms(world, false);
    NavMesh::AddNavMeshData(Build());
    GameObject* walker = world.CreateObject("Walker");
    walker->transform().SetPosition({-7, 0, 3});
    auto* agent = walker->AddComponent<NavMeshAgent>();
    agent->speed = 3.5f;
    agent->stoppingDistance = 0.5f;
    agent->angularSpeed = 720;
    ASSERT_TRUE(agent->isOnNavMesh());
    Vec3 goal{7, 0, 3};
    ASSERT_TRUE(agent->SetDestination(goal));
    EXPECT_TRUE(agent->pathPending());
    EXPECT_FALSE(agent->SetDestination({7, 0, 40})); // nowhere near the surface

    bool arrived = false;
    float topSpeed = 0;
    for (int i = 0; i < 30 * 20 && !arrived; ++i) {
        // Turned away by someone else on the way: the agent turns back to face where it walks.
        if (i == 100) walker->transform().SetEulerAngles({0, -90, 0});
        world.Frame(kFrame);
        Vec3 p = walker->transform().position();
        // The wall is only passable through the doorway.
        if (std::fabs(p.x) < 0.2f + agent->radius) {
            ASSERT_LT(std::fabs(p.z), 1.0f) << "through the wall at frame " << i;
        }
        topSpeed = std::max(topSpeed, glm::length(agent->velocity()));
        arrived = !agent->pathPending() && agent->remainingDistance() <= agent->stoppingDistance &&
                  (!agent->hasPath() || agent->velocity() == Vec3(0));
    }
    ASSERT_TRUE(arrived);
    Vec3 p = walker->transform().position();
    EXPECT_LE(glm::length(Vec3(p.x - goal.x, 0, p.z - goal.z)), agent->stoppingDistance + 0.05f);
    EXPECT_NEAR(topSpeed, agent->speed, 0.05f);
    // Facing the way it walked: roughly +x on the last stretch.
    EXPECT_GT(walker->transform().forward().x, 0.7f);

    // Switched off it forgets the path; switched on it stands on the surface again.
    agent->SetEnabled(false);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_FALSE(agent->SetDestination({-7, 0, 3}));
    agent->SetEnabled(true);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_TRUE(agent->SetDestination({-7, 0, 3}));
}

TEST(NavigationTest, AStoppedAgentReportsItHasArrived) {
    // What the game asks every frame to know a walk is over: nothing pending, no more left than the
    // stopping distance, and standing still. Rounding along the corners must never leave an agent
    // standing still a hair further away than that.
    World world;
    TwoRooms rooms(world, false);
    NavMesh::AddNavMeshData(Build());
    struct Case {
        Vec3 from, to;
        float stopping;
    };
    for (const Case& c : {Case{{-7, 0, 3}, {7, 0, 3}, 0.1f}, Case{{-7, 0, -3}, {-2, 0, 2}, 0.1f},
                          Case{{7, 0, -4}, {-6, 0, 4}, 0.3f}, Case{{3, 0, 0}, {8, 0, 1}, 0}}) {
        SCOPED_TRACE(testing::Message() << "stopping " << c.stopping << " to " << c.to.x << "," << c.to.z);
        GameObject* walker = world.CreateObject("Walker");
        walker->transform().SetPosition(c.from);
        auto* agent = walker->AddComponent<NavMeshAgent>();
        agent->stoppingDistance = c.stopping;
        ASSERT_TRUE(agent->SetDestination(c.to));
        bool arrived = false;
        for (int i = 0; i < 30 * 20 && !arrived; ++i) {
            world.Frame(kFrame);
            arrived = !agent->pathPending() && agent->remainingDistance() <= agent->stoppingDistance &&
                      (!agent->hasPath() || agent->velocity() == Vec3(0));
        }
        EXPECT_TRUE(arrived) << "left " << agent->remainingDistance();
        world.Destroy(walker);
    }
}

TEST(NavigationTest, AgentsLeavingTheCrowdLeaveTheOthersWalksUnchanged) {
    // The system keeps all agents' walking state in one array and moves the last agent into the place
    // of one that leaves. The same walkers with and without others coming and going must walk exactly
    // alike; one of them also pauses (switched off and on) and must resume from where it stood.
    struct Trace {
        std::vector<Vec3> positions;
        std::vector<Vec3> velocities;
        std::vector<float> remaining;
    };
    const Vec3 from[] = {{-7, 0, 3}, {-7, 0, -3}, {7, 0, -4}, {3, 0, 0}, {6, 0, 3}};
    const Vec3 to[] = {{7, 0, 3}, {-2, 0, 2}, {-6, 0, 4}, {-8, 0, 1}, {-6, 0, -3}};
    auto run = [&](bool crowd) {
        World world;
        TwoRooms rooms(world, false);
        NavMesh::AddNavMeshData(Build());
        auto add = [&](Vec3 a, Vec3 b) {
            GameObject* o = world.CreateObject("Walker");
            o->transform().SetPosition(a);
            auto* agent = o->AddComponent<NavMeshAgent>();
            agent->stoppingDistance = 0.2f;
            EXPECT_TRUE(agent->SetDestination(b));
            return agent;
        };
        std::vector<NavMeshAgent*> others;
        if (crowd) others.push_back(add({-3, 0, -2}, {8, 0, 0}));
        std::vector<NavMeshAgent*> walkers;
        for (size_t i = 0; i < std::size(from); ++i) {
            walkers.push_back(add(from[i], to[i]));
            if (crowd) others.push_back(add(to[i], from[i]));
        }
        Trace trace;
        for (int frame = 0; frame < 30 * 8; ++frame) {
            if (crowd && frame == 10) world.Destroy(&others[0]->gameObject()); // the first slot
            if (crowd && frame == 20) world.Destroy(others.back());            // the component alone
            if (crowd && frame == 25) others[2]->SetEnabled(false);
            if (frame == 30) walkers[1]->SetEnabled(false);
            if (frame == 40) {
                walkers[1]->SetEnabled(true);
                EXPECT_TRUE(walkers[1]->SetDestination(to[1]));
            }
            if (crowd && frame == 50) add({0, 0, 4}, {0, 0, -4});
            world.Frame(kFrame);
            for (NavMeshAgent* w : walkers) {
                trace.positions.push_back(w->transform().position());
                trace.velocities.push_back(w->velocity());
                trace.remaining.push_back(w->remainingDistance());
            }
        }
        return trace;
    };
    Trace alone = run(false), together = run(true);
    ASSERT_EQ(alone.positions.size(), together.positions.size());
    for (size_t i = 0; i < alone.positions.size(); ++i) {
        SCOPED_TRACE(testing::Message()
                     << "frame " << i / std::size(from) << " walker " << i % std::size(from));
        ASSERT_EQ(alone.positions[i], together.positions[i]);
        ASSERT_EQ(alone.velocities[i], together.velocities[i]);
        ASSERT_EQ(alone.remaining[i], together.remaining[i]);
    }
    // They all got there.
    for (size_t k = 0; k < std::size(from); ++k) {
        Vec3 p = alone.positions[alone.positions.size() - std::size(from) + k];
        EXPECT_LE(glm::length(Vec3(p.x - to[k].x, 0, p.z - to[k].z)), 0.25f) << "walker " << k;
    }
}

// Rebuilds the way the museum does: agents paused, sources collected, one frame, an asynchronous build
// polled once a frame, all data replaced, one frame, agents resumed.
class Rebuilder : public Component {
    ENGINE_COMPONENT(Rebuilder)
public:
    NavMeshAgent* agent = nullptr;
    Vec3 destination{0};
    bool finished = false;

    Routine Rebuild() {
        agent->SetDestination(agent->transform().position()); // stand still meanwhile
        auto sources = NavMeshBuilder::CollectSources(kBounds, Layers::Mask("NavMeshSurface"));
        co_await NextFrame{};
        auto data = std::make_shared<NavMeshData>(0);
        auto op =
            NavMeshBuilder::UpdateNavMeshDataAsync(data, NavMesh::GetSettingsByIndex(0), sources, kBounds);
        // GCC 12 destroys a lambda written inside a co_await expression twice; WaitFor builds its own.
        co_await WaitFor(op);
        NavMesh::RemoveAllNavMeshData();
        NavMesh::AddNavMeshData(data);
        co_await NextFrame{};
        agent->SetDestination(destination);
        finished = true;
    }
};

TEST(NavigationTest, RebuildAfterAWallIsRemovedOpensAPath) {
    World world;
    TwoRooms rooms(world, true);
    NavMesh::AddNavMeshData(Build());
    Vec3 from{-7, 0, 3}, to{7, 0, 3};
    NavMeshPath path;
    NavMesh::CalculatePath(from, to, path);
    EXPECT_NE(path.status, NavMeshPathStatus::PathComplete);

    GameObject* walker = world.CreateObject("Walker");
    walker->transform().SetPosition(from);
    auto* agent = walker->AddComponent<NavMeshAgent>();
    ASSERT_TRUE(agent->SetDestination(to));
    for (int i = 0; i < 30 * 6; ++i)
        world.Frame(kFrame);
    // Stuck at the closed wall, on its own side.
    EXPECT_LT(walker->transform().position().x, 0);
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial);

    rooms.doorPlug->SetActive(false);
    auto* rebuilder = world.CreateObject("Museum")->AddComponent<Rebuilder>();
    rebuilder->agent = agent;
    rebuilder->destination = to;
    rebuilder->StartCoroutine(rebuilder->Rebuild());
    // The build runs on worker threads in real time while frames here cost next to nothing: give it
    // real time between frames, with a generous cap so that a hung build fails instead of hanging.
    for (int i = 0; i < 20000 && !rebuilder->finished; ++i) {
        world.Frame(kFrame);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    ASSERT_TRUE(rebuilder->finished);

    ASSERT_TRUE(NavMesh::CalculatePath(from, to, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    for (int i = 0; i < 30 * 10; ++i)
        world.Frame(kFrame);
    Vec3 p = walker->transform().position();
    EXPECT_NEAR(p.x, to.x, 0.1f);
    EXPECT_NEAR(p.z, to.z, 0.1f);
}

TEST(NavigationTest, EveryCrateOfACrowdedTileIsCarvedOut) {
    // Twelve crates in one tile: with the floor, 156 triangles, which the build rasterizes in several
    // runs; a crate of any run must leave a hole, and the floor between them must stay.
    World world;
    Block(world, "Floor", {4, -0.5f, 4}, {12, 1, 12});
    std::vector<Vec3> crates;
    for (float z : {1.5f, 3.7f, 5.9f})
        for (float x : {1.5f, 3.7f, 5.9f, 8.1f}) {
            crates.push_back({x, 0, z});
            Block(world, "Crate", {x, 0.5f, z}, {1, 1, 1});
        }
    NavMesh::AddNavMeshData(Build());
    NavMeshHit hit;
    for (Vec3 c : crates)
        EXPECT_FALSE(NavMesh::SamplePosition(c, hit, 0.6f)) << c.x << ", " << c.z;
    EXPECT_TRUE(NavMesh::SamplePosition({4, 0, 8.5f}, hit, 0.3f));
}

TEST(NavigationTest, RepeatableBuildsLandOnTheFirstPoll) {
    // A seeded headless run must see new data on the same frame however busy the machine is.
    struct Repeatable {
        Repeatable() { NavMeshBuilder::SetRepeatableBuilds(true); }
        ~Repeatable() { NavMeshBuilder::SetRepeatableBuilds(false); }
    } repeatable;
    World world;
    TwoRooms rooms(world, false);
    auto data = std::make_shared<NavMeshData>(0);
    auto op = NavMeshBuilder::UpdateNavMeshDataAsync(
        data, NavMesh::GetSettingsByIndex(0),
        NavMeshBuilder::CollectSources(kBounds, Layers::Mask("NavMeshSurface")), kBounds);
    ASSERT_TRUE(op->IsDone());
    EXPECT_TRUE(op->succeeded());
    EXPECT_FALSE(data->empty());
}

TEST(NavigationTest, EachAgentTypeBuildsWithItsOwnSettings) {
    World world;
    TwoRooms rooms(world, false);
    // Too wide for the 2-unit doorway.
    NavMeshBuildSettings wide = NavMesh::CreateSettings({.agentRadius = 1.2f, .agentHeight = 1});
    ASSERT_EQ(NavMesh::GetSettingsCount(), 2);
    NavMesh::AddNavMeshData(Build(NavMesh::GetSettingsByIndex(0)));
    NavMesh::AddNavMeshData(Build(wide));
    NavMeshPath narrowPath, widePath;
    ASSERT_TRUE(NavMesh::CalculatePath({-7, 0, 3}, {7, 0, 3}, NavMeshQueryFilter{0, -1}, narrowPath));
    EXPECT_EQ(narrowPath.status, NavMeshPathStatus::PathComplete);
    NavMesh::CalculatePath({-7, 0, 3}, {7, 0, 3}, NavMeshQueryFilter{wide.agentTypeID, -1}, widePath);
    EXPECT_NE(widePath.status, NavMeshPathStatus::PathComplete);
}

TEST(NavigationTest, BadBuildInputGivesEmptyDataAndNoPaths) {
    World world;
    NavMeshBuildSettings s = NavMesh::GetSettingsByIndex(0);
    // No sources; an empty box; sources outside the box; a degenerate collider.
    EXPECT_TRUE(NavMeshBuilder::BuildNavMeshData(s, {}, kBounds)->empty());
    Block(world, "Floor", {0, -0.5f, 0}, {20, 1, 10});
    Block(world, "Flat", {0, 3, 0}, {0, 0, 0});
    auto sources = NavMeshBuilder::CollectSources(kBounds, Layers::Mask("NavMeshSurface"));
    EXPECT_EQ(sources.size(), 1u);
    EXPECT_TRUE(NavMeshBuilder::BuildNavMeshData(s, sources, Bounds({0, 0, 0}, {0, 0, 0}))->empty());
    EXPECT_TRUE(NavMeshBuilder::BuildNavMeshData(s, sources, Bounds({100, 0, 100}, {10, 10, 10}))->empty());
    EXPECT_TRUE(NavMeshBuilder::CollectSources(kBounds, Layers::Mask("ArtistTable")).empty());

    // Without data nothing answers, and an agent cannot start.
    NavMeshPath path;
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {1, 0, 0}, path));
    GameObject* walker = world.CreateObject("Walker");
    auto* agent = walker->AddComponent<NavMeshAgent>();
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->SetDestination({1, 0, 0}));
    world.Frame(kFrame);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->velocity(), Vec3(0));

    // Data added later: the agent finds its footing on the next step.
    auto instance = NavMesh::AddNavMeshData(Build());
    world.Frame(kFrame);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_TRUE(agent->SetDestination({3, 0, 0}));
    instance.Remove();
    EXPECT_FALSE(instance.valid());
    world.Frame(kFrame);
    EXPECT_FALSE(agent->hasPath());
}

} // namespace
