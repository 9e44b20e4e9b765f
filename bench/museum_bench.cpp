// The living museum's figures, measured side by side in one run on the shipped game scene
// (assets/scenes/main.json: managers, museum, paintings, player and interface, the entrance and the
// spawner running as in play) with every room open and every location hung:
//  - the game's whole frame with 1,000 visitors touring, against two loops over the same agents' paths:
//    Detour's corridor following and a bare corner-following loop on flat arrays;
//  - the cost per visitor at 10,000 against that at 1,000;
//  - all visitors crowding room 1 against the same number spread over the museum.
// Each is measured twice: fresh (the 1.4 game seconds after the visitors arrive, when nearly all walk
// and nothing lies on the floor yet) and settled (from 30 game seconds after the last arrival, over
// 10 game seconds, with lines serving, garbage thrown and cash piling up at the lines). Settled is what
// play looks like; fresh is kept because it isolates the walking.
// The measured visitors are placed inside, already past the entrance, with the game's own tours of
// every painting line (the entrance serves one visitor at a time and would hold a thousand in one
// line); the spawner goes on adding its own through the entrance meanwhile.
#include "bench/FollowerLoops.h"
#include "core/UserManager.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Random.h"
#include "engine/SceneIO.h"
#include "engine/SettingsStore.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/physics/Rigidbody.h"
#include "engine/widgets/EventSystem.h"
#include "museum/CashController.h"
#include "museum/GarbageItemController.h"
#include "museum/MuseumDoorController.h"
#include "museum/MuseumManager.h"
#include "museum/MuseumRoomController.h"
#include "museum/VisitorAction.h"
#include "museum/VisitorBubbleController.h"
#include "museum/VisitorController.h"
#include "museum/VisitorManager.h"
#include "museum/WaitingQueueController.h"
#include "paintings/PaintingController.h"
#include "paintings/PaintingLocationController.h"
#include "player/NewRoomSpotController.h"
#include "services/Extensions.h"
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace curator;
using engine::Vec3;

namespace {

constexpr float kFrame = 1.0f / 300; // the frame rate the game asks for

// The time this thread has run, not the time that passed: on a shared machine the benchmark is
// sometimes preempted, and a wall clock would charge the frame being cut for the other programs' work.
double Now() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Figures {
    double framePerFrame = 0; // seconds
    double barePerFrame = 0;
    double corridorPerFrame = 0;
    int visitors = 0;
    int walking = 0;
    int corridorWalking = 0; // the Detour loop's agents walking at the end of a round (fewest)
    int waiting = 0;         // visitors standing in a line
    int garbage = 0;         // garbage items lying in the museum
    int garbageMoving = 0;   // of those, not yet brought to rest (each casts its ground ray)
    int garbageBelow = 0;    // of those, below the floor
    int cash = 0;            // cash pickups lying at the lines
    int bubbles = 0;         // visitors' bubbles showing a part (a reaction or a progress bar)
    int bubblesOnScreen = 0; // of those, placed on the screen (the rest out of view or under the display)
    double seconds = 0;      // game seconds since the visitors arrived, at the end
};

// The two reference loops, walking the given paths from their first corners, made afresh for every
// round so that they walk the whole measured stretch however long it is.
class References {
public:
    References(const dtNavMesh& mesh, const std::vector<std::vector<Vec3>>& paths,
               const std::vector<bench::BareAgent>& settings)
        : mesh_(mesh), paths_(paths), settings_(settings), out_(paths.size()) {}

