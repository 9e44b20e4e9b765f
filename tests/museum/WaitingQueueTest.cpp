#include "MuseumFixture.h"

#include "engine/SceneIO.h"
#include "museum/CashController.h"
#include "museum/VisitorController.h"

#include <gtest/gtest.h>

namespace curator::test {
namespace {

using engine::Vec3;

VisitorController* PlaceVisitor(MuseumFixture& f, Vec3 at) {
    engine::GameObject* o = engine::SceneIO::Instantiate(f.world, engine::TemplateRef{"museum_visitor"});
    o->transform().SetPosition(at);
    return o->GetComponent<VisitorController>();
}

TEST(WaitingQueue, SlotsRunAlongTheLineAndEveryLaterIndexSharesTheOverflowSlot) {
    MuseumFixture f;
    WaitingQueueController* q = f.MakeQueue("Q", WaitingQueueType::Painting, Vec3(2, 0, 3));
    const float expected[] = {0, 1, 2, 3, 4, 5, 5, 5};
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(q->GetDestination(i).x, 2 + expected[i], 1e-5f) << i;
    q->spacing = 0.5f;
    EXPECT_NEAR(q->GetDestination(9).x, 2 + 2.5f, 1e-5f);
}

TEST(WaitingQueue, NewcomerCloserToTheFrontSlotIsInsertedAndTheLineShiftsBack) {
    MuseumFixture f;
    f.MakeFloor(Vec3(0, -0.1f, 0), Vec3(40, 0.2f, 40));
    f.BuildNavigation();
    WaitingQueueController* q = f.MakeQueue("Q", WaitingQueueType::Painting, Vec3(0, 0, 0));
    VisitorController* far = PlaceVisitor(f, Vec3(-12, 0, 0));
    VisitorController* near = PlaceVisitor(f, Vec3(-3, 0, 0));
    q->Enqueue(far);
    q->Enqueue(near);
    ASSERT_EQ(q->waitingVisitors.size(), 2u);
    EXPECT_EQ(q->waitingVisitors[0].get(), near);
    EXPECT_EQ(q->waitingVisitors[1].get(), far);
    EXPECT_NEAR(far->lastDestination.x, 1, 1e-4f) << "the old front walks to slot 1";
    EXPECT_NEAR(near->lastDestination.x, 0, 1e-4f);
}

TEST(WaitingQueue, EntranceServesOnlyWhileThePlayerStandsOnItOrOnceTheReceptionistIsHired) {
    MuseumFixture f;
    f.MakeFloor(Vec3(0, -0.1f, 0), Vec3(40, 0.2f, 40));
    f.BuildNavigation();
    f.user->IncreaseEntrancePrice();
    f.user->IncreaseEntrancePrice(); // 3 pickups a visitor
    WaitingQueueController* q = f.MakeQueue("Entrance", WaitingQueueType::Entrance, Vec3(0, 0, 0));
    std::vector<VisitorController*> visitors;
    for (int i = 0; i < 7; ++i) {
        visitors.push_back(PlaceVisitor(f, Vec3(-4.0f - 2.0f * i, 0, 0)));
        q->Enqueue(visitors.back());
    }
    f.Run(8);
    EXPECT_EQ(q->waitingVisitors.size(), 7u) << "nobody is served or sent away, not even from the overflow slot";
    EXPECT_EQ(q->GetWaitingVisitors(), 7);
    EXPECT_TRUE(q->cashIndexes.empty());

    q->OnTouchDown();
    q->OnTouchUp(Vec3(0));
    EXPECT_TRUE(q->isDequeuing) << "lifting the finger serves the front visitor at once";
    f.Run(2.2f);
    EXPECT_EQ(q->cashIndexes.size(), 3u);
    EXPECT_EQ(q->waitingVisitors.size(), 6u);
    f.Run(2.2f);
    EXPECT_EQ(q->waitingVisitors.size(), 5u) << "the line keeps moving while the player stands still";

    q->OnTouchDown(); // walking away: the visitor being served completes, then serving stops
    f.Run(6);
    EXPECT_LE(q->waitingVisitors.size(), 5u);
    size_t left = q->waitingVisitors.size();
    f.Run(6);
    EXPECT_EQ(q->waitingVisitors.size(), left);

    q->Activate(true);
    f.Run(5 * 2.2f + 4);
    EXPECT_LT(q->waitingVisitors.size(), left) << "the receptionist serves without the player";
}

TEST(WaitingQueue, VisitorInTheOverflowSlotIsSentAwaySadAndNeverEnqueuedThereAgain) {
    MuseumFixture f;
    f.MakeFloor(Vec3(0, -0.1f, 0), Vec3(40, 0.2f, 40));
    f.BuildNavigation();
    WaitingQueueController* q = f.MakeQueue("Q", WaitingQueueType::Painting, Vec3(0, 0, 0), 2);
    std::vector<VisitorController*> v;
    for (int i = 0; i < 3; ++i) {
        v.push_back(PlaceVisitor(f, Vec3(-3.0f - 3.0f * i, 0, 0)));
        q->Enqueue(v.back());
    }
    // Without a painting nobody is served; the third visitor stands in the overflow slot.
    f.RunUntil([&] { return q->waitingVisitors.size() == 2; }, 10);
    ASSERT_EQ(q->waitingVisitors.size(), 2u);
    EXPECT_TRUE(q->HasCompletedQueue(v[2]));
    EXPECT_TRUE(v[2]->IsInvoking("HideReaction")) << "the sad face is forced, whatever the reaction chance";
    EXPECT_FALSE(q->HasCompletedQueue(v[0]));
}

TEST(WaitingQueue, CashStackHoldsThirtySixPlacesAndRefillsTheLowestFreePlace) {
    MuseumFixture f;
    WaitingQueueController* q = f.MakeQueue("Q", WaitingQueueType::Entrance, Vec3(0, 0, 0));
    for (int i = 0; i < 40; ++i) q->GiveCash(Vec3(0));
    f.Run(0.6f);
    ASSERT_EQ(q->cashIndexes.size(), 36u);
    auto pickups = q->cashTransform->GetComponentsInChildren<CashController>();
    ASSERT_EQ(pickups.size(), 36u) << "the cash of further pickups is lost";
    // Place 35 is the top layer's last: rows of three, three rows a layer, four layers.
    Vec3 top = q->GetCashPlace(35) - q->cashTransform->transform().position();
    EXPECT_NEAR(top.z, 0.76f, 1e-4f);
    EXPECT_NEAR(top.x, 0.5f, 1e-4f);
    EXPECT_NEAR(top.y, 0.33f, 1e-4f);
    EXPECT_NEAR(glm::distance(pickups[7]->transform().position(), q->GetCashPlace(7)), 0, 1e-3f);

    pickups[20]->OnCashCollected();
    pickups[4]->OnCashCollected();
    EXPECT_EQ(q->GetNextCashIndex(), 4);
    q->GiveCash(Vec3(0));
    EXPECT_EQ(q->GetNextCashIndex(), 20);
}

} // namespace
} // namespace curator::test
