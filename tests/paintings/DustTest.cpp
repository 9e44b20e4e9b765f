/*
 * Checks how dust is scattered over a painting-like quad and how a single item flies when it is
 * captured. The generator places items at random with a minimum distance and remembers their
 * positions until cleared; a bell-shaped function sizes them. The item's flight depends on
 * wall-clock time, so the fixture replaces the clock with one that moves only when a test advances
 * it.
 */
#include "PaintingsFixture.h"

#include "paintings/DustGenerator.h"

#include <chrono>

namespace paintings_test {
namespace {

class Dust : public PaintingsFixture {
protected:
    // A 2 x 2 unit quad generator, turned so that generation has to straighten it.
    DustGenerator* MakeGenerator(int amount, float minDistance) {
        engine::GameObject* o = world.CreateObject("Generator");
        o->transform().SetPosition({10, 1, 0});
        o->transform().SetLocalScale({2, 2, 1});
        o->transform().SetEulerAngles({0, 30, 0});
        o->AddComponent<engine::MeshRenderer>()->mesh = "quad";
        auto* g = o->AddComponent<DustGenerator>();
        g->dustAmount = amount;
        g->dustMinDistance = minDistance;
        g->dustPrefabs = {engine::TemplateRef{"paintings_dust"}};
        return g;
    }

    // A manual wall clock, as the device's would run.
    engine::WallClock::TimePoint now = engine::WallClock::TimePoint{} + std::chrono::hours(1000);
    // Moves only the clock. No frame runs, so a test decides exactly how old a capture is at each
    // call.
    void Advance(int ms) { now += std::chrono::milliseconds(ms); }
    void SetUp() override {
        engine::WallClock::SetSource([this] { return now; });
    }
    // The source captures this fixture, so it must be removed before the fixture is destroyed.
    void TearDown() override { engine::WallClock::SetSource({}); }
};

TEST_F(Dust, GenerationKeepsItemsApartInsideTheMarginAndRestoresTheTurn) {
    DustGenerator* g = MakeGenerator(100, 0.05f);
    engine::Quat turn = g->transform().rotation();
    g->GenerateDust();
    EXPECT_EQ(g->GetCurrentDustAmount(), 100);
    EXPECT_EQ(g->gameObject().childCount(), 100);
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(g->transform().rotation(), turn)), 1, 1e-5);
    for (size_t i = 0; i < g->dustPositions.size(); ++i) {
        // The margin is 5 % of the side of 2, which is 0.1: x may run from 9.1 to 10.9 and y from
        // 0.1 to 1.9.
        engine::Vec3 p = g->dustPositions[i];
        // Straightened bounds of the 2 x 2 quad at (10, 1, 0), less 5 % on each side.
        EXPECT_GE(p.x, 9.1f - 1e-4f);
        EXPECT_LE(p.x, 10.9f + 1e-4f);
        EXPECT_GE(p.y, 0.1f - 1e-4f);
        EXPECT_LE(p.y, 1.9f + 1e-4f);
        // Looks only at earlier items, which covers each pair once.
        for (size_t j = 0; j < i; ++j)
            EXPECT_GE(glm::length(p - g->dustPositions[j]), 0.05f);
    }
    engine::Transform& first = g->gameObject().GetChild(0)->transform();
    engine::Transform& last = g->gameObject().GetChild(99)->transform();
    EXPECT_NEAR(first.localPosition().z, 0.06f, 1e-5);
    // Sizes follow the bell over the creation order: small first, large in the middle.
    EXPECT_NEAR(first.localScale().x, 0.06f * DustGenerator::GetRandomScale(0), 1e-5);
    EXPECT_NEAR(g->gameObject().GetChild(50)->transform().localScale().x,
                0.06f * DustGenerator::GetRandomScale(50), 1e-5);
    // 0.06 * 0.8 = 0.048 is the size at the peak of the bell, and the last item stays below it.
    EXPECT_LT(last.localScale().x, 0.06f * 0.8f);
}

TEST_F(Dust, CrowdedAreaSkipsItemsAfterItsRetries) {
    // Forty items one unit apart cannot fit into the 1.8 x 1.8 area that the margin leaves.
    DustGenerator* g = MakeGenerator(40, 1.0f);
    g->GenerateDust();
    EXPECT_GE(g->GetCurrentDustAmount(), 1); // the first is always accepted
    EXPECT_LT(g->GetCurrentDustAmount(), 40);
    EXPECT_EQ(static_cast<int>(g->dustPositions.size()), g->GetCurrentDustAmount());
    // Positions of an earlier generation count until cleared.
    int before = g->GetCurrentDustAmount();
    // The remembered positions leave hardly any room, so of five new items at most one may be
    // added.
    g->GenerateDust(5);
    EXPECT_LE(g->GetCurrentDustAmount(), before + 1);
    g->ClearDust();
    // With no positions left there is no nearest item, and -1 says so.
    EXPECT_EQ(g->GetClosestDustDistance({0, 0, 0}), -1);
    g->GenerateDust(1);
    EXPECT_EQ(g->GetCurrentDustAmount(), 1);
}

