// The guide over the shipped scene after the tutorial: the popularity bar and its breakdown, the
// pointers at the screen's edge and the next-goal line, checked against the museum's own figures.
#include "core/GameManager.h"
#include "core/UserManager.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/SceneIO.h"
#include "engine/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"
#include "museum/GarbageItemController.h"
#include "museum/MuseumManager.h"
#include "museum/VisitorManager.h"
#include "paintings/PaintingController.h"
#include "paintings/PaintingLocationController.h"
#include "paintings/PaintingManager.h"
#include "paintings/WarehouseStockController.h"
#include "player/CameraController.h"
#include "player/PlayerController.h"
#include "player/SpotController.h"
#include "tests/support/TempSettingsStore.h"
#include "ui/EdgePointersUIController.h"
#include "ui/GameUIController.h"
#include "ui/NextGoalUIController.h"
#include "ui/PopularityBreakdown.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace curator;

namespace {

struct LivingMuseum : ::testing::Test {
    testing_support::TempSettingsStore store;
    engine::World world;
    MuseumManager* museum = nullptr;
    VisitorManager* population = nullptr;
    GameUIController* hud = nullptr;

    void SetUp() override {
        store->SetInt("tutorial", 0);
        auto loaded = engine::SceneIO::LoadScene(world, "scenes/main.json");
        ASSERT_TRUE(loaded) << loaded.error;
        Run(5);
        museum = MuseumManager::Instance;
        population = VisitorManager::Instance;
        hud = GameUIController::Instance;
        ASSERT_TRUE(museum && population && hud);
    }
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60)
            world.Frame(1.0f / 60);
    }
    // Hangs paintings from storage on the free locations of the open rooms, as a restart would.
    void Hang(int count) {
        auto free = PaintingManager::Instance->GetFreePaintingControllers();
        size_t next = 0;
        for (PaintingLocationController* location : museum->GetOpenLocations())
            if (count > 0 && location->IsFree() && next < free.size()) {
                location->AttachPainting(&free[next++]->gameObject(), false);
                --count;
            }
    }
    float Fill() const { return hud->popularityProgressImage->fillAmount; }
    float FillFor(float p) const { return hud->minImageFillAmount + (1 - hud->minImageFillAmount) * p; }
    std::string Label() const { return hud->popularityProgressText->text; }
    engine::Vec3 PlayerAt() const {
        return GameManager::Instance->GetPlayerController()->transform().position();
    }
};

TEST_F(LivingMuseum, ThePopularityBarEasesToThePopularityWhenGarbageIsThrownAndTakenAway) {
    Hang(3);
    Run(1);
    const float clean = museum->GetPopularity();
    ASSERT_GT(clean, 0.5f);
    EXPECT_NEAR(Fill(), FillFor(clean), 1e-3);
    EXPECT_EQ(Label(), std::to_string(static_cast<int>(std::nearbyint(clean * 100))) + "%");

    for (int i = 0; i < 10; ++i)
        population->ThrowGarbageItem(PlayerAt() + engine::Vec3(1, 0.5f, 0));
    const float littered = museum->GetPopularity();
    EXPECT_NEAR(littered, clean * 0.75f, 1e-4);
    Run(0.05f);
    EXPECT_LT(Fill(), FillFor(clean) - 1e-3); // on its way down, not there at once
    EXPECT_GT(Fill(), FillFor(littered) + 1e-3);
    Run(1);
    EXPECT_NEAR(Fill(), FillFor(littered), 1e-3);

    while (!population->garbageItemControllers.empty())
        population->RemoveGarbageItem(population->garbageItemControllers.back().get());
    Run(1);
    EXPECT_NEAR(Fill(), FillFor(clean), 1e-3);
}

