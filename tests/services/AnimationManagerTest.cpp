/*
 * Steps the animation and delay coroutines by hand and checks values, endings and completions at
 * exact frames. StartCoroutine runs the first step at once with the length of the last frame, so a
 * one-second animation stands at t = 0.25 before any further frame. The eased value c is then
 * shaped as 3c² - 2c³, except in Rotate. Translate applies one step past t = 1 and ends a frame
 * later, while ScaleBy ends sooner. The coroutines belong to the runner, not to the object they
 * move.
 */
#include "services/AnimationManager.h"
#include "engine/World.h"
#include "services/Utility.h"

#include <gtest/gtest.h>

using namespace curator;
using engine::Vec3;

namespace {

// Has no behaviour of its own; it exists to own the coroutines, so that they can be stopped apart
// from the target.
class Runner : public engine::Component {
    ENGINE_COMPONENT(Runner)
};

// Leaves t unchanged, so the values expected below come from the shaping alone: t = 0.25 gives
// 0.1875 - 0.03125 = 0.15625.
float Linear(float t) {
    return t;
}

class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        runner = world.CreateObject("Runner")->AddComponent<Runner>();
        target = world.CreateObject("Target");
        world.Frame(0.25f); // every frame of these tests lasts 0.25 s, the first step included
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Frame(0.25f);
    }

    engine::World world;
    Runner* runner = nullptr;
    engine::GameObject* target = nullptr;
    int completions = 0;
};