    void Reset() {
        bare_ = settings_;
        corridors_ = std::make_unique<bench::CorridorFollowers>(mesh_, paths_, 0);
        for (size_t i = 0; i < bare_.size(); ++i) {
            corridors_->agent(i).speed = bare_[i].speed;
            corridors_->agent(i).acceleration = bare_[i].acceleration;
            corridors_->agent(i).angularSpeed = bare_[i].angularSpeed;
            corridors_->agent(i).stopping = bare_[i].stopping;
        }
    }
    void StepBare(float dt) { bench::BareStep(bare_, out_, dt); }
    void StepCorridor(float dt) { corridors_->Step(out_, dt); }
    int corridorWalking() const { return corridors_->walking(); }

private:
    const dtNavMesh& mesh_;
    const std::vector<std::vector<Vec3>>& paths_;
    const std::vector<bench::BareAgent>& settings_;
    std::vector<bench::BareAgent> bare_;
    std::unique_ptr<bench::CorridorFollowers> corridors_;
    std::vector<bench::BareOut> out_;
};

class ShippedMuseum {
public:
    ShippedMuseum() {
        engine::Random::Seed(5);
        engine::Time::Reset();
        engine::NavMeshBuilder::SetRepeatableBuilds(true); // so that every run measures the same walks
        std::remove(storePath_.c_str());
        store_.Open(storePath_);
        engine::SettingsStore::SetMain(&store_);
        world.System<engine::EventSystem>(); // as the game has it: the interface reads pointers through it
        auto loaded = engine::SceneIO::LoadScene(world, "scenes/main.json");
        if (!loaded) {
            std::fprintf(stderr, "museum_bench: cannot load the game scene: %s\n", loaded.error.c_str());
            std::exit(1);
        }
        UserManager::Instance->SetShouldShowTutorial(false);
        museum = MuseumManager::Instance;
        population = VisitorManager::Instance;
        OpenEveryRoom();
        HangEveryLocation();
        BuildNavigation();
    }
    ~ShippedMuseum() {
        world.DestroyAllNow();
        engine::SettingsStore::SetMain(nullptr);
        store_.Close();
        std::remove(storePath_.c_str());
    }

