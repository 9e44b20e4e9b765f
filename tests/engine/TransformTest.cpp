#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/World.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// The world matrix straight from the locals of the chain, with no cache in the way.
Mat4 FromLocals(const GameObject* o) {
    Mat4 m(1);
    for (; o; o = o->parent()) {
        const Transform& t = o->transform();
        m = glm::translate(Mat4(1), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
            glm::scale(Mat4(1), t.localScale()) * m;
    }
    return m;
}

void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// Cached world values must follow every kind of change anywhere up the chain: a parent moved after the
// child was read, a grandparent turned, a child re-parented under a scaled object, world setters under
// rotated parents. Random edits over a small tree, each followed by reads of every object.
TEST(TransformTest, CachedWorldValuesFollowEveryChangeUpTheChain) {
    World world;
    Random::Seed(3);
    std::vector<GameObject*> objects;
    objects.push_back(world.CreateObject("root"));
    for (int i = 1; i < 7; ++i)
        objects.push_back(
            world.CreateObject("o" + std::to_string(i), objects[static_cast<size_t>(i - 1) / 2]));
    auto pick = [&] {
        return objects[static_cast<size_t>(Random::Range(0, static_cast<int>(objects.size())))];
    };
    auto vec = [] {
        return Vec3(Random::Range(-3.0f, 3.0f), Random::Range(-3.0f, 3.0f), Random::Range(-3.0f, 3.0f));
    };
    for (int step = 0; step < 400; ++step) {
        GameObject* o = pick();
        Transform& t = o->transform();
        switch (Random::Range(0, 6)) {
        case 0:
            t.SetLocalPosition(vec());
            break;
        case 1:
            t.SetLocalEulerAngles(vec() * 30.0f);
            break;
        case 2:
            t.SetLocalScale(Vec3(Random::Range(0.5f, 2.0f)));
            break;
        case 3: {
            Vec3 target = vec();
            t.SetPosition(target);
            ExpectNear(t.position(), target);
            break;
        }
        case 4:
            t.Rotate(vec() * 10.0f);
            break;
        case 5: {
            GameObject* to = pick();
            Vec3 before = t.position();
            if (to == o || to->IsChildOf(o)) to = nullptr;
            o->SetParent(to);
            if (o->parent() == to) ExpectNear(t.position(), before);
            break;
        }
        }
        for (GameObject* each : objects) {
            Mat4 expected = FromLocals(each);
            ExpectNear(each->transform().position(), Vec3(expected[3]));
            ExpectNear(each->transform().TransformPoint({1, 2, 3}), Vec3(expected * Vec4(1, 2, 3, 1)));
            ExpectNear(each->transform().InverseTransformPoint(Vec3(expected * Vec4(1, 2, 3, 1))), {1, 2, 3});
        }
        if (testing::Test::HasFailure()) FAIL() << "after step " << step;
    }
}

TEST(TransformTest, StampChangesOnlyWithTheWorldValues) {
    World world;
    GameObject* parent = world.CreateObject("parent");
    GameObject* child = world.CreateObject("child", parent);
    uint64_t first = child->transform().worldStamp();
    EXPECT_EQ(child->transform().worldStamp(), first);
    parent->transform().SetLocalPosition({1, 0, 0});
    uint64_t second = child->transform().worldStamp();
    EXPECT_NE(second, first);
    ExpectNear(child->transform().position(), {1, 0, 0});
    child->SetParent(nullptr, false);
    EXPECT_NE(child->transform().worldStamp(), second);
    ExpectNear(child->transform().position(), {0, 0, 0});
}

} // namespace