TEST_F(AnimationTest, TranslateEasesInAndOutAndLandsExactly) {
    runner->StartCoroutine(AnimationManager::Translate(target, {4, 0, 0}, AnimationWorld::Global, 1, Linear,
                                                       AnimationEnd::None, 0, [&] { ++completions; }));
    EXPECT_FLOAT_EQ(target->transform().position().x, 4 * 0.15625f) << "a quarter of the time, s = 0.15625";
    Frames(1);
    EXPECT_FLOAT_EQ(target->transform().position().x, 2) << "halfway in time is halfway in space";
    // These three frames bring t to 0.75, 1 and 1.25. Reaching 1 does not end the movement yet.
    Frames(3);
    EXPECT_EQ(completions, 0) << "t = 1.25 is applied, the ending comes on the next frame";
    Frames(1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(target->transform().position(), Vec3(4, 0, 0));
}

// The target ends 2 above its parent, which stands at x = 10, hence (10, 2, 0) in the world. Read
// as a global position, the same destination would have ended at x = 0.
TEST_F(AnimationTest, LocalTranslateMovesRelativeToTheParent) {
    engine::GameObject* parent = world.CreateObject("Parent");
    parent->transform().SetPosition({10, 0, 0});
    target->SetParent(parent, false);
    runner->StartCoroutine(AnimationManager::Translate(target, {0, 2, 0}, AnimationWorld::Local, 0.5f, Linear,
                                                       AnimationEnd::None, 0, nullptr));
    Frames(4);
    EXPECT_EQ(target->transform().localPosition(), Vec3(0, 2, 0));
    EXPECT_EQ(target->transform().position(), Vec3(10, 2, 0));
}

TEST_F(AnimationTest, EndingsDisableOrDestroyThenComplete) {
    bool sawDestroyed = false;
    engine::Handle<engine::GameObject> doomed(world.CreateObject("Doomed"));
    runner->StartCoroutine(AnimationManager::Translate(target, {1, 0, 0}, AnimationWorld::Global, 0.5f,
                                                       Linear, AnimationEnd::Disable, 0,
                                                       [&] { ++completions; }));
    runner->StartCoroutine(AnimationManager::Translate(doomed, {1, 0, 0}, AnimationWorld::Global, 0.5f,
                                                       Linear, AnimationEnd::Destroy, 0,
                                                       [&] { sawDestroyed = !doomed; }));
    // With 0.5 s, t is 0.5 at the start, then 1 and 1.5, and the ending comes in the third frame.
    // The fourth is spare.
    Frames(4);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(target->activeSelf());
    EXPECT_EQ(target->transform().position(), Vec3(1, 0, 0));
    EXPECT_TRUE(sawDestroyed) << "the completion runs after the object is gone";
}

// The destination is given as a function so that it can be read anew while the item travels.
TEST_F(AnimationTest, MoveItemEndsOnAMovingDestination) {
    engine::GameObject* hands = world.CreateObject("Hands");
    runner->StartCoroutine(AnimationManager::MoveItem(
        target, [hands] { return hands->transform().position(); }, AnimationWorld::Global, 1, Linear,
        AnimationEnd::None, 0, [&] { ++completions; }));
    for (int i = 0; i < 10 && completions == 0; ++i) {
        // The hands move before every frame, including the last, so the positions match only if
        // the ending uses the current destination and not an earlier one.
        hands->transform().Translate({0, 0, 1});
        Frames(1);
    }
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(target->transform().position(), hands->transform().position());
}

TEST_F(AnimationTest, ScaleDoesNotSnapToItsEndValue) {
    // An easing that never reaches 1: the last value is that of the step where t reached 1.
    runner->StartCoroutine(AnimationManager::Scale(
        target, 0, 1, 1, [](float t) { return t * 0.5f; }, false, 0));
    Frames(6);
    // The easing gives 0.5 at t = 1, which is shaped to 0.75 - 0.25 = 0.5. The scale therefore
    // stays at half, not at the requested 1.
    float c = 1.0f * 0.5f;
    EXPECT_FLOAT_EQ(target->transform().localScale().x, 3 * c * c - 2 * c * c * c);
}

TEST_F(AnimationTest, ScaleByIsRelativeToTheStartScale) {
    target->transform().SetLocalScale({2, 2, 2});
    runner->StartCoroutine(
        AnimationManager::ScaleBy(target, 1, 0, 0.5f, Linear, AnimationEnd::None, 0, [&] { ++completions; }));
    // Here t goes from 0.5 to 1, which already gives the end factor of 0. Unlike Translate there
    // is no step beyond 1, so the completion follows in the next frame.
    Frames(1);
    EXPECT_FLOAT_EQ(target->transform().localScale().x, 0);
    Frames(1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(target->transform().localScale(), Vec3(0, 0, 0));
}

// Both animations lose their target halfway, at t = 0.5. Neither the remaining steps nor the
// Destroy and Disable endings may touch it, yet both completions still run.
TEST_F(AnimationTest, DestroyedTargetIsSkippedButStillCompletes) {
    runner->StartCoroutine(
        AnimationManager::ScaleBy(target, 1, 2, 1, Linear, AnimationEnd::Destroy, 0, [&] { ++completions; }));
    runner->StartCoroutine(AnimationManager::Translate(target, {1, 0, 0}, AnimationWorld::Global, 1, Linear,
                                                       AnimationEnd::Disable, 0, [&] { ++completions; }));
    Frames(1);
    world.Destroy(target);
    Frames(6);
    EXPECT_EQ(completions, 2);
}

TEST_F(AnimationTest, StoppingTheCallerStopsWhereItIs) {
    runner->StartCoroutine(AnimationManager::Translate(target, {4, 0, 0}, AnimationWorld::Global, 1, Linear,
                                                       AnimationEnd::Disable, 0, [&] { ++completions; }));
    Frames(1);
    // Deactivating the runner stops its coroutines while the target stays active. Whoever waits
    // for the completion will not get it in this case.
    runner->gameObject().SetActive(false);
    Frames(6);
    EXPECT_EQ(completions, 0);
    EXPECT_FLOAT_EQ(target->transform().position().x, 2) << "no snap";
    EXPECT_TRUE(target->activeSelf()) << "no ending";
}

TEST_F(AnimationTest, ZeroDurationJumpsAndEndsOnTheNextFrame) {
    runner->StartCoroutine(AnimationManager::Translate(target, {3, 0, 0}, AnimationWorld::Global, 0, Linear,
                                                       AnimationEnd::None, 0, [&] { ++completions; }));
    EXPECT_EQ(target->transform().position(), Vec3(3, 0, 0));
    // Even with no duration the completion comes a frame later, so it has not run yet when
    // StartCoroutine returns.
    EXPECT_EQ(completions, 0);
    Frames(1);
    EXPECT_EQ(completions, 1);
}

TEST_F(AnimationTest, DelaysWaitGameTimeAndZeroStartsAtOnce) {
    runner->StartCoroutine(AnimationManager::Translate(target, {4, 0, 0}, AnimationWorld::Global, 1, Linear,
                                                       AnimationEnd::None, 0.5f, nullptr));
    EXPECT_EQ(target->transform().position().x, 0);
    // The delay counts the frames after the start: 0.25, then 0.5. The first step runs in the
    // frame that completes it and adds its own 0.25 s, hence the value for t = 0.25.
    Frames(1);
    EXPECT_EQ(target->transform().position().x, 0);
    Frames(1); // 0.5 s have passed: the first step runs in this frame
    EXPECT_FLOAT_EQ(target->transform().position().x, 4 * 0.15625f);

    engine::GameObject* other = world.CreateObject("Other");
    runner->StartCoroutine(
        AnimationManager::Scale(other, 0, 1, 1, Linear, false, -1)); // a negative delay is no delay
    EXPECT_FLOAT_EQ(other->transform().localScale().x, 0.15625f);
}

TEST_F(AnimationTest, RotateIsUnshapedAndRotateToCompletes) {
    // Rotate takes neither an easing nor a completion. At t = 0.5 it stands at half of 90 degrees.
    runner->StartCoroutine(AnimationManager::Rotate(target, {0, 90, 0}, 1));
    Frames(1);
    EXPECT_NEAR(target->transform().eulerAngles().y, 45, 1e-3);
    Frames(4);
    EXPECT_NEAR(target->transform().eulerAngles().y, 90, 1e-3);

    engine::GameObject* turner = world.CreateObject("Turner");
    runner->StartCoroutine(AnimationManager::RotateTo(turner, engine::math::Euler({0, 180, 0}), 0.5f, Linear,
                                                      [&] { ++completions; }));
    Frames(3);
    EXPECT_EQ(completions, 1);
    EXPECT_NEAR(turner->transform().eulerAngles().y, 180, 1e-3);

    engine::GameObject* looker = world.CreateObject("Looker");
    engine::GameObject* thing = world.CreateObject("Thing");
    // Seen from the looker at the origin, the thing lies along +x, so the forward direction must
    // end as (1, 0, 0).
    thing->transform().SetPosition({5, 0, 0});
    runner->StartCoroutine(AnimationManager::LookAt(looker, thing, 0.5f, Linear));
    Frames(3);
    EXPECT_NEAR(glm::dot(looker->transform().forward(), Vec3(1, 0, 0)), 1, 1e-4);
}

TEST_F(AnimationTest, DelayedCallWaitsForALaterFrameEvenWithNoDelay) {
    runner->StartCoroutine(Utility::DelayedCoroutine(0, [&] { ++completions; }));
    // Adding 10 instead of 1 lets the sum tell which call has run. 0.6 s is first passed in the
    // third frame, at 0.75.
    runner->StartCoroutine(Utility::DelayedCoroutine(0.6f, [&] { completions += 10; }));
    // An empty callback is accepted and simply does nothing when its time comes.
    runner->StartCoroutine(Utility::DelayedCoroutine(0, nullptr));
    EXPECT_EQ(completions, 0);
    Frames(1);
    EXPECT_EQ(completions, 1);
    Frames(1);
    EXPECT_EQ(completions, 1);
    Frames(1);
    EXPECT_EQ(completions, 11);
}

} // namespace