TEST_F(Dust, NoTemplatesCreatesNothing) {
    DustGenerator* g = MakeGenerator(10, 0.05f);
    g->dustPrefabs.clear();
    engine::Quat turn = g->transform().rotation();
    g->GenerateDust();
    EXPECT_EQ(g->GetCurrentDustAmount(), 0);
    EXPECT_EQ(g->gameObject().childCount(), 0);
    // The turn has to be back in place even when nothing was created.
    EXPECT_NEAR(std::abs(glm::dot(g->transform().rotation(), turn)), 1, 1e-5);
}

// The bell peaks at 100 with 0.8 and falls evenly to about 0.4 at 0 and 200. Inputs outside that
// range are clamped: -50 counts as 0 and 900 as 200.
TEST_F(Dust, RandomScaleBell) {
    EXPECT_FLOAT_EQ(DustGenerator::GetRandomScale(100), 0.8f);
    EXPECT_NEAR(DustGenerator::GetRandomScale(0), 0.4015f, 1e-4);
    EXPECT_NEAR(DustGenerator::GetRandomScale(200), 0.4015f, 1e-4);
    EXPECT_FLOAT_EQ(DustGenerator::GetRandomScale(-50), DustGenerator::GetRandomScale(0));
    EXPECT_FLOAT_EQ(DustGenerator::GetRandomScale(900), DustGenerator::GetRandomScale(200));
}

TEST_F(Dust, FlightSpeedsUpWithTheSquareOfTimeAndEndsOnlyWhenSmallAndLate) {
    engine::GameObject* o = world.CreateObject("Item");
    o->transform().SetLocalScale({0.05f, 0.05f, 0.05f});
    auto* item = o->AddComponent<DustController>();
    EXPECT_FALSE(item->ReduceDistance({1, 0, 0})); // not caught: no motion
    EXPECT_EQ(o->transform().position(), engine::Vec3(0, 0, 0));

    // Starts the item's flight time, from which all the times below are counted.
    item->StartCapture(nullptr);
    struct Step {
        int atMs;
        float factor;
    };
    // The factor is the square of time over the 0.5 s duration, held between 0.15 and 1.5. At 0.1
    // s the square is 0.04 and is raised to 0.15; at 0.5 s it is 1; at 0.7 s it is 1.96 and is cut
    // to 1.5.
    const Step steps[] = {{100, 0.15f}, {500, 1.0f}, {700, 1.5f}};
    int elapsed = 0;
    for (const Step& s : steps) {
        // The table holds times since the capture, so the clock moves by the differences: 100, 400
        // and 200 ms.
        Advance(s.atMs - elapsed);
        elapsed = s.atMs;
        // Moves add up over the calls, so each one is measured from where the last one ended.
        engine::Vec3 before = o->transform().position();
        EXPECT_FALSE(item->ReduceDistance({1, 0, 0})); // small, but not yet late enough
        EXPECT_NEAR(o->transform().position().x - before.x, s.factor, 1e-4) << s.atMs;
    }
    Advance(50); // 0.75 s is not beyond 1.5 times the duration
    EXPECT_FALSE(item->ReduceDistance({0, 0, 0}));
    // At 751 ms the item is past the limit of 750 ms and still small, so the flight ends.
    Advance(1);
    EXPECT_TRUE(item->ReduceDistance({0, 0, 0}));
    o->transform().SetLocalScale({1, 1, 1});
    EXPECT_FALSE(item->ReduceDistance({0, 0, 0})); // late but still large
}

TEST_F(Dust, HiddenItemComesBackAtItsRestingPlaceOnlyWhenShownAgain) {
    engine::GameObject* o = world.CreateObject("Item");
    o->transform().SetLocalPosition({1, 2, 3});
    // The resting place is taken from where the object stands when the component is added; the
    // later move to (5, 5, 5) does not change it.
    auto* item = o->AddComponent<DustController>();
    o->transform().SetLocalPosition({5, 5, 5});
    item->EnableDust(true); // already shown: nothing moves
    EXPECT_EQ(o->transform().localPosition(), engine::Vec3(5, 5, 5));
    item->EnableDust(false);
    EXPECT_FALSE(o->activeSelf());
    item->EnableDust(true);
    EXPECT_TRUE(o->activeSelf());
    EXPECT_EQ(o->transform().localPosition(), engine::Vec3(1, 2, 3));
    for (int axis = 0; axis < 3; ++axis) {
        // The torque can point either way on each axis, so only its size is checked.
        float t = std::abs(item->randomCaptureTorque[axis]);
        EXPECT_GE(t, 5);
        EXPECT_LE(t, 15);
    }
}

} // namespace
} // namespace paintings_test