    // Visitors placed at random points of the given rooms (ids), each with a tour of those rooms'
    // painting lines in random order (all rooms: the game's own tour).
    void Spawn(int count, const std::vector<int>& rooms) {
        std::vector<engine::Handle<WaitingQueueController>> queues;
        for (auto& room : museum->museumRoomControllers)
            if (std::find(rooms.begin(), rooms.end(), room->roomId) != rooms.end())
                for (auto& location : room->paintingLocationControllers)
                    queues.emplace_back(location->gameObject().GetComponent<WaitingQueueController>());
        const bool everyRoom = rooms.size() == museum->museumRoomControllers.size();
        auto entrance = population->entranceQueueController;
        population->entranceQueueController.reset(); // a tour stop that is missing counts as done
        for (int i = 0; i < count; ++i) {
            const engine::TemplateRef& prefab = population->visitorPrefabs[static_cast<size_t>(i) % 3];
            engine::GameObject* o =
                engine::SceneIO::Instantiate(world, prefab, population->visitorsTransform.get());
            int room = rooms[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(rooms.size())))];
            Vec3 centre = museum->GetMuseumRoomController(room)
                              ->paintingLocationControllers.front()
                              ->transform()
                              .position();
            float cx = std::round(centre.x / 14) * 14;
            o->transform().SetPosition(
                {cx + engine::Random::Range(-5.0f, 5.0f), 0, engine::Random::Range(-5.0f, 5.0f)});
            auto* visitor = o->GetComponent<VisitorController>();
            population->visitorControllers.emplace_back(visitor);
            visitor->action = std::make_unique<VisitorAction>(
                visitor, everyRoom ? museum->GetRandomPaintingTour() : curator::Extensions::Shuffle(queues));
            visitor->action->MakeAction(VisitorAction::ActionType::Start);
        }
        population->entranceQueueController = entrance;
        arrived_ = engine::Time::timeAsDouble();
    }

    void Run(int frames) {
        for (int i = 0; i < frames; ++i)
            world.Frame(kFrame);
    }
    // Runs on until this many game seconds have passed since the visitors arrived.
    void RunUntil(double seconds) {
        while (engine::Time::timeAsDouble() - arrived_ < seconds)
            world.Frame(kFrame);
    }

    Figures Measure(int frames) {
        // The references start where the visitors stand, with the visitors' own settings, each on a
        // path to a painting's line in another room: so they walk the whole measured stretch, as the
        // touring visitors do, whatever each visitor happens to be doing when it starts.
        std::vector<Vec3> lines;
        for (auto& room : museum->museumRoomControllers)
            for (auto& location : room->paintingLocationControllers)
                lines.push_back(
                    location->gameObject().GetComponent<WaitingQueueController>()->GetDestination(0));
        std::vector<bench::BareAgent> bare;
        std::vector<std::vector<Vec3>> paths;
        for (auto& handle : population->visitorControllers) {
            engine::NavMeshAgent* agent = handle->navMeshAgent.get();
            const Vec3 at = handle->transform().position();
            std::vector<Vec3> corners;
            for (int tries = 0; tries < 20 && corners.size() < 2; ++tries) {
                Vec3 to =
                    lines[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(lines.size())))];
                engine::NavMeshPath path;
                if (glm::distance(to, at) > 14 && engine::NavMesh::CalculatePath(at, to, path) &&
                    path.status == engine::NavMeshPathStatus::PathComplete)
                    corners = path.corners;
            }
            if (corners.size() < 2) corners = {at, agent->destination()};
            bench::BareAgent a = bench::BareAgent::Along(corners, agent->stoppingDistance);
            a.speed = agent->speed;
            a.acceleration = agent->acceleration;
            a.angularSpeed = agent->angularSpeed;
            bare.push_back(std::move(a));
            paths.push_back(std::move(corners));
        }
        // Kept for the whole measurement: the Detour loop's query points into it.
        const std::shared_ptr<engine::NavMeshData> reference = ReferenceNavMesh();
        References refs(*reference->navMesh(), paths, bare);
        Figures f;
        f.corridorWalking = static_cast<int>(paths.size());
        // In rounds of a few frames of each loop, one loop after the other within a round so that no
        // loop starts each frame in caches the previous one filled with its own data; the median
        // round of each stands for it, so that a burst of other programs on the shared machine
        // moves no figure.
        constexpr int kRounds = 15;
        std::vector<double> ours, base, corridor;
        // Whole physics steps in every round: the physics runs every sixth frame, and with rounds of
        // four frames two rounds in three carried a step, so the median round did too and charged a
        // step to every fourth frame instead of every sixth.
        const int stepEvery =
            std::max(1, static_cast<int>(std::lround(engine::Time::fixedDeltaTime() / kFrame)));
        const int perRound = std::max(1, (frames / kRounds + stepEvery - 1) / stepEvery) * stepEvery;
        for (int round = 0; round < kRounds; ++round) {
            refs.Reset();
            double t0 = Now();
            for (int i = 0; i < perRound; ++i)
                world.Frame(kFrame);
            double t1 = Now();
            for (int i = 0; i < perRound; ++i)
                refs.StepBare(kFrame);
            double t2 = Now();
            for (int i = 0; i < perRound; ++i)
                refs.StepCorridor(kFrame);
            double t3 = Now();
            ours.push_back((t1 - t0) / perRound);
            base.push_back((t2 - t1) / perRound);
            corridor.push_back((t3 - t2) / perRound);
            f.corridorWalking = std::min(f.corridorWalking, refs.corridorWalking());
        }
        f.visitors = population->GetVisitorsCount();
        for (auto& handle : population->visitorControllers) {
            f.walking += handle->IsWalking();
            f.waiting += handle->state == VisitorController::State::Waiting;
        }
        f.garbage = population->GetGarbageItems();
        for (auto& handle : population->garbageItemControllers)
            if (GarbageItemController* item = handle.get();
                item && !item->hasBeenStopped && !item->hasBeenGrabbed) {
                ++f.garbageMoving;
                f.garbageBelow += item->transform().position().y < -0.5f;
            }
        f.cash = static_cast<int>(world.FindObjectsOfType<CashController>().size());
        const engine::Vec2 screen = engine::Camera::ScreenSize();
        for (auto* bubble : world.FindObjectsOfType<VisitorBubbleController>()) {
            if (!bubble->enabled() || !bubble->panel) continue;
            ++f.bubbles;
            const Vec3 at = bubble->panel->transform().position();
            f.bubblesOnScreen += at.x >= 0 && at.x <= screen.x && at.y >= 0 && at.y <= screen.y;
        }
        f.seconds = engine::Time::timeAsDouble() - arrived_;
        f.framePerFrame = Median(ours);
        f.barePerFrame = Median(base);
        f.corridorPerFrame = Median(corridor);
        return f;
    }

    engine::World world;
    MuseumManager* museum = nullptr;
    VisitorManager* population = nullptr;

