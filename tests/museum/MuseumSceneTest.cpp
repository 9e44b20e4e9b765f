// The museum as the game ships it (assets/templates/museum.json, with the player's template whose
// spots it lists), with paintings hung in code.
#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "core/TagManager.h"
#include "core/UserManager.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Random.h"
#include "engine/RenderSettings.h"
#include "engine/SceneIO.h"
#include "engine/SettingsStore.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "museum/DecorController.h"
#include "museum/GarbageController.h"
#include "museum/GarbageItemController.h"
#include "museum/MuseumDoorController.h"
#include "museum/MuseumManager.h"
#include "museum/MuseumRoomController.h"
#include "museum/MuseumRoomDoorController.h"
#include "museum/VacuumCleanerController.h"
#include "museum/VisitorController.h"
#include "museum/VisitorManager.h"
#include "museum/WaitingQueueController.h"
#include "museum/WarehouseDoorController.h"
#include "paintings/PaintingController.h"
#include "paintings/PaintingLocationController.h"
#include "player/HireSpotController.h"
#include "player/PlayerController.h"
#include "player/SpotController.h"
#include "services/LightManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <thread>
#include <unistd.h>

namespace curator::test {
namespace {

using engine::Vec3;

// The shipped scene with a store of its own for each test. The store is open and set as the main
// one before the user record is created, and the record is filled before the scene loads, so the
// rooms and spots meet the stored payments from their first moment.
struct ShippedMuseum {
    engine::World world;
    engine::SettingsStore store;
    std::string storePath = "/tmp/curator-museum-scene-" + std::to_string(getpid()) + ".db";
    UserManager* user = nullptr;
    MuseumManager* museum = nullptr;
    VisitorManager* population = nullptr;
    engine::GameObject* root = nullptr;

    // `stored` writes to the player record before the scene is built, as an earlier run would have.
    explicit ShippedMuseum(uint64_t seed, const std::function<void(UserManager&)>& stored = {}) {
        engine::Random::Seed(seed);
        engine::Time::Reset();
        std::remove(storePath.c_str());
        store.Open(storePath);
        engine::SettingsStore::SetMain(&store);
        user = world.CreateObject("User")->AddComponent<UserManager>();
        user->SetShouldShowTutorial(false);
        if (stored) stored(*user);
        // The museum refers to the player's unlock spots: both templates, as the game places them.
        auto loaded = engine::SceneIO::LoadSceneJson(
            world, nlohmann::json::parse(R"({"objects": [{"name": "Game", "children": [
                {"template": "museum"}, {"template": "player"}]}]})"),
            "museum and player");
        // A constructor cannot use the ASSERT macros, which return from the function, so a failed
        // load is only recorded here and tests check the pointers they need themselves.
        EXPECT_TRUE(loaded) << loaded.error;
        root = world.Find("Game/Museum");
        museum = MuseumManager::Instance;
        population = VisitorManager::Instance;
    }
    ~ShippedMuseum() {
        // The objects go first, while their store is still open; the store member would otherwise
        // be destroyed before the world.
        world.DestroyAllNow();
        engine::SettingsStore::SetMain(nullptr);
        store.Close();
        std::remove(storePath.c_str());
    }

    // Collects the locations room by room in the order the museum lists them, passing over empty
    // handles. With `openOnly` a room counts only if it is open at the moment of the call.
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
        // Only locations in open rooms get a painting. The rarity repeats after four: the four
        // locations of room 1 get one of each, and a fifth would start again with Normal. The
        // running number keeps the identifiers distinct.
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
        // A failed ASSERT leaves only this function; the calling test carries on with the failure
        // recorded.
        ASSERT_EQ(museum->runningNavMeshBuilds, 0);
    }

    std::vector<WaitingQueueController*> Queues() const {
        std::vector<WaitingQueueController*> queues = world.FindObjectsOfType<WaitingQueueController>();
        return queues;
    }
};

