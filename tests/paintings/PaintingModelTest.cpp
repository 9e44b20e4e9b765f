/*
 * Calls the painting controller, its wall location and the collection manager directly, then reads
 * their public fields, the active state of child objects and the settings store. A painting's
 * stored values come from the test's own calls, because the fixture begins with a new store file.
 * Hanging ties the parts together: SetIsAttached draws or reloads the visitor maximum, and
 * AttachPainting on a location is expected to lead to the same stored entry.
 */
#include "PaintingsFixture.h"

#include "paintings/PaintingManager.h"

namespace paintings_test {
namespace {

using PaintingModel = PaintingsFixture;

// Gives -1 when the key is absent, a value no visitor count or maximum takes, so a test can tell
// "not written" from a stored 0.
int Stored(engine::SettingsStore& store, const char* pattern, const std::string& id) {
    return store.GetInt(UserManager::Key(pattern, id), -1);
}

TEST_F(PaintingModel, DirtCycleDrawsAMaximumOnceReusesItAndRedrawsItOnCleaning) {
    PaintingController* p = MakePainting("sunset", PaintingFormat::Portrait, PaintingRarity::Normal, 3);
    world.Frame(0.02f);
    ASSERT_EQ(Stored(store, UserManager::PAINTING_MAX_VISITORS, "sunset"), -1);

    p->SetIsAttached();
    int max = p->maxVisitorsCount;
    EXPECT_GE(max, 100);
    EXPECT_LE(max, 499);
    EXPECT_EQ(Stored(store, UserManager::PAINTING_MAX_VISITORS, "sunset"), max);
    EXPECT_EQ(p->currentVisitorsCount, 0);

    // Stops one visit short of the limit. With a maximum of 100, 99 visits leave the painting
    // clean and the next one, made after the loop, turns it dirty.
    for (int i = 0; i < max - 1; ++i)
        p->IncrementVisitorsCount();
    EXPECT_TRUE(p->IsClean());
    EXPECT_FALSE(p->dynamicDust->activeSelf());
    p->IncrementVisitorsCount(); // count == maximum: dirty
    EXPECT_FALSE(p->IsClean());
    EXPECT_TRUE(p->dynamicDust->activeSelf());
    EXPECT_EQ(Stored(store, UserManager::PAINTING_VISITORS, "sunset"), max);

    // A later hanging (a restart) reloads both values instead of drawing again.
    p->currentVisitorsCount = 0;
    // With both fields zeroed in memory, the matching values expected below can only have come out
    // of the store.
    p->maxVisitorsCount = 0;
    p->SetIsAttached();
    EXPECT_EQ(p->maxVisitorsCount, max);
    EXPECT_EQ(p->currentVisitorsCount, max);

    // Cleaning draws a fresh maximum and hides the dust; the seed makes the redraw differ here.
    p->SetClean();
    EXPECT_EQ(p->currentVisitorsCount, 0);
    EXPECT_EQ(Stored(store, UserManager::PAINTING_MAX_VISITORS, "sunset"), p->maxVisitorsCount);
    // The range 100 to 499 holds 400 values, so a redraw could repeat the old one. This check
    // leans on the fixed random sequence: an extra draw earlier in the test would change which two
    // values are compared.
    EXPECT_NE(p->maxVisitorsCount, max);
    EXPECT_FALSE(p->dynamicDust->activeSelf());

    p->SetDirty();
    EXPECT_FALSE(p->IsClean());
    for (engine::GameObject* item : p->dynamicDust->children())
        EXPECT_TRUE(item->activeSelf());
}

TEST_F(PaintingModel, DustLayersFollowWhereThePaintingIs) {
    PaintingController* p = MakePainting("a", PaintingFormat::Portrait, PaintingRarity::Normal, 2);
    world.Frame(0.02f);
    struct Case {
        bool attached;
        bool dirty;
        bool staticShown, dynamicShown;
    };
    const Case cases[] = {
        {false, false, true, false}, {true, false, false, false}, {true, true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.attached << c.dirty);
        p->isAttached = c.attached;
        p->maxVisitorsCount = 10;
        // A painting is dirty once the count reaches the maximum: 10 of 10 is dirty, 9 of 10 is
        // still clean.
        p->currentVisitorsCount = c.dirty ? 10 : 9;
        p->ShowCanvasDustIfNeeded();
        EXPECT_EQ(p->staticDust->activeSelf(), c.staticShown);
        EXPECT_EQ(p->dynamicDust->activeSelf(), c.dynamicShown);
    }
    // The last case left the dynamic layer shown, so this call has something to hide; the items'
    // own controllers must go inactive too.
    p->ShowCanvasDust(true, true);
    EXPECT_FALSE(p->staticDust->activeSelf());
    EXPECT_FALSE(p->dynamicDust->activeSelf());
    for (engine::GameObject* item : p->dynamicDust->children())
        EXPECT_FALSE(item->GetComponent<DustController>()->isActive);
}

TEST_F(PaintingModel, RarityTableFallsBackToNormalOutsideItsRows) {
    PaintingController* p = MakePainting("r");
    struct Row {
        int rarity;
        float score;
        int cash;
        float waiting;
    };
    // The rows with 7 and -1 lie outside the table and must read exactly like row 0. The XP reward
    // has no column because it is 5 throughout.
    const Row rows[] = {{0, 0.6f, 1, 2},  {1, 0.75f, 2, 3.5f}, {2, 0.95f, 3, 4.5f},
                        {3, 1.25f, 4, 5}, {7, 0.6f, 1, 2},     {-1, 0.6f, 1, 2}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.rarity);
        p->rarity = static_cast<PaintingRarity>(r.rarity);
        EXPECT_FLOAT_EQ(p->GetRarityScore(), r.score);
        EXPECT_EQ(p->GetRarityCashReward(), r.cash);
        EXPECT_EQ(p->GetRarityXpReward(), 5);
        EXPECT_FLOAT_EQ(p->GetRarityWaitingDuration(), r.waiting);
    }
}

TEST_F(PaintingModel, CanvasStagesSwapOnlyForward) {
    PaintingController* p = MakePainting("s");
    world.Frame(0.02f);
    // Neither call may change anything: stage 0 has no earlier stage to replace, and 3 is one past
    // the last index of the three canvases.
    p->UpdateCanvas(0);
    p->UpdateCanvas(3);
    EXPECT_TRUE(p->canvas[0]->activeSelf());
    EXPECT_FALSE(p->canvas[1]->activeSelf());
    p->UpdateCanvas(1);
    EXPECT_FALSE(p->canvas[0]->activeSelf());
    EXPECT_TRUE(p->canvas[1]->activeSelf());
    EXPECT_EQ(p->GetTexture(5), nullptr);
    EXPECT_NE(p->GetTexture(2), nullptr);
    // The first stage's counter is off until a restoration switches it on.
    EXPECT_FALSE(p->canvas[0]->GetComponent<engine::ChangeCounter>()->enabled());
}

TEST_F(PaintingModel, HangingWithoutSavingStoresNothingAndKeepsTheExhibitionCanvas) {
    PaintingController* p = MakePainting("night");
    PaintingLocationController* loc = MakeLocation("room1_0", {3, 4, 6.9f});
    world.Frame(0.02f);
    loc->AttachPainting(&p->gameObject(), false);
    Run(1);
    EXPECT_FALSE(store.HasKey(UserManager::Key(UserManager::PAINTING, "room1_0")));
    // The vector keeps its entries, but the first two handles now read null, so code that walks
    // the canvases of a painting hung this way must check them.
    EXPECT_EQ(p->canvas[0].get(), nullptr);
    EXPECT_EQ(p->canvas[1].get(), nullptr);
    EXPECT_TRUE(p->canvas[2]->activeSelf());
    EXPECT_TRUE(p->IsAttached());
    EXPECT_FALSE(loc->IsFree());
    EXPECT_EQ(loc->GetPaintingController(), p);
    EXPECT_FALSE(loc->locationTarget->activeSelf());
    EXPECT_FALSE(loc->gameObject().GetComponent<engine::BoxCollider>()->enabled());
    // 2 units high: its centre hangs 1 unit below the anchor.
    engine::Vec3 at = p->transform().position();
    EXPECT_NEAR(at.y, 3, 1e-4);
    EXPECT_NEAR(at.x, 3, 1e-4);
}

TEST_F(PaintingModel, HangingWithSavingStoresTheIdentifierUnderTheLocation) {
    PaintingController* p = MakePainting("dawn");
    PaintingLocationController* loc = MakeLocation("room2_1", {0, 4, 0});
    world.Frame(0.02f);
    loc->AttachPainting(p, true);
    EXPECT_EQ(store.GetString(UserManager::Key(UserManager::PAINTING, "room2_1")), "dawn");
    EXPECT_NE(p->canvas[0].get(), nullptr); // the restored canvases stay as the workshop left them
    // The lower bound also proves that a maximum was written, since a missing key would read -1.
    EXPECT_GE(Stored(store, UserManager::PAINTING_MAX_VISITORS, "dawn"), 100);
}

TEST_F(PaintingModel, ExaminationDragTurnsAboutTheUpAxisOnlyAfterATouchDown) {
    PaintingController* p = MakePainting("turn");
    p->HandleDrag({100, 0});
    EXPECT_NEAR(engine::math::Angle(p->transform().forward(), {0, 0, 1}), 0, 1e-3);
    p->HandleTouchDown({100, 400});
    // The finger also moves 20 pixels vertically. That must not tilt the painting, as a tilt would
    // push the total angle past the 10 degrees expected below.
    p->HandleDrag({135, 420});
    // +35 pixels to the right: -10 degrees, the face turning towards -x.
    engine::Vec3 f = p->transform().forward();
    EXPECT_NEAR(engine::math::Angle(f, {0, 0, 1}), 10, 1e-3);
    EXPECT_LT(f.x, 0);
    p->HandleTouchUp();
    p->HandleDrag({300, 420});
    EXPECT_NEAR(engine::math::Angle(p->transform().forward(), {0, 0, 1}), 10, 1e-3);
}

TEST_F(PaintingModel, PoseComesBackAfterTheWorkshopWithTheSphereOff) {
    engine::GameObject* storage = world.CreateObject("Storage");
    PaintingController* p = MakePainting("pose", PaintingFormat::Landscape, PaintingRarity::Rare, 0, storage);
    p->transform().SetLocalPosition({1, 2, 3});
    world.Frame(0.02f);
    p->SaveTransform();
    // Unparenting and moving the object stands in for a stay elsewhere; the old parent and the old
    // local position both have to come back.
    p->gameObject().SetParent(nullptr);
    p->transform().SetPosition({50, 0, 0});
    p->RestoreTransform(true);
    EXPECT_EQ(p->gameObject().parent(), storage);
    EXPECT_NEAR(glm::length(p->transform().localPosition() - engine::Vec3(1, 2, 3)), 0, 1e-5);
    EXPECT_TRUE(p->hasBeenRestored);
    EXPECT_FALSE(p->sphereCollider->enabled());
    p->RestoreTransform(false);
    EXPECT_TRUE(p->sphereCollider->enabled());
}

TEST_F(PaintingModel, CollectionFindsNormalFreeAndNamedPaintings) {
    auto* manager = world.CreateObject("PaintingManager")->AddComponent<PaintingManager>();
    PaintingController* rare = MakePainting("rare", PaintingFormat::Portrait, PaintingRarity::Rare);
    PaintingController* normal = MakePainting("normal");
    PaintingController* hung = MakePainting("hung", PaintingFormat::Portrait, PaintingRarity::Epic);
    EXPECT_EQ(manager->GetRandomPaintingController(), nullptr);
    manager->paintingControllers = {rare, normal, hung};
    world.Frame(0.02f);
    hung->SetIsAttached();
    // A single draw could hit the normal painting by luck, so five are made; the rare and epic
    // ones must not turn up.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(manager->GetRandomPaintingController(), normal);
    EXPECT_EQ(manager->GetPaintingController("hung"), hung);
    EXPECT_EQ(manager->GetPaintingController("none"), nullptr);
    auto free = manager->GetFreePaintingControllers();
    ASSERT_EQ(free.size(), 2u);
    EXPECT_EQ(free[0], rare);
    EXPECT_EQ(free[1], normal);
    // The first argument names the exception: rare follows the flag while normal stays visible.
    // Passing null, as below, names none.
    manager->ShowPaintings(normal, false);
    EXPECT_TRUE(normal->gameObject().activeSelf());
    EXPECT_FALSE(rare->gameObject().activeSelf());
    manager->ShowPaintings(nullptr, true);
    EXPECT_TRUE(rare->gameObject().activeSelf());
}

} // namespace
} // namespace paintings_test
