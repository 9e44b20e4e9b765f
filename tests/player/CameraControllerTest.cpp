#include "PlayerScene.h"

#include "engine/Camera.h"
#include "engine/RenderSettings.h"
#include "player/CameraController.h"
#include "player/FaceCameraUIController.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <optional>

using namespace player_tests;
using curator::CameraController;
using engine::Vec3;

namespace {

// A rig 10 units to the player's +x and 9 up, looking back at it, with three tutorial viewpoints.
struct RigScene {
    engine::World world;
    // The store makes itself the main settings store as it is constructed, so it has to be
    // declared before the managers, whose initialiser comes next.
    MemoryStore store;
    Managers managers = AddManagers(world);
    engine::GameObject* player = world.CreateObject("Player");
    CameraController* rig = nullptr;
    std::vector<engine::GameObject*> viewpoints;

    RigScene() {
        player->transform().SetPosition({1, 0, 2});
        engine::GameObject* o = world.CreateObject("CameraRig");
        o->transform().SetPosition({11, 9, 2});
        o->transform().LookAt({1, 0, 2});
        rig = o->AddComponent<CameraController>();
        // Target, viewpoints and light levels are all set before the first frame below. The rig's
        // offset then comes out as (11, 9, 2) - (1, 0, 2) = (10, 9, 0).
        rig->target = player;
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* v = world.CreateObject("Viewpoint" + std::to_string(i));
            v->transform().SetPosition({-20.0f * i, 15, 40});
            v->transform().SetEulerAngles({60, 30.0f * i, 0});
            viewpoints.push_back(v);
            rig->tutorialCameras.emplace_back(v);
        }
        managers.game->cameraController = rig;
        managers.light->museumAmbientLight = 0.85f;
        managers.light->warehouseAmbientLight = 0.15f;
        world.Frame(kFrame);
    }
    Vec3 RigPosition() const { return rig->transform().position(); }
    float Ambient() const { return engine::RenderSettings::ambientLight().r; }
};

TEST(CameraRigTest, KeepsItsStartingOffsetHoweverThePlayerMoves) {
    RigScene scene;
    const Vec3 offset{10, 9, 0};
    EXPECT_EQ(scene.rig->offset, offset);
    engine::Quat rotation = scene.rig->transform().rotation();
    // The steps grow with i, up to 14 units in x and -26 in z within a single frame, so a rig that
    // eased after the player would lag and miss the exact comparison.
    for (int i = 1; i <= 20; ++i) {
        scene.player->transform().Translate({0.7f * i, 0, -1.3f * i});
        scene.world.Frame(kFrame);
        EXPECT_EQ(scene.RigPosition(), scene.player->transform().position() + offset);
    }
    EXPECT_EQ(scene.rig->transform().rotation(), rotation);

    // Switched off while another set-up has the screen: it stays; back on, it catches up at once.
    scene.rig->gameObject().SetActive(false);
    Vec3 parked = scene.RigPosition();
    scene.player->transform().SetPosition({-30, 0, 5});
    RunFor(scene.world, 0.1f);
    EXPECT_EQ(scene.RigPosition(), parked);
    scene.rig->gameObject().SetActive(true);
    scene.world.Frame(kFrame);
    // (-30, 0, 5) + (10, 9, 0) = (-20, 9, 5), reached in one frame with no glide from the parked
    // place.
    EXPECT_EQ(scene.RigPosition(), Vec3(-30, 0, 5) + offset);
}

