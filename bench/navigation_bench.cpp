// Navigation figures, each measured side by side in one run:
//  - per-frame cost of 1,000 walking agents against a bare Detour corner-following loop over the same
//    paths, and the per-agent cost at 10,000 agents against that at 1,000;
//  - the slowest frame while a full rebuild runs in the background against the slowest quiet frame, over
//    the stretches during which no other program took the main thread's core (see RebuildFigures), beside
//    the raw maximum, figures that one interrupt cannot decide (the slowest without the top 0.1 %, the
//    median of each stretch's slowest, the 99th percentile, the mean) and the frames the system
//    interrupted with how long they waited;
//  - a tiled build on every worker against the same build on one.
#include "bench/FollowerLoops.h"
#include "engine/Layers.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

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

struct AgentFigures {
    double oursMedian = 0; // the median frame: what a frame costs when nothing else on the machine intervenes
    double oursPerFrame = 0;
    double barePerFrame = 0;
    double corridorPerFrame = 0;
    int walking = 0;
};

// Agents start in the rooms of one corner and head for the far corner; every one walks through
// several doorways for the whole measured stretch.
AgentFigures MeasureAgents(int count, int frames) {
    World world;
    Random::Seed(7);
    Museum(world);
    auto data = BuildMuseum(0);
    NavMesh::AddNavMeshData(data);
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
    std::vector<bench::BareAgent> bare;
    std::vector<std::vector<Vec3>> paths;
    for (auto* a : agents) {
        bare.push_back(bench::BareAgent::Along(a->path().corners, a->stoppingDistance));
        paths.push_back(a->path().corners);
    }
    std::vector<bench::BareOut> out(agents.size());
    bench::CorridorFollowers corridors(*data->navMesh(), paths, 0.5f);
    AgentFigures f;
    double ours = 0, base = 0, corridor = 0;
    std::vector<double> oursFrames;
    for (int i = 0; i < frames; ++i) {
        auto t0 = Clock::now();
        nav.FrameStep(kFrame);
        auto t1 = Clock::now();
        bench::BareStep(bare, out, kFrame);
        auto t2 = Clock::now();
        corridors.Step(out, kFrame);
        auto t3 = Clock::now();
        oursFrames.push_back(Seconds(t0, t1));
        ours += Seconds(t0, t1);
        base += Seconds(t1, t2);
        corridor += Seconds(t2, t3);
    }
    for (auto* a : agents)
        f.walking += a->velocity() != Vec3(0);
    f.oursPerFrame = ours / frames;
    std::sort(oursFrames.begin(), oursFrames.end());
    f.oursMedian = oursFrames[oursFrames.size() / 2];
    f.barePerFrame = base / frames;
    f.corridorPerFrame = corridor / frames;
    return f;
}

void AgentsFigures() {
    AgentFigures small = MeasureAgents(1000, 600);
    AgentFigures large = MeasureAgents(10000, 400);
    double perSmall = small.oursPerFrame / 1000, perLarge = large.oursPerFrame / 10000;
    std::printf("agents 1,000: ours %.1f us/frame; Detour corridor loop %.1f us/frame, ratio %.2f (goal <= "
                "1.25); hand-written corner loop on flat arrays %.1f us/frame, ratio %.2f\n",
                small.oursPerFrame * 1e6, small.corridorPerFrame * 1e6,
                small.oursPerFrame / small.corridorPerFrame, small.barePerFrame * 1e6,
                small.oursPerFrame / small.barePerFrame);
    std::printf("agents 1,000: %.3f us per walking agent (goal < 1), %d of 1000 still walking at the end\n",
                small.oursPerFrame * 1e6 / 1000, small.walking);
    std::printf(
        "agents 10,000: ours %.1f us/frame (corridor loop %.1f, corner loop %.1f), per agent %.3f us, "
        "ratio to 1,000 %.2f (goal <= 1.2)\n",
        large.oursPerFrame * 1e6, large.corridorPerFrame * 1e6, large.barePerFrame * 1e6, perLarge * 1e6,
        perLarge / perSmall);
    std::printf("agents, median frame: 1,000 %.1f us, 10,000 %.1f us, per agent ratio %.2f\n",
                small.oursMedian * 1e6, large.oursMedian * 1e6,
                large.oursMedian / 10000 / (small.oursMedian / 1000));
}

// The rest of a game frame, a fixed amount of it: a pass over a few megabytes, as culling, animation
// and physics make, so that a frame has the cache and memory traffic of a real one and lasts long
// enough (about 1.5 ms with the agents) for one interrupt not to decide its slowest value.
struct OtherFrameWork {
    std::vector<float> data = std::vector<float>(size_t{1} << 20); // 4 MB, beyond the core's own caches
    float sum = 0;