private:
    // Every room spot paid, both ways: the rooms read their pairs from the store.
    void OpenEveryRoom() {
        for (auto& room : museum->museumRoomControllers) {
            for (auto& spot : room->actionSpotControllers) {
                UserManager::Instance->SetRoomCashLeft(spot->fromRoomId, spot->toRoomId, 0);
                UserManager::Instance->SetRoomCashLeft(spot->toRoomId, spot->fromRoomId, 0);
            }
            room->gameObject().SetActive(true);
        }
        for (auto* door : world.FindObjectsOfType<MuseumDoorController>())
            door->OpenDoor(true);
    }

    void HangEveryLocation() {
        int i = 0;
        for (PaintingLocationController* location : museum->GetOpenLocations()) {
            auto* painting = world.CreateObject("Painting")->AddComponent<PaintingController>();
            painting->identifier = "bench-" + std::to_string(i);
            painting->rarity = static_cast<PaintingRarity>(i++ % 4);
            location->AttachPainting(painting, false);
            painting->maxVisitorsCount = 1 << 30; // never dirty: every visitor is served
        }
    }

    // The same build as the game's (same sources, bounds and settings; builds repeat exactly), kept for
    // the Detour loop, which needs the mesh itself.
    std::shared_ptr<engine::NavMeshData> ReferenceNavMesh() {
        engine::Bounds bounds = museum->GetNavMeshBounds();
        auto sources = engine::NavMeshBuilder::CollectSources(
            bounds, engine::Layers::Mask(engine::Layers::NameToLayer("NavMeshSurface")), 0);
        return engine::NavMeshBuilder::BuildNavMeshData(engine::NavMesh::GetSettingsByIndex(0), sources,
                                                        bounds);
    }

    void BuildNavigation() {
        museum->BuildNavMesh(0);
        for (int i = 0; i < 20000 && museum->runningNavMeshBuilds > 0; ++i) {
            world.Frame(kFrame);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    }

    std::string storePath_ = "/tmp/curator-museum-bench-" + std::to_string(getpid()) + ".db";
    engine::SettingsStore store_;
    double arrived_ = 0;
};

struct FreshAndSettled {
    Figures fresh, settled;
};

constexpr int kFreshWarmFrames = 120;
constexpr int kFreshFrames = 300;
constexpr double kSettleSeconds = 30; // after the visitors arrive, before the settled window
constexpr int kSettledFrames = 3000;  // 10 game seconds

// fresh only: the short window alone, without settling.
FreshAndSettled Measure(int visitors, const std::vector<int>& rooms, int settledFrames, bool freshOnly,
                        int freshFrames = kFreshFrames) {
    ShippedMuseum m;
    m.Spawn(visitors, rooms);
    FreshAndSettled out;
    m.Run(kFreshWarmFrames);
    out.fresh = m.Measure(freshFrames);
    if (freshOnly) return out;
    m.RunUntil(kSettleSeconds);
    out.settled = m.Measure(settledFrames);
    return out;
}

void PrintState(const char* name, const Figures& f) {
    std::printf("  %s (%.1f game s after arrival): %d visitors, %d walking, %d in lines, %d garbage items "
                "lying (%d not at rest, %d of them below the floor), %d cash pickups, %d bubbles showing (%d "
                "on screen)\n",
                name, f.seconds, f.visitors, f.walking, f.waiting, f.garbage, f.garbageMoving, f.garbageBelow,
                f.cash, f.bubbles, f.bubblesOnScreen);
}

