/*
 * Checks how a museum's popularity is worked out and how popularity and head count decide when,
 * where and with what litter habit visitors appear. The popularity expected here is the mean score
 * of the paintings times n^0.15, capped at 1, scaled by 1 - garbage / 40, after which decor fills
 * part of what is left below 1. The spawn delay and the popularity parts are checked as plain
 * arithmetic over tables, the rest on a museum put together by the fixture. Tests that run the
 * clock place floor, lines and paintings first and build the navigation after them.
 */
#include "MuseumFixture.h"

#include "engine/SceneIO.h"
#include "museum/GarbageItemController.h"
#include "museum/MuseumRoomController.h"
#include "museum/PopularityParts.h"
#include "museum/VisitorAction.h"
#include "museum/VisitorController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace curator::test {
namespace {

using engine::Vec3;

// Each row is visitors, popularity, expected seconds. With four visitors, dropping popularity from
// 1 to 0 lengthens the delay by 5 s, from 4.15 to 9.15.
TEST(Population, SpawnDelayGrowsWithVisitorsAndFallsWithPopularity) {
    struct Case {
        int n;
        float p, delay;
    } cases[] = {{0, 1, 0.5f},  {1, 0, 2},     {2, 0, 3.5f}, {3, 1, 3.5f},   {4, 1, 4.15f},
                 {4, 0, 9.15f}, {40, 0.5f, 8}, {200, 0, 12}, {100, 1, 7.75f}};
    for (const Case& c : cases)
        EXPECT_NEAR(VisitorManager::GetSpawnDelay(c.n, c.p), c.delay, 1e-4f) << c.n << " " << c.p;
}

// One museum is changed step by step, so each expectation builds on the state left by the one
// before.
TEST(Population, PopularityFromCleanPaintingsAndGarbageOnTheFloor) {
    MuseumFixture f;
    EXPECT_EQ(f.museum->GetPopularity(), 0) << "no painting hung";
    EXPECT_TRUE(f.museum->GetRandomPaintingTour().empty());
    std::vector<WaitingQueueController*> q;
    for (int i = 0; i < 4; ++i)
        q.push_back(f.MakePainting("P" + std::to_string(i), Vec3(i * 3.0f, 0, 0), PaintingRarity::Rare));
    // Each clean Rare painting scores 0.75, so the mean is 0.75 and four of them give 0.75 *
    // 4^0.15, about 0.923, still under the cap.
    EXPECT_NEAR(f.museum->GetPopularity(), 0.75f * std::pow(4.0f, 0.15f), 1e-4f);
    // Ten items take 10 / 40 off, which is the last factor of 0.75; it is unrelated to the Rare
    // score of the same value.
    for (int i = 0; i < 10; ++i)
        f.population->garbageItemControllers.emplace_back(
            f.world.CreateObject("G")->AddComponent<GarbageItemController>());
    EXPECT_NEAR(f.museum->GetPopularity(), 0.75f * std::pow(4.0f, 0.15f) * 0.75f, 1e-4f);
    PaintingOf(q[0])->SetDirty();
    EXPECT_NEAR(f.museum->GetPopularity(), 0.75f * 3 / 4 * std::pow(4.0f, 0.15f) * 0.75f, 1e-4f)
        << "a dirty painting counts in n but adds nothing";
    // Thirty more make 40, where 1 - 40 / 40 leaves nothing, whatever hangs on the walls.
    for (int i = 0; i < 30; ++i)
        f.population->garbageItemControllers.emplace_back(
            f.world.CreateObject("G")->AddComponent<GarbageItemController>());
    EXPECT_EQ(f.museum->GetPopularity(), 0) << "40 items";
    f.population->ClearGarbageItems();
    // The painting dirtied above has to count as clean again: left dirty it would add nothing and
    // the final popularity would be 0, not 1.
    PaintingOf(q[0])->SetVisitorsCount(0);
    // Taking the other three down leaves n = 1, where n^0.15 is 1 and the Legendary score of 1.25
    // stands alone against the cap.
    for (int i = 1; i < 4; ++i)
        q[i]->gameObject().GetComponent<PaintingLocationController>()->AttachPainting(
            static_cast<engine::GameObject*>(nullptr), false);
    PaintingOf(q[0])->rarity = PaintingRarity::Legendary;
    EXPECT_EQ(f.museum->GetPopularity(), 1) << "1.25 clamped";
}

// Decor wins back a share of what the paintings and the floor leave below full, each piece on what
// the pieces before it leave: the paintings' and the floor's own law is untouched, a museum at full
// stays at full, litter still pulls a furnished museum down, and nothing hung still draws nobody.
TEST(Population, DecorFillsItsShareOfTheHeadroomThePaintingsAndTheFloorLeave) {
    const float four = 0.75f * std::pow(4.0f, 0.15f); // four clean paintings of score 0.75
    // cleanScore is the sum over the clean paintings, not their mean: 3.0 for four of 0.75.
    // paintings counts the dirty ones too, so in the last row one clean 0.6 is divided by two.
    struct Case {
        const char* what;
        int paintings;
        float cleanScore;
        int garbage;
        std::vector<float> pieces;
        float popularity, withCleanFloor;
    } cases[] = {
        {"nothing hung", 0, 0, 0, {0.5f}, 0, 0},
        {"one Normal, no decor", 1, 0.6f, 0, {}, 0.6f, 0.6f},
        {"one Normal, low paintings, decor", 1, 0.6f, 0, {0.5f}, 0.8f, 0.8f},
        {"two pieces, each on what the other leaves", 1, 0.6f, 0, {0.5f, 0.5f}, 0.9f, 0.9f},
        {"four good ones, high paintings, decor",
         4,
         3.0f,
         0,
         {0.5f},
         four + (1 - four) * 0.5f,
         four + (1 - four) * 0.5f},
        {"a Legendary one is full already", 1, 1.25f, 0, {0.5f}, 1, 1},
        {"litter pulls a furnished museum down", 1, 0.6f, 20, {0.5f}, 0.3f + 0.7f * 0.5f, 0.8f},
        {"litter pulls a full one down, less", 1, 1.25f, 10, {0.5f}, 0.75f + 0.25f * 0.5f, 1},
        {"litter takes all but the decor", 1, 0.6f, 40, {0.5f}, 0.5f, 0.8f},
        {"one of two dirty, no decor",
         2,
         0.6f,
         0,
         {},
         0.6f * std::pow(2.0f, 0.15f) / 2,
         0.6f * std::pow(2.0f, 0.15f) / 2},
    };
    // The row with 20 items, traced: 0.6 * (1 - 20 / 40) = 0.3, decor of 0.5 fills half of the
    // remaining 0.7, giving 0.65; with a clean floor it is 0.6 + 0.4 * 0.5 = 0.8. A score of 1.25
    // is capped before litter is applied, so ten items leave 0.75 and not 0.9375.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PopularityParts parts;
        parts.paintings = c.paintings;
        parts.cleanScore = c.cleanScore;
        parts.garbage = c.garbage;
        // Pieces combine on the remainder: two of 0.5 cover 1 - 0.5 * 0.5 = 0.75 of the headroom,
        // so 0.6 becomes 0.6 + 0.4 * 0.75 = 0.9.
        for (float piece : c.pieces)
            parts.AddDecor(piece);
        EXPECT_NEAR(parts.Popularity(), c.popularity, 1e-5f);
        EXPECT_NEAR(parts.WithCleanFloor().Popularity(), c.withCleanFloor, 1e-5f);
        // The gain is the difference to the same museum without decor, litter included: 0.65 - 0.3
        // = 0.35 in the row with 20 items.
        PopularityParts bare = parts;
        bare.decor = 0;
        EXPECT_NEAR(parts.DecorGain(), parts.Popularity() - bare.Popularity(), 1e-6f);
        // A further piece moves the bar wherever there is headroom, and never past full.
        PopularityParts more = parts;
        more.AddDecor(0.1f);
        // With nothing hung the popularity stays 0 and at 1 it cannot rise, so strict growth is
        // asked only between the two, as from 0.8 to 0.82.
        if (c.paintings > 0 && parts.Popularity() < 1) {
            EXPECT_GT(more.Popularity(), parts.Popularity());
        }
        EXPECT_LE(more.Popularity(), 1.0f);
    }
}

