/*
 * Checks the camera's conversions between world, viewport and screen space, partly by sending
 * points out and back and partly against values worked out by hand. The fixture makes one camera
 * marked as main on a 540 x 960 screen, and tests pose it with Place before they measure.
 * ScreenProjection is tested here too because it takes no camera: it yields nothing when
 * Camera::main() is null.
 */
#include "engine/Camera.h"
#include "engine/World.h"
#include "engine/widgets/ScreenProjection.h"

#include <glm/gtx/norm.hpp>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// Removes from v its part along the ray and measures what is left. The direction must have length
// 1. The ray counts as an endless line, so a point behind the origin can also give 0; callers
// check the side separately.
float DistanceToRay(const Ray& r, Vec3 p) {
    Vec3 v = p - r.origin;
    return glm::length(v - r.direction * glm::dot(v, r.direction));
}

struct CameraTest : ::testing::Test {
    World world;
    Camera* cam = nullptr;
    void SetUp() override {
        // The screen size is static, not part of a camera, so it is set again for each test.
        Camera::SetScreenSize({540, 960});
        GameObject* o = world.CreateObject("Main Camera");
        cam = o->AddComponent<Camera>();
        cam->isMainCamera = true;
    }
    void Place(Vec3 pos, Vec3 euler) {
        cam->transform().SetPosition(pos);
        cam->transform().SetEulerAngles(euler);
    }
};

TEST_F(CameraTest, WorldToScreenAndBackThroughTheRay) {
    struct Pose {
        Vec3 pos, euler;
    };
    const Pose poses[] = {{{0, 0, 0}, {0, 0, 0}}, {{3, 12, -8}, {40, 30, 0}}, {{-5, 2, 7}, {-10, 200, 5}}};
    const Vec3 offsets[] = {{0, 0, 5}, {1.5f, -2, 9}, {-3, 4, 20}, {0.2f, 0.1f, 0.5f}};
    for (const Pose& pose : poses) {
        Place(pose.pos, pose.euler);
        for (Vec3 off : offsets) {
            // The offset is in camera space and gets turned with the camera, so off.z is the
            // expected depth whatever the pose. This local hides the fixture's world.
            Vec3 world = pose.pos + cam->transform().rotation() * off;
            Vec3 s = cam->WorldToScreenPoint(world);
            EXPECT_NEAR(s.z, off.z, 1e-3f); // depth along the view axis
            Ray ray = cam->ScreenPointToRay(Vec2(s));
            EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5f);
            EXPECT_LT(DistanceToRay(ray, world), 1e-3f);
            EXPECT_GT(glm::dot(world - ray.origin, ray.direction), 0);
            // The way back needs all of s, since z says how far along the view the point lies; the
            // ray above takes only x and y.
            EXPECT_LT(glm::distance(cam->ScreenToWorldPoint(s), world), 1e-3f);
            Vec3 v = cam->WorldToViewportPoint(world);
            EXPECT_LT(glm::distance(cam->ViewportToWorldPoint(v), world), 1e-3f);
        }
    }
}

TEST_F(CameraTest, ScreenCentreIsForwardAndAxesKeepTheirSides) {
    Place({1, 2, 3}, {20, 90, 0});
    Ray centre = cam->ScreenPointToRay({270, 480});
    EXPECT_LT(glm::distance(centre.direction, cam->transform().forward()), 1e-5f);
    // Rays start on the near plane, not at the camera. The distance equals nearClipPlane only
    // because this ray runs straight ahead; towards the corners the plane is farther away.
    EXPECT_NEAR(glm::distance(centre.origin, Vec3(1, 2, 3)), cam->nearClipPlane, 1e-4f);

    Vec3 ahead = cam->transform().position() + cam->transform().forward() * 10.0f;
    Vec3 v = cam->WorldToViewportPoint(ahead);
    EXPECT_NEAR(v.x, 0.5f, 1e-5f);
    EXPECT_NEAR(v.y, 0.5f, 1e-5f);
    EXPECT_NEAR(v.z, 10, 1e-4f);
    // Screen origin bottom-left, y up: right of the camera is right on screen, up is up.
    EXPECT_GT(cam->WorldToViewportPoint(ahead + cam->transform().right()).x, 0.5f);
    EXPECT_GT(cam->WorldToViewportPoint(ahead + cam->transform().up()).y, 0.5f);
    // The vertical field of view reaches the top edge.
    float half = cam->fieldOfView * 0.5f * math::kDeg2Rad;
    // At depth 10 the visible half height is 10 * tan(half the field of view), so this point must
    // land on viewport y 1, which is screen y 960.
    Vec3 top = ahead + cam->transform().up() * (10 * std::tan(half));
    EXPECT_NEAR(cam->WorldToViewportPoint(top).y, 1, 1e-4f);
    EXPECT_NEAR(cam->WorldToScreenPoint(top).y, 960, 0.1f);
    EXPECT_NEAR(cam->aspect(), 540.0f / 960.0f, 1e-6f);
}

TEST_F(CameraTest, BehindTheCameraHasNegativeDepthAndFloatsHidden) {
    Place({0, 5, 0}, {0, 0, 0});
    Vec3 behind{0, 5, -3};
    EXPECT_NEAR(cam->WorldToViewportPoint(behind).z, -3, 1e-4f);
    auto p = ScreenProjection::OfWorldPoint(behind);
    // A point behind the camera still gives a projection; it is Visible that turns it down.
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->Visible());
    // Inside the margin around the screen counts as visible; beyond it does not.
    struct Case {
        Vec3 point;
        bool visible;
    };
    // The 30 degrees are half of a 60 degree vertical field of view, which the fixture leaves at
    // its default. The edge is about 5.77 units up; 1.1 times that gives viewport y 0.5 + 0.5 *
    // 1.1 = 1.05. The margin therefore ends somewhere between 1.05 and 1.15.
    float edge = 10 * std::tan(30 * math::kDeg2Rad); // half height at depth 10
    const Case cases[] = {{{0, 5, 10}, true},
                          {{0, 5 + edge * 1.1f, 10}, true},  // viewport y 1.05
                          {{0, 5 + edge * 1.3f, 10}, false}, // viewport y 1.15
                          {{0, 5, -10}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(ScreenProjection::OfWorldPoint(c.point)->Visible(), c.visible);
}

TEST_F(CameraTest, MainIsTheEnabledCameraMarkedMain) {
    EXPECT_EQ(Camera::main(), cam);
    GameObject* other = world.CreateObject("Other");
    auto* second = other->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), cam);
    cam->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr); // the other one is not marked main
    // The tag alone is enough to mark a camera as main; isMainCamera is not set on this one.
    other->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), second);
    world.Destroy(other);
    // The first camera is still disabled, and the destroyed one stops counting at once, with no
    // frame in between.
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_FALSE(ScreenProjection::OfWorldPoint({0, 0, 0}));
}

} // namespace