void PrintAgainstReferences(const char* name, const Figures& f, int agents) {
    std::printf("  %s: frame %.3f ms; against the Detour corridor loop %.3f ms: ratio %.2f (goal <= 1.25); "
                "against the corner loop on flat arrays %.3f ms: ratio %.2f\n",
                name, f.framePerFrame * 1e3, f.corridorPerFrame * 1e3, f.framePerFrame / f.corridorPerFrame,
                f.barePerFrame * 1e3, f.framePerFrame / f.barePerFrame);
    // A reference that walks fewer agents is cheaper: the ratio would then err against us.
    if (f.corridorWalking < agents * 9 / 10)
        std::printf(
            "    (only %d of the Detour loop's %d agents walked a whole round: the ratio errs against "
            "us)\n",
            f.corridorWalking, agents);
}

void Report(const char* title, const FreshAndSettled& r, int agents, bool freshOnly) {
    std::printf("%s\n", title);
    PrintState("fresh", r.fresh);
    if (!freshOnly) PrintState("settled", r.settled);
    PrintAgainstReferences("fresh", r.fresh, agents);
    if (!freshOnly) PrintAgainstReferences("settled", r.settled, agents);
    std::fflush(stdout);
}

double PerVisitor(const Figures& f) {
    return f.framePerFrame / std::max(1, f.visitors);
}

} // namespace

int main(int argc, char** argv) {
    // No argument: 1,000 and 10,000 visitors, fresh and settled. "small" measures only the 1,000,
    // "large" only the 10,000, for a profiler ("large 9000" measures 9,000 settled frames, so that
    // they outweigh the setup in a profile); "fresh" only the short window right after arrival, at
    // both sizes (the quick figure of earlier rounds); "crowd" 1,000 visitors crowding room 1 against
    // 1,000 spread; "sizes" the settled cost per visitor from 500 to 10,000 visitors, which shows where
    // it starts to grow.
    const std::string only = argc > 1 ? argv[1] : "";
    const int frames = argc > 2 ? std::max(60, std::atoi(argv[2])) : kSettledFrames;
    const std::vector<int> all = {1, 2, 3, 4, 5};
    if (only == "sizes") {
        for (int n : {500, 1000, 2000, 3000, 4000, 6000, 8000, 10000}) {
            FreshAndSettled r = Measure(n, all, frames, false);
            std::printf("%6d visitors: settled frame %.3f ms, per visitor %.3f us (%d present); fresh %.3f "
                        "us\n",
                        n, r.settled.framePerFrame * 1e3, PerVisitor(r.settled) * 1e6, r.settled.visitors,
                        PerVisitor(r.fresh) * 1e6);
            std::fflush(stdout);
        }
        return 0;
    }
    if (only == "crowd") {
        FreshAndSettled spread = Measure(1000, all, frames, false);
        FreshAndSettled crowd = Measure(1000, {1}, frames, false);
        Report("museum, 1,000 visitors crowding room 1:", crowd, 1000, false);
        std::printf("  crowded against spread: fresh %.2f, settled %.2f (goal <= 2)\n",
                    crowd.fresh.framePerFrame / spread.fresh.framePerFrame,
                    crowd.settled.framePerFrame / spread.settled.framePerFrame);
        return 0;
    }
    const bool freshOnly = only == "fresh";
    FreshAndSettled small{}, large{};
    if (only != "large") {
        small = Measure(1000, all, frames, freshOnly);
        Report("museum, 1,000 visitors touring:", small, 1000, freshOnly);
    }
    if (only == "small") return 0;
    large = Measure(10000, all, frames, freshOnly);
    Report("museum, 10,000 visitors touring:", large, 10000, freshOnly);
    if (only == "large") return 0;
    std::printf("per visitor at 10,000 against at 1,000: fresh %.3f us against %.3f, ratio %.2f", //
                PerVisitor(large.fresh) * 1e6, PerVisitor(small.fresh) * 1e6,
                PerVisitor(large.fresh) / PerVisitor(small.fresh));
    if (!freshOnly)
        std::printf("; settled %.3f us against %.3f, ratio %.2f", PerVisitor(large.settled) * 1e6,
                    PerVisitor(small.settled) * 1e6, PerVisitor(large.settled) / PerVisitor(small.settled));
    std::printf(" (goal <= 1.2)\n");
    return 0;
}