TEST(Population, NothingSpawnsWithoutPaintingsAndTheFirstHungPaintingStartsIt) {
    MuseumFixture f;
    f.MakeFloor(Vec3(0, -0.1f, 0), Vec3(40, 0.2f, 40));
    f.MakeEntranceAndExits();
    // The last argument leaves the painting unhung, so the museum has a painting object but
    // nothing on show.
    WaitingQueueController* q = f.MakePainting("P", Vec3(0, 0, 4), PaintingRarity::Normal, false);
    f.BuildNavigation();
    f.population->AddNextVisitorIfNeeded();
    EXPECT_FALSE(f.population->IsInvoking("AddVisitor"));
    EXPECT_FALSE(f.population->IsInvoking("AddNextVisitor"));
    q->gameObject().GetComponent<PaintingLocationController>()->AttachPainting(
        f.world.Find("P_Painting")->GetComponent<PaintingController>(), true);
    // The first call scheduled nothing, so spawning has to be asked for again once the painting
    // hangs.
    f.population->AddNextVisitorIfNeeded();
    // The visitors are due at 0.5 s and 2.5 s; the runs end at 0.52 s and 2.52 s, just past each,
    // so a longer delay would fail.
    f.Run(0.52f);
    EXPECT_EQ(f.population->GetVisitorsCount(), 1) << "n = 0 spawns after 0.5 s";
    f.Run(2.0f);
    EXPECT_EQ(f.population->GetVisitorsCount(), 2) << "n = 1 after 2 s more";
}