TEST(CameraRigTest, TutorialZoomFliesOutHoldsAndComesBackIn3Point8SecondsWithTheLight) {
    RigScene scene;
    scene.managers.light->SetMuseumAmbientLight();
    Vec3 home = scene.RigPosition();
    engine::Quat homeRotation = scene.rig->transform().rotation();
    std::optional<float> doneAt;
    float elapsed = 0;
    // The callback runs inside a frame, before the loop adds that frame to elapsed, so the
    // recorded time is the one at the frame's start.
    scene.managers.game->ZoomToCamera(0, [&] { doneAt = elapsed; });
    EXPECT_FALSE(scene.managers.game->handleTouches);

    float lowest = 1;
    // The 6 s cap ends the loop if the callback does not come; the assertion after it then stops
    // the test before doneAt is read.
    while (!doneAt && elapsed < 6) {
        scene.world.Frame(kFrame);
        elapsed += kFrame;
        lowest = std::min(lowest, scene.Ambient());
        // 1.9 s is the middle of the flight, when the rig stands at the viewpoint. The tolerance
        // is far below the 0.02 s frame, so a single pass matches, around frame 95.
        if (std::abs(elapsed - 1.9f) < 1e-3f) {
            EXPECT_NEAR(glm::length(scene.RigPosition() - scene.viewpoints[0]->transform().position()), 0,
                        1e-4f);
            EXPECT_NEAR(scene.Ambient(), 0.15f, 0.01f) << "the warehouse level while holding";
        }
    }
    ASSERT_TRUE(doneAt.has_value());
    EXPECT_NEAR(*doneAt, 3.8f, 0.07f); // within a few frames of float rounding
    EXPECT_TRUE(scene.managers.game->handleTouches);
    EXPECT_NEAR(glm::length(scene.RigPosition() - home), 0, 1e-4f);
    EXPECT_NEAR(glm::dot(scene.rig->transform().rotation(), homeRotation), 1, 1e-5f);
    EXPECT_NEAR(lowest, 0.15f, 0.01f);
    EXPECT_GE(scene.Ambient(), 0.85f - 1e-5f);
    EXPECT_LE(scene.Ambient(), 0.87f) << "at most one frame's overshoot";

    // Following again from the saved pose.
    scene.player->transform().Translate({3, 0, 0});
    scene.world.Frame(kFrame);
    EXPECT_EQ(scene.RigPosition(), home + Vec3(3, 0, 0));
}

// Viewpoint 0 looks into the warehouse and viewpoint 1 out at the museum: the light fades to the
// viewpoint's level and back to the level the player had, whichever that was.
TEST(CameraRigTest, TheLightFadesToTheViewpointsLevelAndBackToThePlayers) {
    struct Case {
        const char* name;
        int viewpoint;
        bool startInWarehouse;
        float holding; // ambient while the camera holds at the viewpoint
    };
    for (Case c :
         {Case{"0 from the museum", 0, false, 0.15f}, Case{"1 from the warehouse", 1, true, 0.85f},
          Case{"1 from the museum", 1, false, 0.85f}, Case{"0 from the warehouse", 0, true, 0.15f}}) {
        SCOPED_TRACE(c.name);
        RigScene scene;
        if (c.startInWarehouse)
            scene.managers.light->SetWarehouseAmbientLight();
        else
            scene.managers.light->SetMuseumAmbientLight();
        // Read back rather than assumed: 0.15 or 0.85 depending on the case, and the level the
        // flight has to restore.
        float start = scene.Ambient();
        bool done = false;
        scene.rig->SwitchToTutorialCamera(c.viewpoint, [&] { done = true; });
        RunFor(scene.world, 1.9f);
        EXPECT_NEAR(scene.Ambient(), c.holding, 0.01f);
        RunUntil(
            scene.world, [&] { return done; }, 3);
        ASSERT_TRUE(done);
        EXPECT_NEAR(scene.Ambient(), start, 0.02f) << "back where the player stands";
    }
}

TEST(CameraRigTest, OtherViewpointsKeepTheLightAndAMissingOneNeverCompletes) {
    RigScene scene;
    // 0.5 is neither the museum's 0.85 nor the warehouse's 0.15, so it can be told from both once
    // the flight is over.
    engine::RenderSettings::SetAmbientLight({0.5f, 0.5f, 0.5f, 1});
    bool done = false;
    scene.rig->SwitchToTutorialCamera(2, [&] { done = true; });
    float took = RunUntil(
        scene.world, [&] { return done; }, 5);
    EXPECT_NEAR(took, 3.8f, 0.07f);
    EXPECT_FLOAT_EQ(scene.Ambient(), 0.5f);

    bool never = false;
    // Valid indexes are 0 to 2, so 3 is one past the end; entry 1 is in range but emptied below.
    // The 5 s run outlasts a 3.8 s flight, so one that had started would have called back.
    scene.rig->SwitchToTutorialCamera(3, [&] { never = true; });
    scene.rig->tutorialCameras[1].reset();
    scene.rig->SwitchToTutorialCamera(1, [&] { never = true; });
    scene.player->transform().Translate({0, 0, 4});
    RunFor(scene.world, 5);
    EXPECT_FALSE(never);
    EXPECT_EQ(scene.RigPosition(), scene.player->transform().position() + scene.rig->offset)
        << "still following";
}

