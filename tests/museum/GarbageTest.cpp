#include "MuseumFixture.h"

#include "engine/Layers.h"
#include "engine/SceneIO.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "museum/GarbageItemController.h"
#include "museum/VacuumCleanerController.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace curator::test {
namespace {

using engine::Vec3;

// Sets up the object, its components and their fields inside one world batch, and hands the robot
// to the population only after the batch has closed. The position given here is the base it must
// return to.
VacuumCleanerController* MakeRobot(MuseumFixture& f, Vec3 base) {
    f.world.BeginBatch();
    engine::GameObject* o = f.world.CreateObject("Robot");
    o->transform().SetPosition(base);
    auto* agent = o->AddComponent<engine::NavMeshAgent>();
    agent->speed = 3;
    agent->stoppingDistance = 0.1f;
    o->AddComponent<engine::Rigidbody>()->isKinematic = true;
    auto* volume = o->AddComponent<engine::SphereCollider>();
    volume->isTrigger = true;
    volume->radius = 0.6f;
    auto* robot = o->AddComponent<VacuumCleanerController>();
    f.world.EndBatch();
    f.population->vacuumCleanerController = robot;
    return robot;
}

TEST(Garbage, ThrownItemsTumbleComeToRestOnTheFloorAndTheRobotCollectsThem) {
    MuseumFixture f;
    f.MakeFloor(Vec3(0, -0.1f, 0), Vec3(40, 0.2f, 40));
    f.BuildNavigation();
    VacuumCleanerController* robot = MakeRobot(f, Vec3(8, 0, 8));
    robot->Activate(true);
    EXPECT_EQ(robot->state, VacuumCleanerController::State::Waiting)
        << "nothing to fetch, never had a target";
    for (int i = 0; i < 3; ++i)
        f.population->ThrowGarbageItem(Vec3(-4.0f + 4 * i, 1.0f, 0));
    ASSERT_EQ(f.population->GetGarbageItems(), 3);
    // A copy of the list, so the handles stay at hand after the population drops its own; a handle
    // turns false once its item is destroyed.
    auto items = f.population->garbageItemControllers;
    f.Run(0.1f);
    EXPECT_GT(glm::length(items[0]->rb->velocity()), 1.0f) << "thrown with a push";
    ASSERT_TRUE(f.RunUntil(
        [&] {
            // An item that is already gone counts as settled, because the robot may fetch one
            // while others still tumble.
            return std::all_of(items.begin(), items.end(), [](auto& i) { return !i || i->hasBeenStopped; });
        },
        10));
    for (auto& item : items) {
        if (!item) continue;
        EXPECT_TRUE(item->rb->isKinematic);
        EXPECT_FALSE(item->meshCollider->enabled());
        EXPECT_EQ(item->gameObject().layer(), engine::Layers::Default);
        EXPECT_LT(item->transform().position().y, 0.5f) << "rests on the floor";
    }
    EXPECT_EQ(robot->state, VacuumCleanerController::State::Moving)
        << "a resting item gives the robot a target";
    ASSERT_TRUE(f.RunUntil([&] { return f.population->GetGarbageItems() == 0; }, 60));
    f.Run(0.3f);
    for (auto& item : items)
        EXPECT_FALSE(item) << "sucked in and destroyed";
    ASSERT_TRUE(f.RunUntil([&] { return robot->state == VacuumCleanerController::State::Waiting; }, 30));
    EXPECT_LT(glm::distance(robot->transform().position(), Vec3(8, 0, 8)), 0.3f) << "back at its base";
    f.Run(1);
    EXPECT_EQ(robot->state, VacuumCleanerController::State::Waiting)
        << "parked, not sent home again and again";
}

TEST(Garbage, ItemOffTheWalkableSurfaceNeverRestsAndKeepsCounting) {
    MuseumFixture f;
    engine::GameObject* ledge = f.MakeFloor(Vec3(0, 1, 0), Vec3(40, 0.2f, 40));
    // MakeFloor puts the floor on the walkable layer; this takes it off again, so the item lands
    // on solid ground that is no navigation surface.
    ledge->SetLayer(engine::Layers::Default);
    f.population->ThrowGarbageItem(Vec3(0, 2, 0));
    auto item = f.population->garbageItemControllers.front();
    f.Run(4);
    EXPECT_FALSE(item->hasBeenStopped);
    EXPECT_TRUE(item->meshCollider->enabled());
    EXPECT_EQ(f.population->GetGarbageItems(), 1);
}

// An item come to rest off the walkable floor (on a table) casts no ground ray while it lies there;
// moved on, by a push or by being put somewhere else, it falls and is frozen on the floor as any other.
TEST(Garbage, ItemRestingOffTheFloorFallsAndSettlesOnceMoved) {
    struct Case {
        std::string name;
        std::function<void(GarbageItemController*)> move;
    };
    std::vector<Case> cases = {
        {"pushed off the edge", [](GarbageItemController* i) { i->rb->SetVelocity(Vec3(6, 0, 0)); }},
        {"put down elsewhere",
         [](GarbageItemController* i) { i->transform().SetPosition(Vec3(4, 1.5f, 0)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MuseumFixture f;
        f.MakeFloor(Vec3(0, -0.1f, 0), Vec3(40, 0.2f, 40));
        f.MakeFloor(Vec3(0, 1, 0), Vec3(2, 0.2f, 2))->SetLayer(engine::Layers::Default); // the table
        engine::GameObject* o = engine::SceneIO::Instantiate(f.world, engine::TemplateRef{"museum_garbage"});
        o->transform().SetPosition(Vec3(0, 1.2f, 0));
        auto* item = o->GetComponent<GarbageItemController>();
        ASSERT_TRUE(f.RunUntil([&] { return item->rb->IsSleeping(); }, 10)) << "comes to rest on the table";
        f.Run(1);
        EXPECT_FALSE(item->hasBeenStopped) << "the table is not walkable";
        c.move(item);
        ASSERT_TRUE(f.RunUntil([&] { return item->hasBeenStopped; }, 5));
        EXPECT_LT(item->transform().position().y, 0.5f) << "on the floor";
        EXPECT_GT(item->transform().position().x, 1.0f) << "off the table";
    }
}

// An item that has not moved keeps its last ground ray's answer (its body moves only at physics steps,
// and litter lying awake on litter would cast the same ray every frame), but a floor that comes, moves
// or goes under it is seen at once.
TEST(Garbage, ItemHeldStillSeesAFloorComeAndGoUnderIt) {
    MuseumFixture f;
    f.MakeFloor(Vec3(0, -0.1f, 0), Vec3(40, 0.2f, 40))->transform().SetPosition(Vec3(0, -5, 0));
    engine::GameObject* o = engine::SceneIO::Instantiate(f.world, engine::TemplateRef{"museum_garbage"});
    o->transform().SetPosition(Vec3(0, 0.3f, 0));
    auto* item = o->GetComponent<GarbageItemController>();
    item->rb->isKinematic = true; // held where it is
    f.Run(0.1f);
    const float bottom = item->meshCollider->bounds().min().y;
    EXPECT_FALSE(item->IsGrounded());
    EXPECT_FALSE(item->IsGrounded()) << "asked again, unmoved";
    engine::GameObject* under = f.MakeFloor(Vec3(0, bottom - 0.15f, 0), Vec3(4, 0.2f, 4));
    EXPECT_TRUE(item->IsGrounded()) << "a floor put under it";
    under->transform().SetPosition(Vec3(0, -3, 0));
    EXPECT_FALSE(item->IsGrounded()) << "the floor moved away";
    under->transform().SetPosition(Vec3(0, bottom - 0.15f, 0));
    EXPECT_TRUE(item->IsGrounded()) << "and back";
    under->SetLayer(engine::Layers::Default);
    EXPECT_FALSE(item->IsGrounded()) << "no longer walkable";
    o->transform().SetPosition(Vec3(0, 0.3f - bottom - 4.85f, 0)); // its underside 5 cm over the first floor
    EXPECT_TRUE(item->IsGrounded()) << "itself moved onto the first floor";
}

// Litter a packed crowd keeps off the floor (wedged between visitors, riding on them) or squeezes out
// of the building never finds the floor by itself, and would cast its ground ray every frame for ever
// and count against the museum where nobody can reach it. It is put back at rest on the walkable floor
// near where it is, else near where it was thrown; with neither in reach and outside the museum, it is
// taken out of the game.
TEST(Garbage, JammedOrLostItemIsPutBackOnTheFloorOrRetired) {
    struct Case {
        std::string name;
        std::function<void(GarbageItemController*)> lose;
        float within;       // seconds it may take
        Vec3 near{0, 0, 0}; // where it then rests (x and z)
    };
    // Kept awake off the floor, spinning where it is, as a crowd that jostles it keeps it.
    auto jostled = [](GarbageItemController* i) {
        i->rb->useGravity = false;
        i->rb->angularDrag = 0;
        i->transform().SetPosition(Vec3(3, 1.5f, 2));
        i->rb->SetVelocity(Vec3(0, 0, 0));
        i->rb->SetAngularVelocity(Vec3(0, 3, 0));
    };
    std::vector<Case> cases = {
        {"jostled off the floor", jostled, GarbageItemController::PUT_BACK_DELAY + 0.5f, {3, 0, 2}},
        {"squeezed through the floor",
         [](GarbageItemController* i) { i->transform().SetPosition(Vec3(3, -1, 2)); },
         GarbageItemController::PUT_BACK_DELAY + 0.5f,
         {-2, 0, 0}},
        {"flung out of the building",
         [](GarbageItemController* i) {
             i->transform().SetPosition(Vec3(400, 30, 0));
             i->rb->SetVelocity(Vec3(40, 5, 0));
         },
         GarbageItemController::PUT_BACK_DELAY + 0.5f,
         {-2, 0, 0}},
        {"asleep outside on ground nobody walks",
         [](GarbageItemController* i) { i->transform().SetPosition(Vec3(70, 0.3f, 0)); },
         5,
         {-2, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MuseumFixture f; // the museum's bounds: 100 units across, around the origin
        f.MakeFloor(Vec3(0, -0.1f, 0), Vec3(20, 0.2f, 20));
        f.MakeFloor(Vec3(70, -0.1f, 0), Vec3(10, 0.2f, 10))->SetLayer(engine::Layers::Default);
        f.BuildNavigation();
        f.population->ThrowGarbageItem(Vec3(-2, 1, 0));
        auto item = f.population->garbageItemControllers.front();
        f.Run(0.02f);
        c.lose(item.get());
        f.Run(1);
        ASSERT_TRUE(item);
        EXPECT_FALSE(item->hasBeenStopped) << "not at once";
        ASSERT_TRUE(f.RunUntil([&] { return !item || item->hasBeenStopped; }, c.within));
        ASSERT_TRUE(item);
        EXPECT_EQ(f.population->GetGarbageItems(), 1);
        EXPECT_TRUE(item->rb->isKinematic) << "at rest, as on the floor";
        const Vec3 at = item->transform().position();
        EXPECT_GT(at.y, 0.0f) << "lying on the floor";
        EXPECT_LT(at.y, 0.3f) << "lying on the floor";
        EXPECT_LT(glm::distance(Vec3(at.x, 0, at.z), c.near), 1.5f);
    }
}

// With no floor in reach of either place, an item outside the museum is taken out of the game; one
// inside is left as it is (the floor may not be built yet).
TEST(Garbage, LostItemWithNoFloorInReachIsRetiredOnlyOutsideTheMuseum) {
    struct Case {
        std::string name;
        Vec3 at;
        bool retired;
    };
    for (const Case& c :
         std::vector<Case>{{"outside", Vec3(400, 30, 0), true}, {"inside", Vec3(3, 20, 2), false}}) {
        SCOPED_TRACE(c.name);
        MuseumFixture f; // no walkable floor: nothing to put it on
        f.population->ThrowGarbageItem(Vec3(-2, 1, 0));
        auto item = f.population->garbageItemControllers.front();
        item->rb->useGravity = false;
        item->rb->angularDrag = 0;
        item->transform().SetPosition(c.at);
        item->rb->SetVelocity(Vec3(0, 0, 0));
        item->rb->SetAngularVelocity(Vec3(0, 3, 0));
        f.Run(GarbageItemController::PUT_BACK_DELAY + 0.5f);
        EXPECT_EQ(!item, c.retired);
        EXPECT_EQ(f.population->GetGarbageItems(), c.retired ? 0 : 1);
    }
}

TEST(Garbage, SlidingItemIsFrozenAFifthOfASecondAfterItFirstTouchesTheFloor) {
    MuseumFixture f;
    f.MakeFloor(Vec3(0, -0.1f, 0), Vec3(200, 0.2f, 200));
    engine::GameObject* o = engine::SceneIO::Instantiate(f.world, engine::TemplateRef{"museum_garbage"});
    o->transform().SetPosition(Vec3(0, 0.06f, 0));
    auto* item = o->GetComponent<GarbageItemController>();
    item->rb->SetVelocity(Vec3(8, 0, 0));
    float t = 0;
    f.RunUntil(
        [&] {
            // RunUntil asks once per frame of 0.02 s, so this counts game time up to the stop. The
            // tolerance below accepts 8 to 12 frames, 0.16 to 0.24 s.
            t += 0.02f;
            return item->hasBeenStopped;
        },
        2);
    EXPECT_TRUE(item->hasBeenStopped);
    EXPECT_NEAR(t, 0.2f, 0.05f);
}

// Litter that comes to rest on a desk would lie out of the player's reach for good; it is put down
// beside the desk, on the walkable floor. Litter on the floor stays where it came to rest.
TEST(Garbage, LitterComingToRestOnADeskIsPutDownBesideIt) {
    struct Case {
        const char* where;
        Vec3 dropAt;
        bool onDesk;
    } cases[] = {{"on the desk", Vec3(0, 1.1f, 0), true}, {"on the floor", Vec3(6, 0.08f, 6), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        MuseumFixture f;
        f.MakeFloor(Vec3(0, -0.1f, 0), Vec3(30, 0.2f, 30));
        f.MakeFloor(Vec3(0, 0.5f, 0), Vec3(2.2f, 1, 0.6f)); // a desk, as solid as the walls
        f.BuildNavigation();
        engine::GameObject* o = engine::SceneIO::Instantiate(f.world, engine::TemplateRef{"museum_garbage"});
        o->transform().SetPosition(c.dropAt);
        auto* item = o->GetComponent<GarbageItemController>();
        ASSERT_TRUE(f.RunUntil([&] { return item->hasBeenStopped; }, 5));
        const Vec3 at = item->transform().position();
        EXPECT_LT(at.y, 0.3f) << "on the floor";
        if (c.onDesk)
            EXPECT_TRUE(std::abs(at.z) > 0.3f || std::abs(at.x) > 1.1f) << "beside the desk";
        else
            EXPECT_LT(glm::distance(Vec3(at.x, 0, at.z), Vec3(c.dropAt.x, 0, c.dropAt.z)), 0.2f);
    }
}

TEST(Garbage, RobotPausesDuringANavigationRebuildAndDrivesOnToItsTarget) {
    MuseumFixture f;
    f.MakeFloor(Vec3(0, -0.1f, 0), Vec3(40, 0.2f, 40));
    f.BuildNavigation();
    VacuumCleanerController* robot = MakeRobot(f, Vec3(12, 0, 12));
    robot->Activate(true);
    f.population->ThrowGarbageItem(Vec3(-10, 0.5f, -10));
    ASSERT_TRUE(f.RunUntil([&] { return robot->state == VacuumCleanerController::State::Moving; }, 5));
    // From (12, 12) to (-10, -10) is about 31 units, some ten seconds at speed 3, so the robot is
    // still well on its way when the rebuild starts.
    f.Run(0.5f);
    f.museum->BuildNavMesh(0);
    // One frame is enough for the robot to notice the running build and remember that it was
    // driving.
    f.world.Frame(0.02f);
    EXPECT_TRUE(robot->wasMoving);
    ASSERT_TRUE(f.WaitForRebuilds());
    EXPECT_FALSE(robot->wasMoving);
    EXPECT_TRUE(f.RunUntil([&] { return f.population->GetGarbageItems() == 0; }, 60));
}

// An item off the robot's reach (on an island its path cannot get to) is passed over: the robot drives
// as near as it can once, then collects the others instead of standing there re-choosing it. A bridge
// (new navigation data) gives it another try.
TEST(Garbage, RobotPassesOverAnItemItCannotReachUntilTheNavigationChanges) {
    MuseumFixture f;
    f.MakeFloor(Vec3(0, -0.1f, 0), Vec3(20, 0.2f, 20));
    f.MakeFloor(Vec3(16, -0.1f, 0), Vec3(6, 0.2f, 6)); // the island: 3 m of gap to the floor
    f.BuildNavigation();
    VacuumCleanerController* robot = MakeRobot(f, Vec3(6, 0, 0));
    for (int i = 0; i < 3; ++i)
        f.population->ThrowGarbageItem(Vec3(-4.0f + 2 * i, 1.0f, -4));
    auto items = f.population->garbageItemControllers;
    ASSERT_TRUE(f.RunUntil(
        [&] { return std::all_of(items.begin(), items.end(), [](auto& i) { return i->hasBeenStopped; }); },
        10));
    GarbageItemController* island = items[0].get();
    island->transform().SetPosition(Vec3(16, 0.05f, 0)); // nearer the robot than the others
    items[1]->transform().SetPosition(Vec3(-6, 0.05f, 4));
    items[2]->transform().SetPosition(Vec3(-6, 0.05f, -4));

    robot->Activate(true);
    ASSERT_EQ(robot->lastGarbageItemController.get(), island);
    ASSERT_TRUE(f.RunUntil([&] { return f.population->GetGarbageItems() == 1; }, 60))
        << "the robot stood still before the unreachable item";
    EXPECT_TRUE(island && !island->HasBeenGrabbed());
    EXPECT_TRUE(robot->IsUnreachable(island));
    ASSERT_TRUE(f.RunUntil([&] { return robot->state == VacuumCleanerController::State::Waiting; }, 30));
    EXPECT_LT(glm::distance(robot->transform().position(), Vec3(6, 0, 0)), 0.3f) << "parked at its base";

    f.MakeFloor(Vec3(11.5f, -0.1f, 0), Vec3(4, 0.2f, 3)); // the bridge
    f.museum->BuildNavMesh(0);
    ASSERT_TRUE(f.WaitForRebuilds());
    EXPECT_TRUE(f.RunUntil([&] { return f.population->GetGarbageItems() == 0; }, 60))
        << "new navigation data, another try";
}

} // namespace
} // namespace curator::test
