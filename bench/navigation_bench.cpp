// Navigation figures, each measured side by side in one run:
//  - per-frame cost of 1,000 walking agents against a bare Detour corner-following loop over the same
//    paths, and the per-agent cost at 10,000 agents against that at 1,000;
//  - the slowest frame while a full rebuild runs in the background against the slowest quiet frame;
//  - a tiled build on every worker against the same build on one.
#include "engine/Layers.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kRooms = 8;   // rooms per side
constexpr float kRoom = 12; // room size
constexpr float kSide = kRooms * kRoom;

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

void Block(World& world, Vec3 at, Vec3 size) {
    GameObject* o = world.CreateObject("Block");
    o->SetLayer(Layers::NavMeshSurface);
    o->transform().SetPosition(at);
    o->AddComponent<BoxCollider>()->size = size;
}

// A grid of rooms with a doorway in the middle of every inner wall and a few crates in each room.
void Museum(World& world) {
    Block(world, {0, -0.5f, 0}, {kSide, 1, kSide});
    float half = kSide / 2;
    for (int i = 1; i < kRooms; ++i) {
        float w = -half + i * kRoom;
        for (int j = 0; j < kRooms; ++j) {
            float c = -half + (j + 0.5f) * kRoom;
            float piece = (kRoom - 2) / 2; // 2-unit doorway
            Block(world, {w, 1.5f, c - 1 - piece / 2}, {0.4f, 3, piece});
            Block(world, {w, 1.5f, c + 1 + piece / 2}, {0.4f, 3, piece});
            Block(world, {c - 1 - piece / 2, 1.5f, w}, {piece, 3, 0.4f});
            Block(world, {c + 1 + piece / 2, 1.5f, w}, {piece, 3, 0.4f});
        }
    }
    for (int x = 0; x < kRooms; ++x)
        for (int z = 0; z < kRooms; ++z) {
            Vec3 c{-half + (x + 0.5f) * kRoom, 0.5f, -half + (z + 0.5f) * kRoom};
            Block(world, c + Vec3(2.5f, 0, 2.5f), {1, 1, 1});
            Block(world, c + Vec3(-3, 0, 1), {1.5f, 1, 0.8f});
        }
}

Bounds MuseumBounds() {
    return Bounds({0, 0, 0}, {kSide + 2, 10, kSide + 2});
}

std::shared_ptr<NavMeshData> BuildMuseum(int workers, double* seconds = nullptr) {
    NavMeshBuildSettings s = NavMesh::GetSettingsByIndex(0);
    s.maxJobWorkers = workers;
    auto sources = NavMeshBuilder::CollectSources(MuseumBounds(), Layers::Mask("NavMeshSurface"));
    auto start = Clock::now();
    auto data = NavMeshBuilder::BuildNavMeshData(s, std::move(sources), MuseumBounds());
    if (seconds) *seconds = Seconds(start, Clock::now());
    return data;
}

Vec3 RandomRoomPoint(int rx, int rz) {
    float half = kSide / 2;
    return {-half + (rx + Random::Range(0.25f, 0.75f)) * kRoom, 0,
            -half + (rz + Random::Range(0.25f, 0.75f)) * kRoom};
}

// The same walk as the agents, on plain arrays: what a hand-written Detour follower costs.
struct BareAgent {
    std::vector<Vec3> corners;
    size_t next = 1;
    float restAfterNext = 0;
    Vec3 position{0};
    Vec3 velocity{0};
    float yaw = 0;
    float speed = 3.5f, acceleration = 8, angularSpeed = 120, stopping = 0.5f;
    bool walking = true;
};

struct BareOut {
    Vec3 position;
    Quat rotation;
};