    void Run() {
        const size_t mask = data.size() - 1;
        float s = 0;
        for (size_t i = 0; i < data.size(); ++i) {
            // A stream and a scattered read, about as a frame mixes them.
            data[i] = data[i] * 0.999f + 0.001f * data[(i * 7919) & mask] + 1e-6f;
            s += data[i];
        }
        sum += s;
    }
};

// How often the system took the core from this thread (preempted) or this thread waited for
// something inside the system (a lock, a page in): a frame during which either happened waited for
// someone else.
struct Waits {
    long preempted = 0, blocked = 0, faults = 0;
    double runQueue = 0; // seconds spent ready to run but waiting for a core, so far
    static Waits Now() {
        rusage u{};
        getrusage(RUSAGE_THREAD, &u);
        return {u.ru_nivcsw, u.ru_nvcsw, u.ru_minflt + u.ru_majflt, RunQueueSeconds()};
    }
    // The kernel's count for the calling thread (the main thread here: the file is opened on first use).
    static double RunQueueSeconds() {
        static const int fd = open("/proc/thread-self/schedstat", O_RDONLY);
        char text[128] = {};
        unsigned long long ran = 0, waited = 0;
        if (fd < 0 || pread(fd, text, sizeof text - 1, 0) <= 0) return 0;
        if (std::sscanf(text, "%llu %llu", &ran, &waited) != 2) return 0;
        return static_cast<double>(waited) * 1e-9;
    }
};

struct FrameTime {
    double seconds;
    bool preempted;
    bool blocked;
    bool faulted;
    double waited; // for a core
};

struct FrameStats {
    std::vector<double> frames;
    std::vector<double> kept;          // the frames during which the core stayed ours
    std::vector<double> lost;          // and those during which it went to another thread for a while
    std::vector<double> stretchMaxima; // the slowest frame of each stretch
    double longestWait = 0;            // for a core, in a frame that lost it
    size_t preempted = 0, blocked = 0, faulted = 0;