// The breakdown's "what if" figures are checked against what the museum really does once the floor
// is swept and the paintings are cleaned.
TEST_F(LivingMuseum, TheBreakdownsDelaysAreThePopulationsOwnBeforeAndAfterCleaning) {
    Hang(4);
    Run(1);
    while (population->GetVisitorsCount() < 6)
        population->SpawnVisitor(museum->GetRandomPaintingTour(), false);
    for (int i = 0; i < 8; ++i)
        population->ThrowGarbageItem(PlayerAt() + engine::Vec3(1, 0.5f, 0));
    auto located = museum->GetOpenLocations();
    located[0]->GetPaintingController()->SetDirty();
    located[1]->GetPaintingController()->SetDirty();

    const PopularityBreakdown before = PopularityBreakdown::Current();
    const int n = population->GetVisitorsCount();
    EXPECT_FLOAT_EQ(before.popularity, museum->GetPopularity());
    EXPECT_FLOAT_EQ(before.delay, VisitorManager::GetSpawnDelay(n, museum->GetPopularity()));
    EXPECT_EQ(before.parts.dirty, 2);
    EXPECT_EQ(before.parts.garbage, 8);
    EXPECT_GT(before.delay, before.delayCleanFloor);
    EXPECT_GT(before.delay, before.delayPaintingsCleaned);

    located[0]->GetPaintingController()->SetClean();
    located[1]->GetPaintingController()->SetClean();
    EXPECT_FLOAT_EQ(before.delayPaintingsCleaned, VisitorManager::GetSpawnDelay(n, museum->GetPopularity()));
    located[0]->GetPaintingController()->SetDirty();
    located[1]->GetPaintingController()->SetDirty();
    population->ClearGarbageItems();
    EXPECT_FLOAT_EQ(before.delayCleanFloor, VisitorManager::GetSpawnDelay(n, museum->GetPopularity()));
}

TEST(EdgePointerPlacement, PointsFromTheCentreTowardsThePointAndHidesWhileItIsOnScreen) {
    const engine::Vec2 screen(540, 960);
    struct Case {
        engine::Vec3 viewport;
        bool shown;
        engine::Vec2 direction;
        engine::Vec2 at; // where it stands: 40 from the sides, 100 from the foot, 200 from the top
    };
    const Case cases[] = {
        {{0.5f, 0.5f, 5}, false, {0, 0}, {0, 0}},
        {{0.99f, 0.01f, 5}, false, {0, 0}, {0, 0}},
        {{2.0f, 0.5f, 5}, true, {1, 0}, {500, 480}},   // right
        {{-1.0f, 0.5f, 5}, true, {-1, 0}, {40, 480}},  // left
        {{0.5f, -1.0f, 5}, true, {0, -1}, {270, 100}}, // below
        {{0.5f, 2.5f, 5}, true, {0, 1}, {270, 760}},   // above
        {{0.5f, 3.0f, -5}, true, {0, -1}, {270, 100}}, // behind the camera: mirrored
        // Down and to the right at 45 degrees on screen: the box's right side comes before its foot.
        {{1.5f, 0.5f - 540.0f / 960, 5}, true, {0.7071f, -0.7071f}, {500, 250}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.viewport.x << "," << c.viewport.y << "," << c.viewport.z);
        auto place = EdgePointersUIController::Place(c.viewport, screen, {40, 40, 100, 200});
        ASSERT_EQ(place.has_value(), c.shown);
        if (!place) continue;
        EXPECT_NEAR(place->direction.x, c.direction.x, 1e-4);
        EXPECT_NEAR(place->direction.y, c.direction.y, 1e-4);
        EXPECT_NEAR(place->position.x, c.at.x, 0.01);
        EXPECT_NEAR(place->position.y, c.at.y, 0.01);
    }
}

TEST_F(LivingMuseum, TheGarbagePointerPointsAtLitterOffScreenAndHidesOnceItIsInView) {
    auto* pointers = world.FindObjectsOfType<EdgePointersUIController>().front();
    engine::GameObject* pointer = pointers->pointers[EdgePointersUIController::Garbage].get();
    engine::GameObject* arrow = pointers->arrows[EdgePointersUIController::Garbage].get();
    Hang(1);
    Run(0.5f);
    EXPECT_FALSE(pointer->activeSelf());

    // Far to the player's south: off the portrait screen, below or behind it.
    population->ThrowGarbageItem(PlayerAt() + engine::Vec3(0, 0.3f, -60));
    GarbageItemController* item = population->garbageItemControllers.back().get();
    Run(0.5f);
    engine::Camera* camera = engine::Camera::main();
    engine::Vec3 v = camera->WorldToViewportPoint(item->transform().position());
    ASSERT_FALSE(v.z > 0 && v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1);
    ASSERT_TRUE(pointer->activeSelf());
    EXPECT_EQ(pointers->countTexts[EdgePointersUIController::Garbage]->text, "1");
    // The arrow's picture points down the screen; turned, it points from the centre at the litter.
    engine::Vec3 pointing = arrow->transform().rotation() * engine::Vec3(0, -1, 0);
    engine::Vec2 toward(v.x - 0.5f, v.y - 0.5f);
    if (v.z <= 0) toward = -toward;
    EXPECT_GT(glm::dot(glm::normalize(engine::Vec2(pointing.x, pointing.y)), glm::normalize(toward)), 0.99f);

    item->transform().SetPosition(PlayerAt() + engine::Vec3(0.5f, 0.3f, 0));
    if (auto* body = item->gameObject().GetComponent<engine::Rigidbody>()) body->isKinematic = true;
    Run(0.5f);
    EXPECT_FALSE(pointer->activeSelf());
}

