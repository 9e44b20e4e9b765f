/*
 * Drives spawned visitors through a small complete museum and checks what they leave behind. The
 * fixture type lays out floor, entrance, exits and three paintings of different rarity, then
 * builds the navigation surface. A spawned visitor carries a tour of queues; each test lets
 * simulated time pass through a polled condition and reads the visitor's state, the queues' cash
 * and the paintings' visitor counts. The entrance serves by itself only in tests that activate it,
 * so elsewhere the visitor waits there or gets a different tour.
 */
#include "MuseumFixture.h"

#include "engine/Animator.h"
#include "engine/navigation/NavMeshAgent.h"
#include "museum/VisitorAction.h"
#include "museum/VisitorController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace curator::test {
namespace {

using engine::Vec3;

struct Road : MuseumFixture {
    Road() {
        MakeFloor(Vec3(0, -0.1f, 0), Vec3(40, 0.2f, 40));
        MakeEntranceAndExits();
        normal = MakePainting("A", Vec3(-6, 0, 4), PaintingRarity::Normal);
        rare = MakePainting("B", Vec3(0, 0, 6), PaintingRarity::Rare);
        legendary = MakePainting("C", Vec3(6, 0, 4), PaintingRarity::Legendary);
        // Comes last, so that the surface is built with the floor and all the queues already in
        // place.
        BuildNavigation();
    }
    WaitingQueueController* normal;
    WaitingQueueController* rare;
    WaitingQueueController* legendary;
};

TEST(VisitorRoad, OneVisitorPaysAtTheEntranceLooksAtEveryPaintingInTourOrderAndLeaves) {
    Road f;
    f.entrance->Activate(true);
    VisitorController* visitor = f.Spawn();
    ASSERT_NE(visitor, nullptr);
    // The visitor is destroyed at the end of its tour. The handle then turns false, while the raw
    // pointer must not be used any more.
    engine::Handle<VisitorController> handle(visitor);
    // A copy of the list, because the original goes away with the visitor and the loop below still
    // reads the queues.
    auto tour = visitor->action->tourWaitingQueueControllers;
    ASSERT_EQ(tour.size(), 5u);
    EXPECT_EQ(tour.front().get(), f.entrance);
    EXPECT_TRUE(tour.back()->IsExit());
    EXPECT_EQ(visitor->transform().position().x, f.exits[1]->transform().position().x)
        << "the first visitors spawn at the closest exit";

    std::vector<WaitingQueueController*> completed;
    f.RunUntil(
        [&] {
            // Adds a queue the first time it reports completion, so the vector ends up in the
            // order of service. The handle is tested first, since there is no visitor left to ask
            // about on the last poll.
            for (auto& q : tour)
                if (handle && q->HasCompletedQueue(handle.get()) &&
                    std::find(completed.begin(), completed.end(), q.get()) == completed.end())
                    completed.push_back(q.get());
            return !handle;
        },
        120);
    EXPECT_FALSE(handle) << "the visitor vanished at its exit";
    // Five stops but four entries: the entrance and three paintings complete while the visitor
    // exists, and the exit is not recorded.
    ASSERT_EQ(completed.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(completed[i], tour[i].get()) << i;
    EXPECT_EQ(f.population->GetVisitorsCount(), 0);
    EXPECT_EQ(f.population->totalVisitorsCount, 1);
    EXPECT_EQ(f.entrance->cashIndexes.size(), 1u) << "entrance price 1";
    // The pickups grow with rarity: 1 for Normal, 2 for Rare and 4 for Legendary.
    EXPECT_EQ(f.normal->cashIndexes.size(), 1u);
    EXPECT_EQ(f.rare->cashIndexes.size(), 2u);
    EXPECT_EQ(f.legendary->cashIndexes.size(), 4u);
    for (auto* q : {f.normal, f.rare, f.legendary})
        EXPECT_EQ(PaintingOf(q)->currentVisitorsCount, 1);
}

// The figure is told the speed of the frame before, every frame it walks (the agents move after the
// visitors' Update): a steady walk repeats it exactly, a change must still come through.
TEST(VisitorRoad, TheFigureIsToldTheAgentsSpeedAndStandsIdleInLine) {
    Road f;
    VisitorController* visitor = f.Spawn(); // the entrance does not serve: it ends up waiting there
    engine::Animator* animator = visitor->animator.get();
    ASSERT_TRUE(animator);
    // Speed as a share of the maximum, the same expression as in the loop, so that the later
    // comparison can be exact.
    float before = glm::length(visitor->navMeshAgent->velocity()) / visitor->maxSpeed;
    int walkingFrames = 0, changes = 0, walkShown = 0;
    bool arrived = f.RunUntil(
        [&] {
            // Ends the run before anything is counted, so the frame of arrival is not a walking
            // frame.
            if (!visitor->IsWalking()) return true;
            ++walkingFrames;
            walkShown += animator->GetCurrentAnimatorStateInfo().IsName("Walk");
            EXPECT_EQ(animator->GetFloat("Movement Magnitude"), before) << "frame " << walkingFrames;
            float speed = glm::length(visitor->navMeshAgent->velocity()) / visitor->maxSpeed;
            changes += speed != before;
            // Kept for the next poll, where the animator must show this value.
            before = speed;
            return false;
        },
        30);
    ASSERT_TRUE(arrived);
    EXPECT_GT(walkingFrames, 50);
    EXPECT_GT(changes, 10) << "it speeds up and slows down";
    // The walk shows from the start, while the agent still stands waiting for its path, to the stop.
    EXPECT_GT(walkShown, walkingFrames * 9 / 10);
    // Leaves time for the change from walk to idle before the state is read.
    f.Run(0.5f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Idle"));
    EXPECT_EQ(f.entrance->IndexOf(visitor), 0);
}

TEST(VisitorRoad, ServiceTakesTheRarityTimeAndTheVisitorStandsStillMeanwhile) {
    Road f;
    VisitorController* visitor = f.Spawn();
    // Skip the entrance: send it to the rare painting only.
    visitor->action->tourWaitingQueueControllers = {f.rare, f.exits[0]};
    // Starts the visitor on the replaced tour; the one it spawned with led to the entrance first.
    visitor->StartAction();
    ASSERT_TRUE(f.RunUntil([&] { return visitor->state == VisitorController::State::Processing; }, 30));
    Vec3 at = visitor->transform().position();
    f.rare->GetDestination(0);
    // A far destination given in the middle of service. The distance check at the end fails if the
    // visitor sets off for it.
    visitor->SetDestination(Vec3(10, 0, 10));
    float served = 0;
    f.RunUntil(
        [&] {
            // Counts one 0.02 s step per poll, so the expected 3.6 s is about 180 polls and the
            // tolerance covers two of them.
            served += 0.02f;
            return f.rare->HasCompletedQueue(visitor);
        },
        10);
    EXPECT_NEAR(served, 3.6f, 0.05f) << "3.5 s of looking, paid 0.1 s later";
    EXPECT_EQ(f.rare->cashIndexes.size(), 2u);
    EXPECT_NEAR(glm::distance(at, visitor->transform().position()), 0, 0.2f)
        << "destinations are ignored while served";
}

TEST(VisitorRoad, DirtyPaintingSendsVisitorsOnSadWithoutPay) {
    Road f;
    f.entrance->Activate(true);
    for (auto* q : {f.normal, f.rare, f.legendary})
        PaintingOf(q)->SetDirty();
    engine::Handle<VisitorController> visitor(f.Spawn());
    int sad = 0;
    f.RunUntil(
        [&] {
            // A pending HideReaction call means that a reaction is on show. This counts polls, not
            // faces, so the test asks only for more than zero.
            if (visitor && visitor->IsInvoking("HideReaction")) ++sad;
            return !visitor;
        },
        120);
    EXPECT_FALSE(visitor);
    EXPECT_GT(sad, 0);
    for (auto* q : {f.normal, f.rare, f.legendary}) {
        EXPECT_TRUE(q->cashIndexes.empty());
        // A dirty painting has its count at the maximum although this single visitor brought no
        // pay.
        EXPECT_EQ(PaintingOf(q)->currentVisitorsCount, PaintingOf(q)->maxVisitorsCount);
    }
}

TEST(VisitorRoad, PaintingHungMidTourIsInsertedBeforeTheExitOnlyForVisitorsStillTouring) {
    Road f;
    // Created without its painting attached, so the two tours made next do not contain it.
    WaitingQueueController* late = f.MakePainting("D", Vec3(-6, 0, -2), PaintingRarity::Epic, false);
    VisitorController* touring = f.Spawn();
    VisitorController* done = f.Spawn();
    // The second has seen its paintings: only its exit is left.
    for (auto& q : done->action->tourWaitingQueueControllers)
        if (!q->IsExit()) {
            // A queue can already hold the visitor from its spawn. Enqueueing only when it has no
            // index avoids a second entry, and the release then marks the queue as completed.
            if (q->IndexOf(done) < 0) q->Enqueue(done);
            q->Release(done);
        }
    late->gameObject().GetComponent<PaintingLocationController>()->AttachPainting(
        f.world.Find(std::string("D_Painting"))->GetComponent<PaintingController>(), true);
    f.population->UpdateVisitorsPaintingTourIfNeeded();
    auto& t1 = touring->action->tourWaitingQueueControllers;
    // Entrance, three paintings, the late one at index 4 and the exit at index 5. The finished
    // visitor keeps its five stops.
    ASSERT_EQ(t1.size(), 6u);
    EXPECT_EQ(t1[4].get(), late);
    EXPECT_TRUE(t1[5]->IsExit());
    EXPECT_EQ(done->action->tourWaitingQueueControllers.size(), 5u);
}

TEST(VisitorRoad, NavigationRebuildStopsWalkersInPlaceAndTheyWalkOnAfterwards) {
    Road f;
    VisitorController* walker = f.Spawn();
    f.Run(0.5f);
    ASSERT_TRUE(walker->IsWalking());
    // Remembered to prove that the pause does not replace the destination.
    Vec3 target = walker->lastDestination;
    f.museum->BuildNavMesh(0);
    f.world.Frame(0.02f);
    EXPECT_TRUE(walker->wasWalking) << "a rebuild with delay 0 pauses the agents in the same frame";
    EXPECT_FALSE(walker->shouldCheckPath);
    Vec3 stoppedAt = walker->transform().position();
    // Up to here the walker is paused; once the rebuild is done it resumes by itself, without a
    // new order from the test.
    ASSERT_TRUE(f.WaitForRebuilds());
    EXPECT_LT(glm::distance(stoppedAt, walker->transform().position()), 0.3f);
    EXPECT_TRUE(walker->IsWalking());
    EXPECT_TRUE(walker->shouldCheckPath);
    EXPECT_EQ(walker->lastDestination, target);
    f.Run(1);
    EXPECT_GT(glm::distance(stoppedAt, walker->transform().position()), 1.0f)
        << "walks on to the same destination";
}

} // namespace
} // namespace curator::test