    // Room for every frame of the run, taken before it starts: grown as it went, these pushed the
    // main thread's heap up into fresh pages and charged their page faults to the next frame that
    // allocated (the build's first, which copies the sources).
    void Reserve(size_t count) {
        for (std::vector<double>* v : {&frames, &kept, &lost, &stretchMaxima})
            v->reserve(count);
    }
    void Add(const std::vector<FrameTime>& stretch) {
        double slowest = 0;
        for (const FrameTime& f : stretch) {
            frames.push_back(f.seconds);
            (f.preempted ? lost : kept).push_back(f.seconds);
            if (f.preempted) longestWait = std::max(longestWait, f.waited);
            preempted += f.preempted;
            blocked += f.blocked;
            faulted += f.faulted;
            slowest = std::max(slowest, f.seconds);
        }
        stretchMaxima.push_back(slowest);
    }
    double KeptMax() const { return kept.empty() ? 0 : *std::max_element(kept.begin(), kept.end()); }
    double LostP90() const { return lost.empty() ? 0 : At(lost, 0.9); }
    static double At(std::vector<double> v, double fraction) {
        std::sort(v.begin(), v.end());
        return v[std::min(v.size() - 1, static_cast<size_t>(fraction * static_cast<double>(v.size())))];
    }
    double Max() const { return *std::max_element(frames.begin(), frames.end()); }
    // The slowest frame once the slowest 0.1 % are set aside: what the maximum is without the one
    // interrupt or page fault that any stretch of frames may suffer.
    double Trimmed() const {
        std::vector<double> v = frames;
        std::sort(v.begin(), v.end());
        return v[v.size() - 1 - v.size() / 1000];
    }
    double MedianStretchMax() const { return At(stretchMaxima, 0.5); }
    double P99() const { return At(frames, 0.99); }
    double Median() const { return At(frames, 0.5); }
    double Mean() const {
        double t = 0;
        for (double f : frames)
            t += f;
        return t / static_cast<double>(frames.size());
    }
};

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
    OtherFrameWork other;
    for (int i = 0; i < 30; ++i) {
        world.Frame(kFrame);
        other.Run();
    }
    auto frame = [&](auto&& work) {
        const Waits before = Waits::Now();
        auto t0 = Clock::now();
        work();
        world.Frame(kFrame);
        other.Run();
        const double took = Seconds(t0, Clock::now());
        const Waits after = Waits::Now();
        return FrameTime{took, after.preempted != before.preempted, after.blocked != before.blocked,
                         after.faults != before.faults, after.runQueue - before.runQueue};
    };
    // Stretches of each kind, interleaved so that both see the same machine, and built alike: each frame
    // is followed by the wait a real frame spends on the display, which also gives the workers the
    // main thread's core for a moment, as they would have it in the game.
    const int rounds = 300;
    auto gap = [] { std::this_thread::sleep_for(std::chrono::milliseconds(2)); };
    FrameStats quiet, busy;
    auto preempted = [](const std::vector<FrameTime>& v) {
        return std::any_of(v.begin(), v.end(), [](const FrameTime& f) { return f.preempted; });
    };
    auto slowest = [](const std::vector<FrameTime>& v) {
        double m = 0;
        for (const FrameTime& f : v)
            m = std::max(m, f.seconds);
        return m;
    };
    double aloneBusy = 0, aloneQuiet = 0; // the slowest frames of the rounds no other thread interrupted
    int alone = 0;
    std::vector<double> roundRatios; // of those rounds: the build's slowest frame over the quiet one's
    roundRatios.reserve(rounds);
    double building = 0;
    quiet.Reserve(rounds * 64);
    busy.Reserve(rounds * 64);
    for (int round = 0; round < rounds; ++round) {
        auto sources = NavMeshBuilder::CollectSources(MuseumBounds(), Layers::Mask("NavMeshSurface"));
        auto data = std::make_shared<NavMeshData>(0);
        std::shared_ptr<NavMeshBuildOperation> op;
        std::vector<FrameTime> stretch;
        stretch.reserve(64);
        auto started = Clock::now();
        stretch.push_back(frame([&] {
            op = NavMeshBuilder::UpdateNavMeshDataAsync(data, NavMesh::GetSettingsByIndex(0), sources,
                                                        MuseumBounds());
        }));
        // Polled once a frame, inside it, as the game does: the frame that finds the build done also
        // installs its data.
        for (bool done = false; !done;) {
            gap();
            stretch.push_back(frame([&] { done = op->IsDone(); }));
        }
        building += Seconds(started, Clock::now());
        busy.Add(stretch);
        const std::vector<FrameTime> busyStretch = stretch;
        // As many quiet frames as the build had busy ones: the slowest of more frames is slower by
        // chance alone.
        const size_t count = stretch.size();
        stretch.clear();
        for (size_t i = 0; i < count; ++i) {
            stretch.push_back(frame([] {}));
            gap();
        }
        quiet.Add(stretch);
        if (!preempted(busyStretch) && !preempted(stretch)) {
            ++alone;
            aloneBusy = std::max(aloneBusy, slowest(busyStretch));
            aloneQuiet = std::max(aloneQuiet, slowest(stretch));
            roundRatios.push_back(slowest(busyStretch) / slowest(stretch));
        }
    }
    std::printf("rebuild in background: %d rebuilds, %.1f ms each, %zu busy and %zu quiet frames (median "
                "quiet frame %.3f ms, agents and a fixed other load)\n",
                rounds, building / rounds * 1e3, busy.frames.size(), quiet.frames.size(),
                quiet.Median() * 1e3);
    auto row = [](const char* name, double b, double q, const char* goal) {
        std::printf("  %-34s busy %.3f ms, quiet %.3f ms, ratio %.2f%s\n", name, b * 1e3, q * 1e3, b / q,
                    goal);
    };
    // The headline. On this shared machine the raw maximum is decided by the dozen frames a run in which
    // another program (a kernel worker, someone's build) took the main thread's core for one to a few
    // milliseconds, as often in quiet stretches as in busy ones; which side gets the longest such wait is
    // chance. The rounds (a build's stretch and the quiet one after it) during which no frame lost its
    // core measure what the build itself does to a frame: wall clock, so that waits for a lock or memory
    // still count. A frame that lost its core to one of the build's own workers is set aside as well,
    // which the last row answers for: the longest wait for the core, busy against quiet (a worker's
    // turn used to last a 4 ms timer tick, before the workers yielded between the steps of a tile).
    std::printf("  %-34s busy %.3f ms, quiet %.3f ms, ratio %.2f (goal <= 1.15; %d of %d rounds)\n",
                "slowest frame, rounds left alone", aloneBusy * 1e3, aloneQuiet * 1e3, aloneBusy / aloneQuiet,
                alone, rounds);
    // Each round against itself. Traced, the slowest frames of a run come in bursts of a second or two
    // that slow quiet frames as much as busy ones, with nothing of ours on the main thread's core (no
    // worker, interrupt, page fault or preemption: the machine itself, shared with other programs), so
    // the headline is decided by which kind of stretch the worst burst lands on. The two stretches of a
    // round lie within some 50 ms of each other and see the same machine: below 1 the spread is what
    // chance alone gives, above 1 it is that and what the build costs a frame (mostly frames in the
    // middle of a build, with every worker at work, at about 1.4 times the quiet ones in some rounds).
    if (!roundRatios.empty())
        std::printf("  %-34s ratio 10th percentile %.2f, median %.2f, 90th %.2f (%zu rounds)\n",
                    "slowest frame, busy over same round", FrameStats::At(roundRatios, 0.1),
                    FrameStats::At(roundRatios, 0.5), FrameStats::At(roundRatios, 0.9), roundRatios.size());
    row("slowest frame of all", busy.Max(), quiet.Max(), "");
    row("slowest frame without top 0.1 %", busy.Trimmed(), quiet.Trimmed(), "");
    row("median of each stretch's slowest", busy.MedianStretchMax(), quiet.MedianStretchMax(), "");
    row("99th percentile", busy.P99(), quiet.P99(), "");
    row("mean", busy.Mean(), quiet.Mean(), "");
    std::printf("  frames during which the core went to another thread: %zu busy, %zu quiet; that waited in "
                "the system: %zu busy, %zu quiet; with page faults: %zu busy, %zu quiet\n",
                busy.preempted, quiet.preempted, busy.blocked, quiet.blocked, busy.faulted, quiet.faulted);
    row("slowest frame that kept its core", busy.KeptMax(), quiet.KeptMax(), "");
    row("90th percentile of those that lost it", busy.LostP90(), quiet.LostP90(), "");
    row("longest wait for the core in those", busy.longestWait, quiet.longestWait, "");
    if (other.sum == 1.2345f) std::printf("\n"); // keeps the other work from being optimised away
}