// A second zoom that cuts the first one short, on its way out, holding or on its way back, still
// comes home to the follow pose the rig had before the first: no jump when following resumes, no tilt
// left, and the light the player had.
TEST(CameraRigTest, AZoomStartedDuringAnotherComesHomeToTheFollowPose) {
    struct Case {
        int first, second;
        float cutAt; // seconds into the first zoom
    } cases[] = {{2, 2, 0.7f}, {2, 2, 1.9f}, {2, 2, 2.9f}, {2, 2, 3.7f}, {0, 1, 1.9f}, {0, 1, 3.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " cut by " << c.second << " at " << c.cutAt);
        RigScene scene;
        scene.managers.light->SetMuseumAmbientLight();
        Vec3 home = scene.RigPosition();
        engine::Quat homeRotation = scene.rig->transform().rotation();
        int firstDone = 0;
        scene.rig->SwitchToTutorialCamera(c.first, [&] { ++firstDone; });
        RunFor(scene.world, c.cutAt);
        bool done = false;
        scene.rig->SwitchToTutorialCamera(c.second, [&] { done = true; });
        RunUntil(
            scene.world, [&] { return done; }, 5);
        ASSERT_TRUE(done);
        EXPECT_EQ(firstDone, 0) << "the cut flight never completes";
        EXPECT_NEAR(glm::length(scene.RigPosition() - home), 0, 1e-4f);
        EXPECT_NEAR(std::abs(glm::dot(scene.rig->transform().rotation(), homeRotation)), 1, 1e-5f);
        EXPECT_NEAR(scene.Ambient(), 0.85f, 0.02f) << "the museum's light, as before the first zoom";
        scene.world.Frame(kFrame);
        EXPECT_NEAR(glm::length(scene.RigPosition() - home), 0, 1e-4f) << "following takes over smoothly";
    }
}

TEST(CameraRigTest, AimsAViewpointFromAboveAndToTheRightOfItsTarget) {
    RigScene scene;
    engine::GameObject* painting = scene.world.CreateObject("Painting");
    painting->transform().SetPosition({4, 1, -3});
    scene.rig->SetCameraTarget(0, painting);
    engine::Transform& view = scene.viewpoints[0]->transform();
    // (4, 1, -3) + (6, 6, 0): as far above as to the side, so the view direction is (-1, -1, 0)
    // normalised, 45 degrees down.
    EXPECT_NEAR(glm::length(view.position() - Vec3(10, 7, -3)), 0, 1e-5f);
    EXPECT_NEAR(glm::length(view.forward() - glm::normalize(Vec3(-1, -1, 0))), 0, 1e-5f);
    scene.rig->SetCameraTarget(7, painting); // no such viewpoint: nothing moves
}

// A world-space label turns to the main camera and half a turn more, so that it reads the right way
// round; outside the museum (the workshop has the screen) it is left as it is.
TEST(FaceCameraTest, LabelsFaceTheViewerOnlyInTheMuseum) {
    engine::World world;
    MemoryStore store;
    Managers managers = AddManagers(world);
    engine::GameObject* eye = world.CreateObject("MainCamera");
    eye->transform().SetPosition({10, 10, 0});
    eye->AddComponent<engine::Camera>()->isMainCamera = true;
    engine::GameObject* label = world.CreateObject("Label");
    label->transform().SetPosition({0, 1, 0});
    label->AddComponent<curator::FaceCameraUIController>();
    world.Frame(kFrame);
    // The unit direction from the eye to the label, about (-0.74, -0.67, 0). The label's forward
    // axis points along it, away from the viewer.
    Vec3 away = glm::normalize(label->transform().position() - eye->transform().position());
    EXPECT_NEAR(glm::dot(label->transform().forward(), away), 1, 1e-4f);

    // From the eye's new place the direction would have a dot product of about -0.56 with the old
    // one, so a label that still turned would fail the last check.
    managers.game->gameState = curator::GameState::Workshop;
    eye->transform().SetPosition({-10, 3, 4});
    world.Frame(kFrame);
    EXPECT_NEAR(glm::dot(label->transform().forward(), away), 1, 1e-4f) << "unchanged";
}

} // namespace
