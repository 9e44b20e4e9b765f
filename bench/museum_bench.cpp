// The living museum's figures, measured side by side in one run on the shipped museum
// (assets/templates/museum.json) with every room open and every location hung:
//  - the game's whole frame (visitors, queues, triggers, navigation, animators, bubbles) with 1,000
//    visitors touring, against a bare corner-following loop over the same agents' paths;
//  - the cost per visitor at 10,000 against that at 1,000;
//  - all visitors crowding room 1 against the same number spread over the museum.
// Visitors are spawned directly, already inside, with tours of painting queues only (the entrance
// would hold them in one line), so that they walk from painting to painting the whole time.
#include "bench/FollowerLoops.h"
#include "core/UserManager.h"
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
#include "museum/MuseumDoorController.h"
#include "museum/MuseumManager.h"
#include "museum/MuseumRoomController.h"
#include "museum/VisitorAction.h"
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
    int walking = 0;
    int corridorWalking = 0; // the Detour loop's agents still walking at the end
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
        user_ = world.CreateObject("User")->AddComponent<UserManager>();
        user_->SetShouldShowTutorial(false);
        engine::SceneIO::LoadSceneJson(world,
                                       nlohmann::json::parse(R"({"objects": [{"name": "Game", "children": [
                {"template": "museum"}, {"template": "player"}]}]})"),
                                       "museum and player");
        museum = MuseumManager::Instance;
        population = VisitorManager::Instance;
        OpenEveryRoom();
        HangEveryLocation();
        // The benchmark spawns by itself.
        population->CancelInvoke();
        population->isWaitingToAddVisitor = true;
        BuildNavigation();
    }
    ~ShippedMuseum() {
        world.DestroyAllNow();
        engine::SettingsStore::SetMain(nullptr);
        store_.Close();
        std::remove(storePath_.c_str());
    }

    // Visitors placed at random points of the given rooms (ids), each with a tour of those rooms'
    // painting queues in random order.
    void Spawn(int count, const std::vector<int>& rooms) {
        std::vector<engine::Handle<WaitingQueueController>> queues;
        for (auto& room : museum->museumRoomControllers)
            if (std::find(rooms.begin(), rooms.end(), room->roomId) != rooms.end())
                for (auto& location : room->paintingLocationControllers)
                    queues.emplace_back(location->gameObject().GetComponent<WaitingQueueController>());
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
            visitor->action = std::make_unique<VisitorAction>(visitor, curator::Extensions::Shuffle(queues));
            visitor->action->MakeAction(VisitorAction::ActionType::Start);
        }
        population->entranceQueueController = entrance;
    }

    Figures Measure(int frames) {
        for (int i = 0; i < 120; ++i)
            world.Frame(kFrame);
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
        bench::CorridorFollowers corridors(*reference->navMesh(), paths, 0);
        for (size_t i = 0; i < bare.size(); ++i) {
            corridors.agent(i).speed = bare[i].speed;
            corridors.agent(i).acceleration = bare[i].acceleration;
            corridors.agent(i).angularSpeed = bare[i].angularSpeed;
            corridors.agent(i).stopping = bare[i].stopping;
        }
        std::vector<bench::BareOut> out(bare.size());
        Figures f;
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
            double t0 = Now();
            for (int i = 0; i < perRound; ++i)
                world.Frame(kFrame);
            double t1 = Now();
            for (int i = 0; i < perRound; ++i)
                bench::BareStep(bare, out, kFrame);
            double t2 = Now();
            for (int i = 0; i < perRound; ++i)
                corridors.Step(out, kFrame);
            double t3 = Now();
            ours.push_back((t1 - t0) / perRound);
            base.push_back((t2 - t1) / perRound);
            corridor.push_back((t3 - t2) / perRound);
        }
        for (auto& handle : population->visitorControllers)
            f.walking += handle->IsWalking();
        f.framePerFrame = Median(ours);
        f.barePerFrame = Median(base);
        f.corridorPerFrame = Median(corridor);
        f.corridorWalking = corridors.walking();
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
                user_->SetRoomCashLeft(spot->fromRoomId, spot->toRoomId, 0);
                user_->SetRoomCashLeft(spot->toRoomId, spot->fromRoomId, 0);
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
    UserManager* user_ = nullptr;
};

Figures Run(int visitors, const std::vector<int>& rooms, int frames) {
    ShippedMuseum m;
    m.Spawn(visitors, rooms);
    return m.Measure(frames);
}

} // namespace

int main(int argc, char** argv) {
    // "museum_bench small" measures only the 1,000-visitor frame, "large" only the 10,000, for a
    // profiler ("large 900" measures 900 frames, so that they outweigh the setup in a profile; "small
    // 9000" likewise); "sizes" the cost per visitor from 500 to 10,000 visitors, which shows where it
    // starts to grow.
    const std::string only = argc > 1 ? argv[1] : "";
    const int frames = argc > 2 ? std::max(15, std::atoi(argv[2])) : 60;
    const bool onlySmall = only == "small";
    const std::vector<int> all = {1, 2, 3, 4, 5};
    if (only == "sizes") { // per-visitor cost against the number of visitors
        for (int n : {500, 1000, 2000, 3000, 4000, 6000, 8000, 10000}) {
            Figures f = Run(n, all, std::max(60, 300000 / n));
            std::printf("%6d visitors: frame %.3f ms, per visitor %.3f us\n", n, f.framePerFrame * 1e3,
                        f.framePerFrame / n * 1e6);
            std::fflush(stdout);
        }
        return 0;
    }
    if (only == "large") {
        Figures large = Run(10000, all, frames);
        std::printf("museum, 10,000 visitors: frame %.3f ms; %d walking at the end\n",
                    large.framePerFrame * 1e3, large.walking);
        return 0;
    }
    Figures small = Run(1000, all, onlySmall && argc > 2 ? frames : 300);
    std::printf("museum, 1,000 visitors touring: frame %.3f ms (goal < 3.3 ms); %d walking at the end\n",
                small.framePerFrame * 1e3, small.walking);
    std::printf(
        "  against the Detour corridor loop %.3f ms: ratio %.2f (goal <= 1.25); %d of its agents walking "
        "at the end\n",
        small.corridorPerFrame * 1e3, small.framePerFrame / small.corridorPerFrame, small.corridorWalking);
    // A reference that walks fewer agents is cheaper: the ratio would then err against us.
    if (small.corridorWalking < 900)
        std::printf("  (%d of the Detour loop's agents stopped before the end: the ratio errs against us)\n",
                    1000 - small.corridorWalking);
    std::printf("  against the corner loop on flat arrays %.3f ms: ratio %.2f\n", small.barePerFrame * 1e3,
                small.framePerFrame / small.barePerFrame);
    if (onlySmall) return 0;
    Figures large = Run(10000, all, 60);
    double perSmall = small.framePerFrame / 1000, perLarge = large.framePerFrame / 10000;
    std::printf(
        "museum, 10,000 visitors: frame %.3f ms, per visitor %.3f us against %.3f us at 1,000, ratio %.2f "
        "(goal <= 1.2); %d walking at the end\n",
        large.framePerFrame * 1e3, perLarge * 1e6, perSmall * 1e6, perLarge / perSmall, large.walking);
    Figures crowd = Run(1000, {1}, 300);
    std::printf(
        "museum, 1,000 visitors crowding room 1: frame %.3f ms against %.3f ms spread, ratio %.2f (goal <= "
        "2)\n",
        crowd.framePerFrame * 1e3, small.framePerFrame * 1e3, crowd.framePerFrame / small.framePerFrame);
    return 0;
}
