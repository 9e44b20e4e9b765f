/*
 * Builds a small museum in code and steps its world frame by frame. The constructor prepares the
 * random seed, the clock and a scratch store before it creates the objects, then wires user,
 * museum, population and one room together. Tests add floors, queues and paintings, build the
 * navigation over them, and drive the game through the stepping helpers.
 */
#include "MuseumFixture.h"

#include "engine/Layers.h"
#include "engine/Random.h"
#include "engine/SceneIO.h"
#include "engine/Time.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "museum/MuseumRoomController.h"
#include "museum/VisitorController.h"

#include <chrono>
#include <cstdio>
#include <thread>
#include <unistd.h>

namespace curator::test {

using engine::Vec3;

MuseumFixture::MuseumFixture(uint64_t seed) {
    engine::Random::Seed(seed);
    engine::Time::Reset();
    // The process id keeps test processes that run side by side from sharing a store; the removal
    // clears what an earlier process with the same id may have left.
    storePath_ = "/tmp/curator-museum-test-" + std::to_string(getpid()) + ".db";
    std::remove(storePath_.c_str());
    store.Open(storePath_);
    engine::SettingsStore::SetMain(&store);
    user = world.CreateObject("User")->AddComponent<UserManager>();
    user->SetShouldShowTutorial(false);
    engine::GameObject* m = world.CreateObject("Museum");
    museum = m->AddComponent<MuseumManager>();
    population = m->AddComponent<VisitorManager>();
    population->visitorPrefabs = {engine::TemplateRef{"museum_visitor"}};
    population->itemPrefabs = {engine::TemplateRef{"museum_garbage"}};
    room = world.CreateObject("Room1", m)->AddComponent<MuseumRoomController>();
    museum->museumRoomControllers = {room};
}

MuseumFixture::~MuseumFixture() {
    // Members are destroyed in reverse order, the store before the world, so the objects are
    // cleared by hand while the store is still open. The main pointer is reset before the store
    // closes.
    world.DestroyAllNow();
    engine::SettingsStore::SetMain(nullptr);
    store.Close();
    std::remove(storePath_.c_str());
}

// The box is centred on `centre`, so its top lies at centre.y + size.y / 2: a centre at -0.1 with
// a thickness of 0.2 gives a floor at height 0.
engine::GameObject* MuseumFixture::MakeFloor(Vec3 centre, Vec3 size) {
    engine::GameObject* floor = world.CreateObject("Floor");
    floor->SetLayer(engine::Layers::NavMeshSurface);
    floor->transform().SetPosition(centre);
    floor->AddComponent<engine::BoxCollider>()->size = size;
    return floor;
}

WaitingQueueController* MuseumFixture::MakeQueue(const std::string& name, WaitingQueueType type,
                                                 Vec3 lineStart, int maxWaitingVisitors) {
    world.BeginBatch();
    engine::GameObject* object = world.CreateObject(name);
    // For a line start of (0, 0, -6) the queue object stands at z = -5, the line at -6 and the
    // cash at -4.
    object->transform().SetPosition(lineStart + Vec3(0, 0, 1));
    engine::GameObject* line = world.CreateObject("Queue", object);
    line->transform().SetPosition(lineStart);
    engine::GameObject* cash = world.CreateObject("Cash", object);
    cash->transform().SetPosition(lineStart + Vec3(0, 0, 2));
    auto* queue = object->AddComponent<WaitingQueueController>();
    queue->waitingQueueType = type;
    queue->maxWaitingVisitors = maxWaitingVisitors;
    queue->cashPrefab = engine::TemplateRef{"museum_cash"};
    queue->cashTransform = cash;
    world.EndBatch();
    return queue;
}

WaitingQueueController* MuseumFixture::MakePainting(const std::string& name, Vec3 lineStart,
                                                    PaintingRarity rarity, bool hang) {
    WaitingQueueController* queue = MakeQueue(name, WaitingQueueType::Painting, lineStart);
    // The location shares the queue's object, which is how a test gets from one to the other.
    auto* location = queue->gameObject().AddComponent<PaintingLocationController>();
    location->identifier = name;
    auto* painting = world.CreateObject(name + "_Painting")->AddComponent<PaintingController>();
    painting->identifier = name + "_Painting";
    painting->rarity = rarity;
    painting->maxVisitorsCount = 100;
    // Without `hang` the painting still exists in the world, but its location stays empty.
    if (hang) location->AttachPainting(painting, false);
    room->paintingLocationControllers.emplace_back(location);
    return queue;
}

PaintingController* PaintingOf(WaitingQueueController* queue) {
    return queue->GetPaintingController();
}

void MuseumFixture::MakeEntranceAndExits() {
    entrance = MakeQueue("Entrance", WaitingQueueType::Entrance, Vec3(0, 0, -6));
    exits = {MakeQueue("Exit1", WaitingQueueType::Exit, Vec3(-8, 0, -9)),
             MakeQueue("Exit2", WaitingQueueType::Exit, Vec3(8, 0, -9))};
    population->entranceQueueController = entrance;
    population->exitQueueControllers = {exits[0], exits[1]};
}

void MuseumFixture::BuildNavigation() {
    museum->BuildNavMesh(0);
    WaitForRebuilds();
}

bool MuseumFixture::WaitForRebuilds(float dt) {
    // The build runs on worker threads in real time while a frame here costs next to nothing: give it
    // real time between frames, with a cap so that a hung build fails the test instead of hanging it.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // At least one frame runs before the counter is read, even when no build is under way at the
    // call.
    do {
        world.Frame(dt);
        if (museum->runningNavMeshBuilds == 0) return true;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

void MuseumFixture::Run(float seconds, const std::function<void()>& check, float dt) {
    // Summing dt can run past the time asked for: 0.05 s at 0.02 takes three frames, at t = 0,
    // 0.02 and 0.04.
    for (float t = 0; t < seconds; t += dt) {
        world.Frame(dt);
        if (check) check();
    }
}

bool MuseumFixture::RunUntil(const std::function<bool()>& done, float maxSeconds, float dt) {
    for (float t = 0; t < maxSeconds; t += dt) {
        world.Frame(dt);
        if (done()) return true;
    }
    // When time runs out the condition is asked once more without another frame, so one that
    // counts its calls counts one extra.
    return done();
}

VisitorController* MuseumFixture::Spawn() {
    return population->SpawnVisitor(museum->GetRandomPaintingTour(), false);
}

int MuseumFixture::VisitorsInScene() const {
    // Counted from the world's objects and not from the population's own counter, so a test can
    // hold the two against each other.
    return static_cast<int>(world.FindObjectsOfType<VisitorController>().size());
}

} // namespace curator::test