void BareStep(std::vector<BareAgent>& agents, std::vector<BareOut>& out, float dt) {
    for (size_t i = 0; i < agents.size(); ++i) {
        BareAgent& a = agents[i];
        if (!a.walking) continue;
        Vec3 p = a.position;
        float remaining = glm::length(a.corners[a.next] - p) + a.restAfterNext;
        float allowed = remaining - a.stopping;
        if (allowed <= 1e-4f) {
            a.velocity = Vec3(0);
            a.walking = false;
            continue;
        }
        float current = glm::length(a.velocity);
        float wanted = std::min(a.speed, std::sqrt(2 * a.acceleration * allowed));
        float next = wanted > current ? std::min(wanted, current + a.acceleration * dt) : wanted;
        float step = std::min(next * dt, allowed);
        Vec3 start = p;
        while (step > 0) {
            Vec3 to = a.corners[a.next] - p;
            float d = glm::length(to);
            if (step < d) {
                p += to * (step / d);
                break;
            }
            p = a.corners[a.next];
            step -= d;
            if (a.next + 1 >= a.corners.size()) break;
            ++a.next;
            a.restAfterNext =
                std::max(0.0f, a.restAfterNext - glm::length(a.corners[a.next] - a.corners[a.next - 1]));
        }
        a.position = p;
        a.velocity = (p - start) / dt;
        out[i].position = p;
        if (a.velocity.x != 0 || a.velocity.z != 0) {
            float target = std::atan2(a.velocity.x, a.velocity.z) * math::kRad2Deg;
            float delta = std::remainder(target - a.yaw, 360.0f);
            float turn = a.angularSpeed * dt;
            a.yaw += std::clamp(delta, -turn, turn);
            out[i].rotation = math::AngleAxis(a.yaw, {0, 1, 0});
        }
    }
}

struct AgentFigures {
    double oursPerFrame = 0;
    double barePerFrame = 0;
    int walking = 0;
};

// Agents start in the rooms of one corner and head for the far corner; every one walks through
// several doorways for the whole measured stretch.
AgentFigures MeasureAgents(int count, int frames) {
    World world;
    Random::Seed(7);
    Museum(world);
    NavMesh::AddNavMeshData(BuildMuseum(0));
    NavigationSystem& nav = world.System<NavigationSystem>();
    nav.pathBudget = count;
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < count; ++i) {
        GameObject* o = world.CreateObject("Visitor");
        o->transform().SetPosition(RandomRoomPoint(Random::Range(0, 2), Random::Range(0, 2)));
        auto* a = o->AddComponent<NavMeshAgent>();
        a->stoppingDistance = 0.5f;
        a->SetDestination(
            RandomRoomPoint(Random::Range(kRooms - 2, kRooms), Random::Range(kRooms - 2, kRooms)));
        agents.push_back(a);
    }
    nav.FrameStep(kFrame); // serves every path and takes the first step
    std::vector<BareAgent> bare(agents.size());
    std::vector<BareOut> out(agents.size());
    for (size_t i = 0; i < agents.size(); ++i) {
        bare[i].corners = agents[i]->path().corners;
        bare[i].position = bare[i].corners.front();
        bare[i].next = bare[i].corners.size() > 1 ? 1 : 0;
        for (size_t k = bare[i].next + 1; k < bare[i].corners.size(); ++k)
            bare[i].restAfterNext += glm::length(bare[i].corners[k] - bare[i].corners[k - 1]);
    }
    AgentFigures f;
    double ours = 0, base = 0;
    for (int i = 0; i < frames; ++i) {
        auto t0 = Clock::now();
        nav.FrameStep(kFrame);
        auto t1 = Clock::now();
        BareStep(bare, out, kFrame);
        auto t2 = Clock::now();
        ours += Seconds(t0, t1);
        base += Seconds(t1, t2);
    }
    for (auto* a : agents)
        f.walking += a->velocity() != Vec3(0);
    f.oursPerFrame = ours / frames;
    f.barePerFrame = base / frames;
    return f;
}