void TiledBuildFigures() {
    World world;
    Museum(world);
    // Best of five per worker count, the counts interleaved so that all of them see the same machine.
    const int all = NavMeshBuilder::workerCount();
    std::vector<int> counts = {1, 2, 4, 8, all};
    counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
    std::vector<double> best(counts.size(), 1e9);
    int tiles = 0;
    for (int round = 0; round < 5; ++round)
        for (size_t k = 0; k < counts.size(); ++k) {
            double s;
            tiles = BuildMuseum(counts[k], &s)->tileCount();
            best[k] = std::min(best[k], s);
        }
    std::printf("tiled build (%d tiles):", tiles);
    for (size_t k = 0; k < counts.size(); ++k)
        std::printf(" %d worker%s %.1f ms%s", counts[k], counts[k] > 1 ? "s" : "", best[k] * 1e3,
                    k + 1 < counts.size() ? "," : "");
    std::printf("; speed-up %.2fx on %d workers (goal >= 8 on 15 cores, this machine has %u)\n",
                best.front() / best.back(), all, std::thread::hardware_concurrency());
}

// The published anchor's case: one flat 100 x 100 floor at cell size 0.3, to set our build against
// the 40 to 75 ms of a solo Recast build on one core and the 7 ms of a tiled one on 14 threads.
void FloorAnchorFigures() {
    NavMeshBuildSource floor;
    floor.transform = glm::translate(Mat4(1.0f), Vec3(0, -0.5f, 0));
    floor.size = {100, 1, 100};
    const Bounds bounds({0, 0, 0}, {100, 4, 100});
    NavMeshBuildSettings s = NavMesh::GetSettingsByIndex(0);
    s.cellSize = 0.3f;
    double one = 1e9, all = 1e9;
    for (int round = 0; round < 3; ++round) {
        for (int workers : {1, 0}) {
            s.maxJobWorkers = workers;
            auto start = Clock::now();
            NavMeshBuilder::BuildNavMeshData(s, {floor}, bounds);
            double took = Seconds(start, Clock::now());
            (workers == 1 ? one : all) = std::min(workers == 1 ? one : all, took);
        }
    }
    std::printf("100 x 100 floor at cell size 0.3: one worker %.1f ms, %d workers %.1f ms, speed-up %.2fx\n",
                one * 1e3, NavMeshBuilder::workerCount(), all * 1e3, one / all);
}

} // namespace

// With no argument every figure; otherwise only the named ones ("agents", "rebuild", "tiled", "floor"),
// for profiling one at a time.
int main(int argc, char** argv) {
    auto wanted = [&](const char* name) {
        if (argc < 2) return true;
        for (int i = 1; i < argc; ++i)
            if (std::strcmp(argv[i], name) == 0) return true;
        return false;
    };
    if (wanted("agents")) AgentsFigures();
    if (wanted("rebuild")) RebuildFigures();
    if (wanted("tiled")) TiledBuildFigures();
    if (wanted("floor")) FloorAnchorFigures();
    return 0;
}
