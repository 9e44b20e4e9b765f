// The museum as the game ships it (assets/templates/museum.json), with paintings hung in code.
#include "core/UserManager.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/SceneIO.h"
#include "engine/SettingsStore.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/navigation/NavMesh.h"
#include "museum/MuseumManager.h"
#include "museum/MuseumRoomController.h"
#include "museum/VacuumCleanerController.h"
#include "museum/VisitorController.h"
#include "museum/VisitorManager.h"
#include "museum/WaitingQueueController.h"
#include "paintings/PaintingController.h"
#include "paintings/PaintingLocationController.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <thread>
#include <unistd.h>

namespace curator::test {
namespace {

using engine::Vec3;

struct ShippedMuseum {
    engine::World world;
    engine::SettingsStore store;
    std::string storePath = "/tmp/curator-museum-scene-" + std::to_string(getpid()) + ".db";
    UserManager* user = nullptr;
    MuseumManager* museum = nullptr;
    VisitorManager* population = nullptr;
    engine::GameObject* root = nullptr;

    explicit ShippedMuseum(uint64_t seed) {
        engine::Random::Seed(seed);
        engine::Time::Reset();
        std::remove(storePath.c_str());
        store.Open(storePath);
        engine::SettingsStore::SetMain(&store);
        user = world.CreateObject("User")->AddComponent<UserManager>();
        user->SetShouldShowTutorial(false);
        std::string error;
        root = engine::SceneIO::Instantiate(world, engine::TemplateRef{"museum"}, nullptr, &error);
        EXPECT_TRUE(root) << error;
        museum = MuseumManager::Instance;
        population = VisitorManager::Instance;
    }
    ~ShippedMuseum() {
        world.DestroyAllNow();
        engine::SettingsStore::SetMain(nullptr);
        store.Close();
        std::remove(storePath.c_str());
    }

    std::vector<PaintingLocationController*> Locations(bool openOnly) const {
        std::vector<PaintingLocationController*> out;
        for (auto& room : museum->museumRoomControllers)
            if (room && (!openOnly || room->IsOpen()))
                for (auto& location : room->paintingLocationControllers)
                    if (location) out.push_back(location.get());
        return out;
    }

    void HangPaintings() {
        int i = 0;
        const PaintingRarity rarities[] = {PaintingRarity::Normal, PaintingRarity::Rare, PaintingRarity::Epic,
                                           PaintingRarity::Legendary};
        for (PaintingLocationController* location : Locations(true)) {
            engine::GameObject* o = world.CreateObject("Painting" + std::to_string(i));
            auto* painting = o->AddComponent<PaintingController>();
            painting->identifier = "painting-" + std::to_string(i);
            painting->rarity = rarities[i % 4];
            location->AttachPainting(painting, false);
            ++i;
        }
    }

    void BuildNavigation() {
        museum->BuildNavMesh(0);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        do {
            world.Frame(0.02f);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        } while (museum->runningNavMeshBuilds > 0 && std::chrono::steady_clock::now() < deadline);
        ASSERT_EQ(museum->runningNavMeshBuilds, 0);
    }