TEST(Population, MoreThanFiveWaitingInTheEntranceLineHoldsSpawningBack) {
    MuseumFixture f;
    f.MakeFloor(Vec3(0, -0.1f, 0), Vec3(60, 0.2f, 60));
    f.MakeEntranceAndExits();
    // Raised so that all six visitors fit in the line.
    f.entrance->maxWaitingVisitors = 10;
    f.MakePainting("P", Vec3(0, 0, 4), PaintingRarity::Normal);
    f.BuildNavigation();
    for (int i = 0; i < 6; ++i)
        f.Spawn();
    // Spawned visitors still have to reach the line, so the clock runs until it counts six, for 30
    // s at most.
    f.RunUntil([&] { return f.entrance->GetWaitingVisitors() == 6; }, 30);
    ASSERT_EQ(f.entrance->GetWaitingVisitors(), 6);
    f.population->AddNextVisitorIfNeeded();
    EXPECT_TRUE(f.population->isWaitingToAddVisitorIfNeeded);
    EXPECT_FALSE(f.population->IsInvoking("AddVisitor"));
    // Long enough for the retries at 3, 6 and 9 s, each of which must find the line still too
    // long.
    f.Run(9.1f);
    EXPECT_EQ(f.population->GetVisitorsCount(), 6) << "retried every 3 s, never spawned";
    // The entrance now serves without the player, the line shortens and a later retry lets a
    // visitor in.
    f.entrance->Activate(true);
    f.RunUntil([&] { return f.population->GetVisitorsCount() > 6; }, 30);
    EXPECT_GT(f.population->GetVisitorsCount(), 6);
}

TEST(Population, SpawnExitIsTheClosestForTheFirstThreeThenARandomOtherOne) {
    MuseumFixture f;
    f.MakeFloor(Vec3(0, -0.1f, 0), Vec3(60, 0.2f, 60));
    f.MakeEntranceAndExits();
    WaitingQueueController* third = f.MakeQueue("Exit3", WaitingQueueType::Exit, Vec3(0, 0, -12));
    // The order matters: the third exit goes last, and the last one is what the random choice
    // leaves out.
    f.population->exitQueueControllers = {f.exits[0], f.exits[1], third};
    f.MakePainting("P", Vec3(0, 0, 4), PaintingRarity::Normal);
    f.BuildNavigation();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(f.Spawn()->transform().position(), third->transform().position());
    // Were the third exit part of an even draw among three, twenty spawns would miss it with a
    // chance of only about 0.0003.
    for (int i = 0; i < 20; ++i) {
        VisitorController* v = f.Spawn();
        EXPECT_NE(v->transform().position(), third->transform().position());
        EXPECT_NE(v->action->tourWaitingQueueControllers.back().get(), third)
            << "random exits leave out the last";
    }
}

TEST(Population, DuringTheTutorialTheFirstVisitorNeverDropsGarbageAndEveryLaterOneAlwaysTries) {
    MuseumFixture f;
    f.MakeFloor(Vec3(0, -0.1f, 0), Vec3(40, 0.2f, 40));
    f.MakeEntranceAndExits();
    f.MakePainting("P", Vec3(0, 0, 4), PaintingRarity::Normal);
    auto tour = f.museum->GetRandomPaintingTour();
    // Two later visitors are spawned, not one, to show that the value of 1 holds beyond the
    // second.
    const float expected[] = {0, 1, 1};
    for (float addiction : expected)
        EXPECT_EQ(f.population->SpawnVisitor(tour, true)->throwItemAddiction, addiction);
    float drawn = f.population->SpawnVisitor(tour, false)->throwItemAddiction;
    EXPECT_TRUE(drawn >= 0 && drawn <= 0.15f) << "outside the tutorial the drawn chance stays";
}

} // namespace
} // namespace curator::test