void AgentsFigures() {
    AgentFigures small = MeasureAgents(1000, 240);
    AgentFigures large = MeasureAgents(10000, 120);
    double perSmall = small.oursPerFrame / 1000, perLarge = large.oursPerFrame / 10000;
    std::printf(
        "agents 1,000: ours %.1f us/frame, bare Detour loop %.1f us/frame, ratio %.2f (goal <= 1.25)\n",
        small.oursPerFrame * 1e6, small.barePerFrame * 1e6, small.oursPerFrame / small.barePerFrame);
    std::printf("agents 1,000: %.3f us per walking agent (goal < 1), %d of 1000 still walking at the end\n",
                small.oursPerFrame * 1e6 / 1000, small.walking);
    std::printf("agents 10,000: ours %.1f us/frame (bare %.1f), per agent %.3f us, ratio to 1,000 %.2f (goal "
                "<= 1.2)\n",
                large.oursPerFrame * 1e6, large.barePerFrame * 1e6, perLarge * 1e6, perLarge / perSmall);
}

void RebuildFigures() {
    World world;
    Random::Seed(11);
    Museum(world);
    NavMesh::AddNavMeshData(BuildMuseum(0));
    for (int i = 0; i < 1000; ++i) {
        GameObject* o = world.CreateObject("Visitor");
        o->transform().SetPosition(RandomRoomPoint(Random::Range(0, kRooms), Random::Range(0, kRooms)));
        o->AddComponent<NavMeshAgent>()->SetDestination(
            RandomRoomPoint(Random::Range(0, kRooms), Random::Range(0, kRooms)));
    }
    world.System<NavigationSystem>().pathBudget = 1000;
    for (int i = 0; i < 30; ++i)
        world.Frame(kFrame);
    auto frame = [&](auto&& work) {
        auto t0 = Clock::now();
        work();
        world.Frame(kFrame);
        return Seconds(t0, Clock::now());
    };
    // Several stretches each way, interleaved, so that both see the same machine.
    double quiet = 0, busy = 0;
    int busyFrames = 0;
    for (int round = 0; round < 5; ++round) {
        for (int i = 0; i < 120; ++i)
            quiet = std::max(quiet, frame([] {}));
        auto sources = NavMeshBuilder::CollectSources(MuseumBounds(), Layers::Mask("NavMeshSurface"));
        auto data = std::make_shared<NavMeshData>(0);
        std::shared_ptr<NavMeshBuildOperation> op;
        busy = std::max(busy, frame([&] {
                            op = NavMeshBuilder::UpdateNavMeshDataAsync(data, NavMesh::GetSettingsByIndex(0),
                                                                        sources, MuseumBounds());
                        }));
        while (!op->IsDone()) {
            busy = std::max(busy, frame([] {}));
            ++busyFrames;
            // A real frame also waits for the display; without that gap the main thread would only
            // be measuring how fast it can spin.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        for (int i = 0; i < 10; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::printf("rebuild in background: slowest frame %.3f ms over %d frames, slowest quiet frame %.3f ms, "
                "ratio %.2f (goal <= 1.15)\n",
                busy * 1e3, busyFrames, quiet * 1e3, busy / quiet);
}

void TiledBuildFigures() {
    World world;
    Museum(world);
    double one = 1e9, all = 1e9;
    int tiles = 0;
    for (int round = 0; round < 3; ++round) {
        double s;
        tiles = BuildMuseum(1, &s)->tileCount();
        one = std::min(one, s);
        BuildMuseum(0, &s);
        all = std::min(all, s);
    }
    std::printf("tiled build (%d tiles): one worker %.1f ms, %d workers %.1f ms, speed-up %.2fx (goal >= 8 "
                "on 15 cores, "
                "this machine has %u)\n",
                tiles, one * 1e3, NavMeshBuilder::workerCount(), all * 1e3, one / all,
                std::thread::hardware_concurrency());
}

} // namespace

int main() {
    AgentsFigures();
    RebuildFigures();
    TiledBuildFigures();
    return 0;
}