// Samples the navigation mesh in a sphere 0.3 wider than the tolerance, then compares x and z
// alone. The extra reach lets the point lie somewhat above or below the mesh: with 0.05 the search
// goes out to 0.35, but the hit may be off by less than 0.05 sideways.
bool OnFloor(Vec3 point, float within = 0.05f) {
    engine::NavMeshHit hit;
    return engine::NavMesh::SamplePosition(point, hit, 0.3f + within) &&
           glm::distance(Vec3(hit.position.x, 0, hit.position.z), Vec3(point.x, 0, point.z)) < within;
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
    // The hire spots' squares, which take the player's cash while it stands on them.
    std::vector<std::pair<Vec3, Vec3>> spots; // centre, half size
    for (auto* spot : m.world.FindObjectsOfType<HireSpotController>())
        if (auto* box = spot->gameObject().GetComponent<engine::BoxCollider>())
            spots.emplace_back(spot->transform().TransformPoint(box->center), box->size * 0.5f);
    // The three staff spots, and the first decor spot of each of rooms 2 to 5's two places.
    ASSERT_EQ(spots.size(), 3u + 4 * 2);
    // Every decor spot, the finer pieces' too, lies on the floor the player walks.
    for (auto& room : m.museum->museumRoomControllers)
        for (auto& spot : room->decorSpotControllers) {
            ASSERT_TRUE(spot);
            EXPECT_TRUE(OnFloor(spot->transform().position(), 0.2f)) << spot->gameObject().name();
        }
    std::map<std::string, int> identifiers;
    for (PaintingLocationController* location : locations) {
        SCOPED_TRACE(location->gameObject().name());
        ++identifiers[location->identifier];
        auto* queue = location->gameObject().GetComponent<WaitingQueueController>();
        ASSERT_TRUE(queue && queue->IsPainting());
        ASSERT_TRUE(location->locationTarget && location->arrowSign);
        for (int slot = 0; slot <= queue->maxWaitingVisitors; ++slot)
            EXPECT_TRUE(OnFloor(queue->GetDestination(slot))) << "slot " << slot;
        // The cash stack's ground places lie within the player's reach of the walkable floor, never
        // inside furniture, where a note could not be picked up.
        for (int k = 0; k < 9; ++k) {
            Vec3 place = queue->GetCashPlace(k);
            EXPECT_TRUE(OnFloor(place, 0.4f)) << "cash place " << k;
            // Collecting it never puts the player on a hire spot's square.
            for (auto& [centre, half] : spots) {
                float dx = std::max(0.0f, std::abs(place.x - centre.x) - half.x);
                float dz = std::max(0.0f, std::abs(place.z - centre.z) - half.z);
                EXPECT_GT(std::hypot(dx, dz), 0.45f)
                    << "cash place " << k << " by the spot at " << centre.x << ", " << centre.z;
            }
        }
        Vec3 towardsPicture = location->locationTarget->transform().position() - queue->GetDestination(0);
        towardsPicture.y = 0;
        EXPECT_GT(glm::dot(-queue->transform().right(), glm::normalize(towardsPicture)), 0.95f);
        // A hung picture faces its -z, turned as the target: into the room, where its line stands.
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
    // Read once and used on every frame, so the check covers the queues that exist now.
    auto queues = m.Queues();

    int maxGarbage = 0, maxVisitors = 0;
    auto check = [&] {
        auto visitors = m.world.FindObjectsOfType<VisitorController>();
        // The population's counter must agree with the visitors really in the world, on arrival
        // and on departure alike.
        ASSERT_EQ(static_cast<int>(visitors.size()), m.population->GetVisitorsCount());
        maxVisitors = std::max(maxVisitors, m.population->GetVisitorsCount());
        maxGarbage = std::max(maxGarbage, m.population->GetGarbageItems());
        for (VisitorController* visitor : visitors) {
            int lines = 0;
            // An index of 0 or more means the visitor stands in that line; the comparison adds 1
            // for each such line.
            for (WaitingQueueController* q : queues)
                lines += q->IndexOf(visitor) >= 0;
            ASSERT_LE(lines, 1) << "a visitor stands in two lines";
        }
    };
    // 150 * 50 frames of 0.02 s make 150 seconds of game time.
    for (int frame = 0; frame < 150 * 50; ++frame) {
        m.world.Frame(0.02f);
        check();
        // The ASSERTs in `check` return from the lambda alone, so the test has to ask for a fatal
        // failure and stop by itself.
        if (HasFatalFailure()) return;
    }
    EXPECT_GE(m.population->totalVisitorsCount, 10) << "the museum lives";
    EXPECT_GE(maxVisitors, 5);
    EXPECT_FALSE(entrance->cashIndexes.empty());
    EXPECT_GT(maxGarbage, 0) << "visitors inside drop garbage now and then";

    // No more spawns: the scheduler believes one is always pending.
    m.population->CancelInvoke("AddVisitor");
    // The cancelled call would have delivered the next visitor. With the flag left set, the
    // scheduler does not arrange a new one in its place.
    m.population->isWaitingToAddVisitor = true;
    bool empty = false;
    // The museum gets as much game time again to empty, and the loop ends at the first frame
    // without visitors.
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

// Visitors react to the museum's volumes only (inside, they drop litter); every other volume reacts to
// the player (or the litter the robot takes) alone, and is kept from the crowd by its layers: each
// must still meet the player's layer, and the museum's volumes the visitors'.
TEST(MuseumScene, VolumesMeetTheLayersOfWhatReactsToThem) {
    ShippedMuseum m(3);
    ASSERT_TRUE(engine::SceneIO::Instantiate(m.world, engine::TemplateRef{"paintings"}));
    const uint32_t visitors = engine::Layers::Mask(engine::Layers::Define("Visitor"));
    const uint32_t player = engine::Layers::Mask(engine::Layers::Default);
    int museumVolumes = 0, playerVolumes = 0;
    for (engine::Collider* c : m.world.FindObjectsOfType<engine::Collider>(true)) {
        if (!c->isTrigger) continue;
        const engine::GameObject& o = c->gameObject();
        SCOPED_TRACE(o.name());
        if (o.CompareTag(TagManager::INSIDE_MUSEUM) || o.CompareTag(TagManager::INSIDE_MUSEUM_TUTO)) {
            ++museumVolumes;
            EXPECT_TRUE(c->TouchMask() & visitors);
        } else if (o.GetComponent<WaitingQueueController>() || o.GetComponent<SpotController>() ||
                   o.GetComponent<PaintingController>() || o.GetComponent<GarbageController>() ||
                   o.GetComponent<VacuumCleanerController>() || o.GetComponent<WarehouseDoorController>()) {
            ++playerVolumes;
            EXPECT_TRUE(c->TouchMask() & player);
            EXPECT_FALSE(c->TouchMask() & visitors);
        }
    }
    EXPECT_EQ(museumVolumes, 2);
    EXPECT_GE(playerVolumes, 26 + 3 + 44 + 7) << "locations, the entrance and exits, paintings, spots";
}

// The game has one touch listener: a listener's volume that the player brushes on the way takes the
// touches from the square it stands on, and leaving it leaves nobody listening. So no two listener
// volumes on the floor may both be touched by the player's trigger at once.
TEST(MuseumScene, TouchListenerVolumesLieFartherApartThanThePlayersReach) {
    // The entrance hall alone, and every room open with the spots for their decor.
    for (bool allOpen : {false, true}) {
        SCOPED_TRACE(allOpen ? "every room open" : "room 1");
        ShippedMuseum m(5, [&](UserManager& user) {
            if (!allOpen) return;
            for (auto [a, b] : {std::pair{1, 2}, {2, 1}, {1, 3}, {3, 1}, {2, 4}, {4, 2}, {3, 5}, {5, 3}})
                user.SetRoomCashLeft(a, b, 0);
        });
        if (allOpen) {
            m.museum->StartGame();
            m.world.Frame(0.02f);
        }
        engine::GameObject* player = m.world.Find("Game/Player/Player");
        ASSERT_TRUE(player);
        float reach = 0;
        for (auto* c : player->GetComponentsInChildren<engine::CapsuleCollider>())
            if (c->isTrigger) reach = std::max(reach, 2 * c->radius);
        ASSERT_GT(reach, 0);
        struct Volume {
            std::string name;
            engine::Bounds box;
            bool museums; // the player's spots among themselves are the player template's to space
        };
        std::vector<Volume> volumes;
        auto add = [&](engine::Component* listener, bool museums) {
            auto* c = listener->gameObject().GetComponent<engine::Collider>();
            if (c && c->isTrigger) volumes.push_back({listener->gameObject().name(), c->bounds(), museums});
        };
        for (auto* q : m.world.FindObjectsOfType<WaitingQueueController>())
            add(q, true);
        for (auto* b : m.world.FindObjectsOfType<GarbageController>())
            add(b, true);
        for (auto* s : m.world.FindObjectsOfType<SpotController>())
            add(s, s->gameObject().name().starts_with("Decor_")); // decor spots are the museum's
        ASSERT_GT(volumes.size(), 10u);
        for (size_t i = 0; i < volumes.size(); ++i)
            for (size_t j = i + 1; j < volumes.size(); ++j) {
                if (!volumes[i].museums && !volumes[j].museums) continue;
                // With every room open, what is new there: the decor spots against the rest.
                if (allOpen && !volumes[i].name.starts_with("Decor_") &&
                    !volumes[j].name.starts_with("Decor_"))
                    continue;
                const engine::Bounds &a = volumes[i].box, &b = volumes[j].box;
                float dx = std::max({0.0f, b.min().x - a.max().x, a.min().x - b.max().x});
                float dz = std::max({0.0f, b.min().z - a.max().z, a.min().z - b.max().z});
                EXPECT_GT(std::hypot(dx, dz), reach) << volumes[i].name << " and " << volumes[j].name;
            }
    }
}

TEST(MuseumScene, TheBinTakesTheCarriedGarbageNewestFirstWhileTheFingerIsLifted) {
    ShippedMuseum m(5);
    auto* game = m.world.CreateObject("GameManager")->AddComponent<GameManager>();
    auto* player = m.world.Find("Game/Player/Player")->GetComponent<PlayerController>();
    game->playerController = player;
    auto* bin = m.world.Find("Game/Museum/GarbageBin")->GetComponent<GarbageController>();
    ASSERT_TRUE(bin && bin->garbageHoleTransform);
    m.BuildNavigation();
    for (int i = 0; i < 5; ++i)
        m.population->ThrowGarbageItem(Vec3(-2.0f + i, 0.6f, 2));
    // A copy in throwing order. The bin is compared against it later, and its handles show when
    // the items are destroyed.
    auto thrown = m.population->garbageItemControllers;
    m.world.Frame(0.02f);
    // Picked up while still tumbling: each must be carried once, not again at every touch on the way.
    for (auto& item : thrown)
        player->GrabItem(&item->gameObject());
    // 0.6 s of frames in which the items are carried; the count below shows that grabbing alone
    // does not take them off the population's list.
    for (int i = 0; i < 30; ++i)
        m.world.Frame(0.02f);
    ASSERT_EQ(m.population->GetGarbageItems(), 5) << "carried items still count until they reach the bin";

    bin->OnTouchUp(player->transform().position());
    m.world.Frame(0.012f); // one call at once, one 0.01 s later
    size_t early = bin->items.size();
    EXPECT_GE(early, 1u);
    EXPECT_LT(early, 5u);
    EXPECT_EQ(bin->items.front().get(), &thrown.back()->gameObject()) << "the newest item goes first";
    bin->OnTouchDown();
    // 0.2 s would be time enough for the remaining items at one every 0.01 s, so an unchanged size
    // shows that the flow really stopped.
    for (int i = 0; i < 10; ++i)
        m.world.Frame(0.02f);
    EXPECT_EQ(bin->items.size(), early) << "a touch stops the flow";
    bin->OnTouchUp(player->transform().position());
    for (int i = 0; i < 20; ++i)
        m.world.Frame(0.02f);
    ASSERT_EQ(bin->items.size(), 5u);
    // The bin holds the items in reverse throwing order, so entry i matches thrown[4 - i]. Its
    // list keeps five entries even after the objects are gone, and an item already destroyed is
    // compared as null.
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(bin->items[i].get(), thrown[4 - i] ? &thrown[4 - i]->gameObject() : nullptr) << i;
    EXPECT_EQ(m.population->GetGarbageItems(), 0);
    EXPECT_FALSE(player->IsCarryingItems());
    for (auto& item : thrown)
        EXPECT_FALSE(item) << "gone into the hole";
}

TEST(MuseumScene, RoomsOpenFromTheStoredPaymentsAndADoorwayOnlyOnceBothWaysArePaid) {
    ShippedMuseum m(5);
    ASSERT_TRUE(m.museum);
    MuseumRoomController* room1 = m.museum->GetMuseumRoomController(1);
    MuseumRoomController* room2 = m.museum->GetMuseumRoomController(2);
    ASSERT_TRUE(room1 && room2);
    auto* door = m.world.Find("Game/Museum/Doors/Door_1_2")->GetComponent<MuseumDoorController>();
    engine::GameObject* open = m.world.Find("Game/Museum/Doors/Door_1_2/Open");
    engine::GameObject* closed = m.world.Find("Game/Museum/Doors/Door_1_2/Closed");
    // A handle and not a plain pointer, because the spot is destroyed during the test and the
    // handle can still be asked afterwards.
    engine::Handle<engine::GameObject> spot(m.world.Find("Game/Player/Spots/NewRoom_1_2"));
    ASSERT_TRUE(door && open && closed && spot);
    EXPECT_EQ(door->door1->GetRoomId(), 1);
    EXPECT_EQ(door->door2->GetRoomId(), 2) << "room ids follow the rooms' sibling order";

    // Each case gives the cash left on the way from room 1 to 2 and on the way back. Only 0 counts
    // as paid: -1 and 250 both keep room 2 shut. The third case opens the room but not the
    // doorway, since the way back is still unpaid.
    struct Case {
        int paid12, paid21;
        bool roomOpen, doorOpen;
    } cases[] = {{-1, -1, false, false}, {250, -1, false, false}, {0, -1, true, false}, {0, 0, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.paid12 << " " << c.paid21);
        m.user->SetRoomCashLeft(1, 2, c.paid12);
        m.user->SetRoomCashLeft(2, 1, c.paid21);
        EXPECT_TRUE(room1->IsOpen()) << "room 1 is always open";
        EXPECT_EQ(room2->IsOpen(), c.roomOpen);
        // Brings the door in line with the payments just written; its Open and Closed children
        // must then show opposite states.
        door->UpdateDoor();
        EXPECT_EQ(open->activeSelf(), c.doorOpen);
        EXPECT_EQ(closed->activeSelf(), !c.doorOpen);
    }
    // The spot is expected to be gone after one more frame.
    m.world.Frame(0.02f);
    EXPECT_FALSE(spot) << "the open doorway takes its spot away";

    engine::GameObject* loose = m.world.CreateObject("LooseSide");
    EXPECT_EQ(loose->AddComponent<MuseumRoomDoorController>()->GetRoomId(), 1) << "a side without a room";
}

TEST(MuseumScene, RoomsBoughtInAnEarlierRunOpenAgainThoughTheirSpotsRemoveThemselves) {
    // Both directions are stored as paid for the pairs 1-2 and 2-4, so room 4 is reached through
    // room 2 while rooms 3 and 5 stay unpaid. This happens before the scene is built, when the
    // spots do not exist yet.
    ShippedMuseum m(5, [](UserManager& user) {
        for (auto [a, b] : {std::pair{1, 2}, {2, 1}, {2, 4}, {4, 2}})
            user.SetRoomCashLeft(a, b, 0);
    });
    m.world.Frame(0.02f);
    EXPECT_FALSE(m.world.Find("Game/Player/Spots/NewRoom_1_2")) << "bought spots remove themselves at start";
    EXPECT_TRUE(m.world.Find("Game/Player/Spots/NewRoom_1_3"));
    m.museum->StartGame();
    // Indexed by room id minus one: rooms 1, 2 and 4 are open.
    const bool open[] = {true, true, false, true, false};
    for (int id = 1; id <= 5; ++id) {
        EXPECT_EQ(m.museum->GetMuseumRoomController(id)->IsOpen(), open[id - 1]) << "room " << id;
        EXPECT_EQ(m.museum->GetMuseumRoomController(id)->gameObject().activeSelf(), open[id - 1])
            << "room " << id;
    }
    EXPECT_TRUE(m.world.Find("Game/Museum/Doors/Door_2_4/Open")->activeSelf());
    EXPECT_FALSE(m.world.Find("Game/Museum/Doors/Door_1_3/Open")->activeSelf());
    // The locations of rooms 1, 2 and 4, none of them holding a painting: 15 in all.
    EXPECT_EQ(m.museum->GetFreePaintingLocations(), 4 + 5 + 6);
}

TEST(MuseumScene, TheWarehouseDoorClosesOnceEveryLocationOfTheOpenRoomsHoldsAPainting) {
    ShippedMuseum m(5);
    WarehouseDoorController* door = m.museum->warehouseDoorController.get();
    ASSERT_TRUE(door);
    auto locations = m.Locations(true);
    ASSERT_EQ(locations.size(), 4u);
    for (size_t i = 0; i < locations.size(); ++i) {
        // Called before each painting is hung, so the door is seen open with 0 to 3 of the 4
        // locations filled. No call follows the last one, which leaves the closing to the
        // attachment itself.
        m.museum->UpdateWarehouseDoor();
        EXPECT_TRUE(door->isOpen) << i << " hung";
        EXPECT_TRUE(door->open->activeSelf());
        auto* painting = m.world.CreateObject("P")->AddComponent<PaintingController>();
        painting->identifier = "p" + std::to_string(i);
        locations[i]->AttachPainting(painting, false);
    }
    EXPECT_FALSE(door->isOpen) << "the attachment updates the door";
    EXPECT_TRUE(door->closed->activeSelf());
    EXPECT_EQ(m.museum->GetFreePaintingLocations(), 0);
}

// Walking straight at a free place on the wall with a painting in hand hangs it well before the
// character meets the wall, about where the head of its line stands: nobody should have to push
// into a wall to hang a picture.
TEST(MuseumScene, WalkingUpToAFreePlaceHangsTheCarriedPaintingShortOfTheWall) {
    ShippedMuseum m(5);
    auto* player = m.world.Find("Game/Player/Player")->GetComponent<PlayerController>();
    ASSERT_TRUE(player);
    int n = 0;
    for (PaintingLocationController* location : m.Locations(true)) {
        SCOPED_TRACE(location->identifier);
        engine::GameObject* painting = m.world.CreateObject("Carried" + std::to_string(n++));
        painting->AddComponent<PaintingController>();
        player->BuyPainting(painting);
        ASSERT_TRUE(player->IsCarryingPainting());
        // The location's right points from the wall into the room; its origin is 0.2 m off the wall.
        float hungAt = -1;
        for (float out = 3.5f; out > 0.3f && hungAt < 0; out -= 0.05f) {
            Vec3 feet = location->transform().TransformPoint(Vec3(out, 0, 0));
            player->transform().SetPosition({feet.x, 0, feet.z});
            m.world.Frame(0.02f);
            if (!location->IsFree()) hungAt = out + 0.2f;
        }
        EXPECT_GE(hungAt, 2.0f) << "metres from the wall when it hung";
        EXPECT_LE(hungAt, 2.6f) << "only once the player walks up to it";
        EXPECT_FALSE(player->IsCarryingPainting());
    }
}

TEST(MuseumScene, WalkingIntoTheWarehouseSwitchesTheFlashlightOnAtTheCrossingAndDimsTheLightAlongThePassage) {
    ShippedMuseum m(5);
    auto* light = m.world.CreateObject("Light")->AddComponent<LightManager>();
    // Two clearly different levels, so the end values below tell which side of the passage the
    // light belongs to.
    light->museumAmbientLight = 0.8f;
    light->warehouseAmbientLight = 0.2f;
    engine::GameObject* player = m.world.Find("Game/Player/Player");
    auto* controller = player ? player->GetComponent<PlayerController>() : nullptr;
    ASSERT_TRUE(controller && controller->flashLightTarget);
    engine::GameObject* flashlight = controller->flashLightTarget.get();
    // A known starting state: the walk counts changes, and the first one has to be from off to on.
    controller->ShowFlashLight(false);
    // Moves the player along z in steps of 0.05, one frame each, and returns how often the
    // flashlight changed. The ambient light may only fall on the way in and only rise on the way
    // out.
    auto walk = [&](float from, float to) {
        int switches = 0;
        bool was = flashlight->activeSelf();
        float previous = engine::RenderSettings::ambientLight().r;
        float step = from < to ? 0.05f : -0.05f;
        // Multiplying by the signed step makes one condition serve both directions: from 13 to 5,
        // (5 - 13) * -0.05 is positive until z passes 5.
        for (float z = from; (to - z) * step > 0; z += step) {
            player->transform().SetPosition({0, 0, z});
            m.world.Frame(0.02f);
            // Counts changes either way, so a flashlight that flickered at the crossing would give
            // more than the single switch expected.
            switches += flashlight->activeSelf() != was;
            was = flashlight->activeSelf();
            float ambient = engine::RenderSettings::ambientLight().r;
            // The small margin absorbs float rounding between frames where the light stays level.
            EXPECT_TRUE(step > 0 ? ambient <= previous + 1e-5f : ambient >= previous - 1e-5f) << z;
            previous = ambient;
        }
        return switches;
    };
    EXPECT_EQ(walk(5, 13), 1);
    EXPECT_TRUE(flashlight->activeSelf()) << "on in the warehouse";
    EXPECT_NEAR(engine::RenderSettings::ambientLight().r, 0.2f, 0.02f);
    // Starts where the first walk ended, with the flashlight on, so the one switch expected here
    // is the one that turns it off.
    EXPECT_EQ(walk(13, 5), 1);
    EXPECT_FALSE(flashlight->activeSelf()) << "off back in the museum";
    EXPECT_NEAR(engine::RenderSettings::ambientLight().r, 0.8f, 0.02f);
}

// Decor is bought on a spot in its room like staff is hired: the piece stands, the popularity gains
// its share of the headroom, the spot for the finer piece of the same place comes out, and all of it is there
// again after a restart from the stored remainders.
TEST(MuseumScene, DecorBoughtOnItsSpotStandsRaisesThePopularityAndComesBackAfterARestart) {
    const std::string line = "Game/Museum/Rooms/Room2/DecorSpots/Decor_2_Garden_";
    const std::string piece = "Game/Museum/Rooms/Room2/Decor/Garden";
    auto openRoom2 = [](UserManager& user) {
        user.SetRoomCashLeft(1, 2, 0);
        user.SetRoomCashLeft(2, 1, 0);
    };
    auto levelTen = [](ShippedMuseum& m) {
        auto* levels = m.world.CreateObject("Levels")->AddComponent<LevelManager>();
        levels->xpByLevel = std::vector<int>(20, 1);
        levels->LoadLevels();
        m.user->AddXp(9, false);
    };
    auto hangOneNormal = [](ShippedMuseum& m) {
        auto* painting = m.world.CreateObject("Normal")->AddComponent<PaintingController>();
        painting->identifier = "normal";
        m.Locations(true).front()->AttachPainting(painting, false);
    };
    {
        ShippedMuseum m(5, openRoom2);
        levelTen(m);
        m.museum->StartGame();
        hangOneNormal(m);
        m.world.Frame(0.02f);
        engine::Handle<engine::GameObject> first(m.world.Find(line + "1"));
        ASSERT_TRUE(first && first->activeInHierarchy());
        auto* spot = first->GetComponent<HireSpotController>();
        engine::GameObject* palm = m.world.Find(piece + "1");
        engine::GameObject* next = m.world.Find(line + "2");
        ASSERT_TRUE(spot && palm && next);
        EXPECT_FALSE(spot->isLocked);
        EXPECT_FALSE(palm->activeSelf()) << "nothing stands before it is bought";
        EXPECT_FALSE(next->activeSelf()) << "the finer piece waits for this one";
        const float before = m.museum->GetPopularity();
        EXPECT_NEAR(before, 0.6f, 1e-4f) << "one clean Normal painting";

        m.user->AddCash(1000, false);
        const int cash = m.user->GetCash();
        const int price = spot->price; // the spot is gone once bought
        spot->OnTouchUp(first->transform().position());
        for (int i = 0; i < 400 && first; ++i)
            m.world.Frame(0.02f);
        m.world.Frame(0.02f); // the next spot starts
        EXPECT_FALSE(first) << "a bought spot goes";
        EXPECT_EQ(m.user->GetCash(), cash - price);
        EXPECT_EQ(m.user->GetHireCashleft("decor-2-garden-1"), 0);
        EXPECT_TRUE(palm->activeInHierarchy());
        const float share = palm->GetComponent<DecorController>()->popularityBonus;
        EXPECT_GT(share, 0);
        EXPECT_NEAR(m.museum->GetPopularity(), before + (1 - before) * share, 1e-4f)
            << "its share of what the painting leaves below full";
        EXPECT_NEAR(m.museum->GetPopularityParts().decor, share, 1e-5f);
        EXPECT_TRUE(next->activeInHierarchy());
        EXPECT_EQ(next->GetComponent<HireSpotController>()->cashLeft,
                  next->GetComponent<HireSpotController>()->price);
    }

    // A later run, from what an earlier one stored.
    struct Case {
        int paid1, paid2; // stored remainders of the first two pieces
        int standing;     // the piece that stands, 0 for none
        int offered;      // the spot that is out
        int owed;         // what it still asks, -1 for its price
    } cases[] = {
        {-1, -1, 0, 1, -1}, {40, -1, 0, 1, 40}, {0, -1, 1, 2, -1}, {0, 120, 1, 2, 120}, {0, 0, 2, 3, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.paid1 << " " << c.paid2);
        ShippedMuseum m(5, [&](UserManager& user) {
            openRoom2(user);
            user.SetHireCashLeft("decor-2-garden-1", c.paid1);
            user.SetHireCashLeft("decor-2-garden-2", c.paid2);
        });
        levelTen(m);
        m.museum->StartGame();
        hangOneNormal(m);
        for (int i = 0; i < 5; ++i)
            m.world.Frame(0.02f);
        float share = 0;
        for (int k = 1; k <= 3; ++k) {
            engine::GameObject* p = m.world.Find(piece + std::to_string(k));
            ASSERT_TRUE(p);
            EXPECT_EQ(p->activeInHierarchy(), k == c.standing) << "piece " << k;
            if (k == c.standing) share = p->GetComponent<DecorController>()->popularityBonus;
            engine::GameObject* s = m.world.Find(line + std::to_string(k));
            EXPECT_EQ(s && s->activeInHierarchy(), k == c.offered) << "spot " << k;
            if (k == c.offered && s) {
                auto* spot = s->GetComponent<HireSpotController>();
                EXPECT_EQ(spot->cashLeft, c.owed < 0 ? spot->price : c.owed);
            }
        }
        EXPECT_NEAR(m.museum->GetPopularity(), 0.6f + 0.4f * share, 1e-4f);
    }
}

// Rooms that are closed hold their decor and its spots out of sight and out of reach.
TEST(MuseumScene, DecorSpotsOfAClosedRoomStayHiddenAndLockedUntilTheRoomOpens) {
    ShippedMuseum m(5);
    m.museum->StartGame();
    m.world.Frame(0.02f);
    for (int room = 2; room <= 5; ++room) {
        MuseumRoomController* r = m.museum->GetMuseumRoomController(room);
        ASSERT_TRUE(r);
        EXPECT_FALSE(r->IsOpen());
        EXPECT_GE(r->decorSpotControllers.size(), 2u) << "room " << room;
        for (auto& spot : r->decorSpotControllers) {
            ASSERT_TRUE(spot);
            EXPECT_FALSE(spot->gameObject().activeInHierarchy()) << spot->gameObject().name();
        }
        EXPECT_FLOAT_EQ(r->GetDecorBonus(), 0);
    }
    EXPECT_FLOAT_EQ(m.museum->GetPopularityParts().decor, 0);
}

} // namespace
} // namespace curator::test