TEST_F(LivingMuseum, StockArrivesWithRoomsAndLevelsAndAPaintingKeepsItsPlaceWhileAnotherIsTaken) {
    auto* stock = world.FindObjectsOfType<WarehouseStockController>().front();
    auto onRacks = [&] {
        std::vector<PaintingController*> out;
        for (auto& p : stock->paintings)
            if (p->gameObject().activeInHierarchy() && !p->isAttached) out.push_back(p.get());
        return out;
    };
    auto arrived = [&] {
        size_t n = 0;
        for (size_t i = 0; i < stock->paintings.size(); ++i)
            n += stock->HasArrived(i) ? 1 : 0;
        return n;
    };
    const size_t atStart = arrived();
    ASSERT_GT(atStart, 4u); // a choice for room 1's walls
    ASSERT_LT(atStart, stock->paintings.size());
    EXPECT_EQ(onRacks().size(), std::min(atStart, stock->slots.size()));

    // Room 2 opens and the player reaches level 2: more stock, and nobody moves to make room for it.
    PaintingController* stays = onRacks().back();
    const engine::Vec3 place = stays->transform().position();
    store->SetInt("room-1-2", 0);
    store->SetInt("room-2-1", 0);
    UserManager::Instance->AddXp(20, false);
    Run(1.1f);
    EXPECT_GT(arrived(), atStart);
    EXPECT_EQ(onRacks().size(), std::min(arrived(), stock->slots.size()));
    EXPECT_EQ(stays->transform().position(), place);

    // A painting hung leaves its place to the next one that waits.
    PaintingController* taken = onRacks().front();
    const engine::Vec3 freed = taken->transform().position();
    for (PaintingLocationController* location : museum->GetOpenLocations())
        if (location->IsFree()) {
            location->AttachPainting(&taken->gameObject(), false);
            break;
        }
    Run(1.1f);
    bool filled = false;
    for (PaintingController* p : onRacks())
        filled = filled || glm::length(p->transform().position() - freed) < 1e-3f;
    EXPECT_EQ(filled, arrived() - 1 >= stock->slots.size());
    EXPECT_EQ(stays->transform().position(), place);
}

TEST_F(LivingMuseum, TheNextGoalMovesOnWhenItsSpotIsBought) {
    Hang(100); // every wall of the open rooms taken: the goal is a spot
    Run(1.1f);
    auto* goal = world.FindObjectsOfType<NextGoalUIController>().front();
    ASSERT_TRUE(goal->current().has_value());
    const std::string first = goal->current()->text;
    EXPECT_TRUE(goal->line->activeSelf());
    EXPECT_EQ(goal->goalText->text, first);
    auto* spot = goal->current()->target->GetComponent<SpotController>();
    ASSERT_NE(spot, nullptr);

    // Tapped, the line flies the camera over the spot, as the tutorial's viewpoints do, and back.
    auto* rig = GameManager::Instance->cameraController.get();
    const engine::Vec3 home = rig->transform().position();
    const engine::Vec3 over = spot->transform().position() + rig->offset;
    goal->FlyToGoal();
    Run(CameraController::FLIGHT_DURATION + 0.1f);
    EXPECT_NEAR(rig->transform().position().x, over.x, 0.05);
    EXPECT_NEAR(rig->transform().position().z, over.z, 0.05);
    Run(CameraController::HOLD_DURATION + CameraController::FLIGHT_DURATION + 0.2f);
    EXPECT_LT(glm::length(rig->transform().position() - home), 0.05f);
    EXPECT_FALSE(rig->IsFlying());
    EXPECT_NE(first.find(std::to_string(spot->cashLeftUI)), std::string::npos);

    spot->DecreaseCashLeft(spot->price);
    spot->DidBuySpot();
    world.Destroy(&spot->gameObject());
    Run(1.1f);
    goal->Refresh(); // the reward panel the purchase opened may keep the display, and its look, paused
    ASSERT_TRUE(goal->current().has_value());
    EXPECT_NE(goal->current()->text, first);
    EXPECT_NE(goal->current()->target.get(), nullptr);
}

} // namespace
