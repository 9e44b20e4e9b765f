#include "MuseumFixture.h"

#include "engine/MeshRenderer.h"
#include "engine/Resources.h"
#include "engine/SceneIO.h"
#include "engine/Texture.h"
#include "museum/BanknoteMesh.h"
#include "museum/CashController.h"
#include "museum/VisitorAction.h"
#include "museum/VisitorController.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace curator::test {
namespace {

using engine::Vec3;

// A visitor whose whole tour is this one queue (the fixture's population has no entrance or exits),
// so that arriving at its slot asks the queue to serve it and being released ends its tour there.
VisitorController* PlaceVisitor(MuseumFixture& f, Vec3 at, WaitingQueueController* queue) {
    engine::GameObject* o = engine::SceneIO::Instantiate(f.world, engine::TemplateRef{"museum_visitor"});
    o->transform().SetPosition(at);
    auto* visitor = o->GetComponent<VisitorController>();
    visitor->action = std::make_unique<VisitorAction>(visitor, VisitorAction::QueueList{queue});
    return visitor;
}

TEST(WaitingQueue, SlotsRunAlongTheLineAndEveryLaterIndexSharesTheOverflowSlot) {
    MuseumFixture f;
    WaitingQueueController* q = f.MakeQueue("Q", WaitingQueueType::Painting, Vec3(2, 0, 3));
    const float expected[] = {0, 1, 2, 3, 4, 5, 5, 5};
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(q->GetDestination(i).x, 2 + expected[i], 1e-5f) << i;
    q->spacing = 0.5f;
    EXPECT_NEAR(q->GetDestination(9).x, 2 + 2.5f, 1e-5f);
}

TEST(WaitingQueue, NewcomerCloserToTheFrontSlotIsInsertedAndTheLineShiftsBack) {
    MuseumFixture f;
    f.MakeFloor(Vec3(0, -0.1f, 0), Vec3(40, 0.2f, 40));
    f.BuildNavigation();
    WaitingQueueController* q = f.MakeQueue("Q", WaitingQueueType::Painting, Vec3(0, 0, 0));
    VisitorController* far = PlaceVisitor(f, Vec3(-12, 0, 0), q);
    VisitorController* near = PlaceVisitor(f, Vec3(-3, 0, 0), q);
    q->Enqueue(far);
    q->Enqueue(near);
    ASSERT_EQ(q->waitingVisitors.size(), 2u);
    EXPECT_EQ(q->waitingVisitors[0].get(), near);
    EXPECT_EQ(q->waitingVisitors[1].get(), far);
    EXPECT_NEAR(far->lastDestination.x, 1, 1e-4f) << "the old front walks to slot 1";
    EXPECT_NEAR(near->lastDestination.x, 0, 1e-4f);
    EXPECT_TRUE(near->IsWalking()) << "a slot at the world origin is a destination like any other";
}

// Past the line's last slot every place is the one overflow slot, towards which each visitor of the
// overflow already walks: a newcomer goes in before the first of them whose way there is longer than
// its own, measured along the way walked (around a wall, not straight).
TEST(WaitingQueue, NewcomerIsPlacedInTheOverflowByTheLengthOfTheWayThere) {
    struct Case {
        std::string name;
        Vec3 newcomer;
        bool wall; // across the straight way of the overflow's visitor
        size_t place;
    };
    const std::vector<Case> cases = {
        {"nearer", Vec3(-6, 0, 0), false, 1},
        {"farther", Vec3(-19, 0, 0), false, 2},
        {"farther in a straight line, nearer by the way around the wall", Vec3(1, 0, 17), true, 1},
        {"farther both ways", Vec3(1, 0, 19.5f), false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MuseumFixture f;
        f.MakeFloor(Vec3(0, -0.1f, 0), Vec3(40, 0.2f, 40));
        if (c.wall) f.MakeFloor(Vec3(-8, 1, 0), Vec3(0.4f, 2, 24));
        f.BuildNavigation();
        WaitingQueueController* q = f.MakeQueue("Q", WaitingQueueType::Painting, Vec3(0, 0, 0), 1);
        VisitorController* front = PlaceVisitor(f, Vec3(-1, 0, 0), q);
        VisitorController* overflow = PlaceVisitor(f, Vec3(-15, 0, 0), q);
        q->Enqueue(front);
        q->Enqueue(overflow);
        f.Run(0.5f); // on its way
        ASSERT_TRUE(overflow->IsWalking());
        ASSERT_EQ(q->waitingVisitors.size(), 2u);
        VisitorController* newcomer = PlaceVisitor(f, c.newcomer, q);
        q->Enqueue(newcomer);
        ASSERT_EQ(q->waitingVisitors.size(), 3u);
        EXPECT_EQ(q->waitingVisitors[c.place].get(), newcomer);
        EXPECT_EQ(q->waitingVisitors[0].get(), front);
    }
}

// Lines are ordered by path length on the surface as it is now: a length from an earlier ask must not
// outlive a move of the visitor or a rebuild of the surface.
TEST(WaitingQueue, PathLengthFollowsTheVisitorAndTheRebuiltSurface) {
    MuseumFixture f;
    f.MakeFloor(Vec3(0, -0.1f, 0), Vec3(40, 0.2f, 40));
    f.BuildNavigation();
    WaitingQueueController* q = f.MakeQueue("Q", WaitingQueueType::Painting, Vec3(0, 0, 0));
    VisitorController* v = PlaceVisitor(f, Vec3(-6, 0, 0), q);
    Vec3 slot = q->GetDestination(0);
    EXPECT_NEAR(v->GetDistance(slot), 6, 0.3f);
    v->transform().SetPosition(Vec3(-3, 0, 0));
    EXPECT_NEAR(v->GetDistance(slot), 3, 0.3f);

    f.MakeFloor(Vec3(-1.5f, 1, 0), Vec3(0.4f, 2, 10)); // a wall across the way
    f.BuildNavigation();
    v->transform().SetPosition(Vec3(-3, 0, 0)); // exactly where it was asked before
    EXPECT_GT(v->GetDistance(slot), 9) << "the way now leads around the wall";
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
        visitors.push_back(PlaceVisitor(f, Vec3(-4.0f - 2.0f * i, 0, 0), q));
        q->Enqueue(visitors.back());
    }
    f.Run(8);
    EXPECT_EQ(q->waitingVisitors.size(), 7u)
        << "nobody is served or sent away, not even from the overflow slot";
    EXPECT_EQ(q->GetWaitingVisitors(), 7);
    EXPECT_TRUE(q->cashIndexes.empty());

    q->OnTouchDown();
    q->OnTouchUp(Vec3(0));
    EXPECT_TRUE(q->isDequeuing) << "lifting the finger serves the front visitor at once";
    f.Run(2.2f);
    EXPECT_EQ(q->cashIndexes.size(), 3u);
    EXPECT_EQ(q->waitingVisitors.size(), 6u);
    // The next one first walks up from slot 1, then is served.
    EXPECT_TRUE(f.RunUntil([&] { return q->waitingVisitors.size() == 5u; }, 4))
        << "the line keeps moving while the player stands still";

    q->OnTouchDown(); // walking away: the visitor being served completes, then serving stops
    f.Run(6);
    EXPECT_GE(q->waitingVisitors.size(), 4u);
    size_t left = q->waitingVisitors.size();
    f.Run(6);
    EXPECT_EQ(q->waitingVisitors.size(), left);

    q->Activate(true);
    EXPECT_TRUE(f.RunUntil([&] { return q->waitingVisitors.empty(); }, 4 * 3.0f * static_cast<float>(left)))
        << "the receptionist serves without the player";
    EXPECT_EQ(q->cashIndexes.size(), 21u);
}

// A newcomer whose way to the line cannot be found (off the walkable floor, length 0) would be the
// closest of all; it may go ahead of those who wait, but not of the visitor being served, whom the
// delayed end of the service pays and lets go.
TEST(WaitingQueue, TheVisitorBeingServedKeepsTheFrontWhateverANewcomersPathLength) {
    MuseumFixture f;
    f.MakeFloor(Vec3(0, -0.1f, 0), Vec3(40, 0.2f, 40));
    f.BuildNavigation();
    WaitingQueueController* q = f.MakeQueue("Entrance", WaitingQueueType::Entrance, Vec3(0, 0, 0));
    q->canDequeue = true;
    VisitorController* served = PlaceVisitor(f, Vec3(-3, 0, 0), q);
    q->Enqueue(served);
    q->Dequeue(served);
    ASSERT_TRUE(q->isDequeuing);

    VisitorController* lost = PlaceVisitor(f, Vec3(100, 0, 100), q);
    ASSERT_EQ(lost->GetDistance(q->GetDestination(0)), 0);
    q->Enqueue(lost);
    ASSERT_EQ(q->waitingVisitors.size(), 2u);
    EXPECT_EQ(q->waitingVisitors[0].get(), served);

    f.Run(2.2f);
    EXPECT_TRUE(q->HasCompletedQueue(served));
    EXPECT_FALSE(q->HasCompletedQueue(lost));
    ASSERT_EQ(q->waitingVisitors.size(), 1u);
    EXPECT_EQ(q->waitingVisitors[0].get(), lost);
}

TEST(WaitingQueue, VisitorInTheOverflowSlotIsSentAwaySadAndNeverEnqueuedThereAgain) {
    MuseumFixture f;
    f.MakeFloor(Vec3(0, -0.1f, 0), Vec3(40, 0.2f, 40));
    f.BuildNavigation();
    WaitingQueueController* q = f.MakeQueue("Q", WaitingQueueType::Painting, Vec3(0, 0, 0), 2);
    std::vector<VisitorController*> v;
    for (int i = 0; i < 3; ++i) {
        v.push_back(PlaceVisitor(f, Vec3(-3.0f - 3.0f * i, 0, 0), q));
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
    for (int i = 0; i < 40; ++i)
        q->GiveCash(Vec3(0));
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

    // A payment larger than the free places fills them and stops there, whatever its size.
    pickups[9]->OnCashCollected();
    f.user->entrancePrice = INT_MAX;
    q->GiveCashReward(Vec3(0));
    EXPECT_EQ(q->cashIndexes.size(), 36u);
}

// A note used to be a green box with a pale box round its middle quarter. Now it is one shape with the
// band in its texture: the same extent in the world, the band over the same stretch of its length, and
// what faces the camera wound the way the renderer keeps.
TEST(WaitingQueue, CashNoteIsOneShapeWithItsBandWhereTheBandBoxStood) {
    MuseumFixture f;
    engine::GameObject* note = engine::SceneIO::Instantiate(f.world, engine::TemplateRef{"museum_cash"});
    ASSERT_NE(note, nullptr);
    const auto renderers = note->GetComponentsInChildren<engine::MeshRenderer>();
    ASSERT_EQ(renderers.size(), 1u) << "the band is drawn by the note's own renderer";
    const std::shared_ptr<engine::Mesh> mesh = renderers[0]->ResolvedMesh();
    ASSERT_EQ(mesh, BanknoteMesh::Shared());
    Vec3 lo, hi;
    mesh->Bounds(lo, hi);
    EXPECT_EQ(lo, Vec3(-0.5f));
    EXPECT_EQ(hi, Vec3(0.5f));
    EXPECT_NEAR(note->transform().lossyScale().x, 0.2f, 1e-6f);
    EXPECT_NEAR(note->transform().lossyScale().z, 0.34f, 1e-6f);

    // u runs along the length on every face but the ends, which sit in the texture's plain part.
    for (size_t i = 0; i < mesh->vertices.size(); ++i) {
        const Vec3 p = mesh->vertices[i], n = mesh->normals[i];
        EXPECT_GE(n.y, 0) << "nothing faces the floor";
        if (std::abs(n.z) > 0.5f)
            EXPECT_EQ(mesh->uvs[i].x, BanknoteMesh::kPlainU) << i;
        else
            EXPECT_NEAR(mesh->uvs[i].x, p.z + 0.5f, 1e-6f) << i;
    }
    for (size_t t = 0; t + 2 < mesh->indices.size(); t += 3) {
        const Vec3 a = mesh->vertices[mesh->indices[t]], b = mesh->vertices[mesh->indices[t + 1]],
                   c = mesh->vertices[mesh->indices[t + 2]];
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), mesh->normals[mesh->indices[t]]), 0) << t / 3;
    }
    EXPECT_EQ(mesh->indices.size(), 5u * 6u);

    // The texture: the band's pale colour exactly over the old band's quarter, the note's green beside.
    const auto& material = renderers[0]->material;
    const auto picture = engine::Texture::Load(engine::Resources::FilePath(material.texture, ".png"));
    ASSERT_NE(picture, nullptr);
    const int w = picture->width();
    auto at = [&](float u) { return picture->GetPixel(static_cast<int>(u * static_cast<float>(w)), 0); };
    const struct {
        float u;
        bool band;
    } cases[] = {{0.05f, false},
                 {0.36f, false},
                 {0.39f, true},
                 {0.5f, true},
                 {0.61f, true},
                 {0.64f, false},
                 {BanknoteMesh::kPlainU, false}};
    for (const auto& c : cases) {
        const engine::Color texel = at(c.u);
        EXPECT_EQ(texel.r > 0.8f, c.band) << c.u;
        EXPECT_GT(texel.g, 0.7f) << c.u;
    }
}

} // namespace
} // namespace curator::test