    std::vector<WaitingQueueController*> Queues() const {
        std::vector<WaitingQueueController*> queues = world.FindObjectsOfType<WaitingQueueController>();
        return queues;
    }
};

bool OnFloor(Vec3 point) {
    engine::NavMeshHit hit;
    return engine::NavMesh::SamplePosition(point, hit, 0.3f) &&
           glm::distance(Vec3(hit.position.x, 0, hit.position.z), Vec3(point.x, 0, point.z)) < 0.05f;
}

TEST(MuseumScene, EveryLineStandsOnTheWalkableFloorAndServedVisitorsFaceWhatTheyQueueFor) {
    ShippedMuseum m(3);
    ASSERT_TRUE(m.museum && m.population);
    ASSERT_EQ(m.museum->museumRoomControllers.size(), 5u);
    // Walk every room, not only the open one.
    for (auto& room : m.museum->museumRoomControllers)
        room->gameObject().SetActive(true);
    m.BuildNavigation();

    auto locations = m.Locations(false);
    ASSERT_EQ(locations.size(), 4u + 5 + 5 + 6 + 6);
    std::map<std::string, int> identifiers;
    for (PaintingLocationController* location : locations) {
        SCOPED_TRACE(location->gameObject().name());
        ++identifiers[location->identifier];
        auto* queue = location->gameObject().GetComponent<WaitingQueueController>();
        ASSERT_TRUE(queue && queue->IsPainting());
        ASSERT_TRUE(location->locationTarget && location->arrowSign);
        for (int slot = 0; slot <= queue->maxWaitingVisitors; ++slot)
            EXPECT_TRUE(OnFloor(queue->GetDestination(slot))) << "slot " << slot;
        Vec3 towardsPicture = location->locationTarget->transform().position() - queue->GetDestination(0);
        towardsPicture.y = 0;
        EXPECT_GT(glm::dot(-queue->transform().right(), glm::normalize(towardsPicture)), 0.95f);
        // A hung picture's front (-z of the target) faces the room, where its line stands.
        EXPECT_GT(glm::dot(-location->locationTarget->transform().forward(), glm::normalize(-towardsPicture)),
                  0.95f);
    }
    for (auto& [id, count] : identifiers)
        EXPECT_EQ(count, 1) << id << " keys one stored painting only";

    WaitingQueueController* entrance = m.population->entranceQueueController.get();
    ASSERT_TRUE(entrance && entrance->IsEntrance());
    for (int slot = 0; slot <= entrance->maxWaitingVisitors; ++slot)
        EXPECT_TRUE(OnFloor(entrance->GetDestination(slot))) << "entrance slot " << slot;
    ASSERT_EQ(m.population->exitQueueControllers.size(), 2u);
    for (auto& exit : m.population->exitQueueControllers)
        EXPECT_TRUE(OnFloor(exit->GetDestination(0)));
}

// A long seeded day: the receptionist and the robot are hired, every painting of room 1 hangs. The
// invariants hold on every frame; once spawning stops, everyone still inside finds the way out.
TEST(MuseumScene, ALongDayKeepsEveryVisitorInOneLineAndEveryoneLeavesInTheEnd) {
    ShippedMuseum m(11);
    ASSERT_TRUE(m.museum && m.population);
    m.HangPaintings();
    m.BuildNavigation();
    WaitingQueueController* entrance = m.population->entranceQueueController.get();
    entrance->Activate(true);
    VacuumCleanerController* robot = m.population->vacuumCleanerController.get();
    ASSERT_TRUE(robot);
    robot->Activate(true);
    auto queues = m.Queues();

    int maxGarbage = 0, maxVisitors = 0;
    auto check = [&] {
        auto visitors = m.world.FindObjectsOfType<VisitorController>();
        ASSERT_EQ(static_cast<int>(visitors.size()), m.population->GetVisitorsCount());
        maxVisitors = std::max(maxVisitors, m.population->GetVisitorsCount());
        maxGarbage = std::max(maxGarbage, m.population->GetGarbageItems());
        for (VisitorController* visitor : visitors) {
            int lines = 0;
            for (WaitingQueueController* q : queues)
                lines += q->IndexOf(visitor) >= 0;
            ASSERT_LE(lines, 1) << "a visitor stands in two lines";
        }
    };
    for (int frame = 0; frame < 150 * 50; ++frame) {
        m.world.Frame(0.02f);
        check();
        if (HasFatalFailure()) return;
    }
    EXPECT_GE(m.population->totalVisitorsCount, 10) << "the museum lives";
    EXPECT_GE(maxVisitors, 5);
    EXPECT_FALSE(entrance->cashIndexes.empty());
    EXPECT_GT(maxGarbage, 0) << "visitors inside drop garbage now and then";

    // No more spawns: the scheduler believes one is always pending.
    m.population->CancelInvoke("AddVisitor");
    m.population->isWaitingToAddVisitor = true;
    bool empty = false;
    for (int frame = 0; frame < 150 * 50 && !empty; ++frame) {
        m.world.Frame(0.02f);
        check();
        if (HasFatalFailure()) return;
        empty = m.population->GetVisitorsCount() == 0;
    }
    EXPECT_TRUE(empty) << m.population->GetVisitorsCount() << " visitors never left";
    for (WaitingQueueController* q : queues)
        EXPECT_TRUE(q->waitingVisitors.empty()) << q->gameObject().name();
}

} // namespace
} // namespace curator::test
