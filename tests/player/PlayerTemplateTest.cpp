// The player's scene content as the game loads it: the player template on a plain floor, with the few
// museum objects it points at, under the interface's joystick and locked-spot panel templates.
#include "PlayerScene.h"

#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/MeshRenderer.h"
#include "engine/SceneIO.h"
#include "engine/physics/SphereCollider.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Text.h"
#include "museum/ActivableController.h"
#include "player/CameraController.h"
#include "player/HireSpotController.h"
#include "player/JoystickUIController.h"
#include "player/NewRoomSpotController.h"
#include "ui/HudLayout.h"
#include "ui/MuseumUIController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <set>

using namespace player_tests;
using curator::PlayerController;
using engine::Vec2;
using engine::Vec3;

namespace {

// Where the interface lays an element out, in screen pixels: what is drawn and touched.
Vec2 Pivot(const engine::GameObject& o) {
    // The result is dereferenced unchecked, so the object must carry a RectTransform. The tests
    // compare this position directly with touch points and projected world points, so all of them
    // share one pixel space.
    return o.GetComponent<engine::RectTransform>()->position();
}

// Only what the spots point at: doorways and the staff they switch on.
const char* kScene = R"({"objects": [
  {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [120, 1, 120]}]},
  {"name": "Game", "children": [
    {"name": "Museum", "children": [
      {"name": "Doors", "children": [
        {"name": "Door_1_2", "components": [{"type": "MuseumDoorController"}]},
        {"name": "Door_1_3", "components": [{"type": "MuseumDoorController"}]},
        {"name": "Door_2_4", "components": [{"type": "MuseumDoorController"}]},
        {"name": "Door_3_5", "components": [{"type": "MuseumDoorController"}]}]},
      {"name": "Queues", "children": [{"name": "EntranceQueue", "components": [{"type": "ActivableController"}]}]},
      {"name": "Staff", "children": [{"name": "Secretary"}]},
      {"name": "VacuumCleaner", "active": false, "components": [{"type": "ActivableController"}]},
      {"name": "OfficeManager", "children": [
        {"name": "Manager", "active": false, "components": [{"type": "ActivableController"}]}]}]},
    {"template": "player"}]},
  {"name": "UI", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
    {"name": "Canvas", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}], "children": [
      {"name": "Museum", "components": [
         {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
         {"type": "MuseumUIController", "lockedSpotUIPrefab": "ui_locked_spot_panel"}], "children": [
        {"name": "LockedSpots", "components": [
           {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}]}]},
      {"template": "ui_joystick"}]}]}
]})";

// Member order matters: the store is built first, so it is the main one before the world and
// managers exist, and it is destroyed last, after the world that may still use it.
struct TemplateScene {
    MemoryStore store;
    engine::World world;
    Managers managers;
    PlayerController* player = nullptr;
    curator::CameraController* rig = nullptr;
    engine::Camera* camera = nullptr;

    // With 100 experience a level, 0 starts the scene at level 1 and 150 at level 2, halfway to
    // level 3.
    explicit TemplateScene(int xp = 0) {
        // Written before the managers are added, because the stored experience decides the level
        // they start from.
        store.store.SetInt(curator::UserManager::XP, xp);
        // The tests' pixel numbers rest on this size: 270, 480 is the middle of the screen and 540
        // its right edge.
        engine::Camera::SetScreenSize({540, 960});
        managers = AddManagers(world);
        // A failed load is reported but does not end the constructor, so the lookups below still
        // run and need their paths to exist.
        auto loaded = engine::SceneIO::LoadSceneJson(world, nlohmann::json::parse(kScene), "player scene");
        EXPECT_TRUE(loaded) << loaded.error;
        player = Find("Game/Player/Player")->GetComponent<PlayerController>();
        rig = Find("Game/Player/CameraRig")->GetComponent<curator::CameraController>();
        camera = Find("Game/Player/CameraRig/MainCamera")->GetComponent<engine::Camera>();
        // The managers were made before the scene was loaded, so their links to objects from the
        // templates are filled in by hand here.
        managers.game->playerController = player;
        managers.game->cameraController = rig;
        managers.mainUI->joystickController =
            Find("UI/Canvas/Joystick")->GetComponent<curator::JoystickUIController>();
        // 0.3 seconds is 15 frames of 0.02.
        RunFor(world, 0.3f); // settles on the floor
    }
    // A missing path is recorded as a failure with its name, and null is returned. Most callers
    // dereference the result at once.
    engine::GameObject* Find(const char* path) {
        engine::GameObject* o = world.Find(path);
        EXPECT_TRUE(o) << path;
        return o;
    }
    // Drops the depth and keeps the pixels. The projection uses the camera where it stands at the
    // call, so two points can be compared only if the camera has not moved between the calls.
    Vec2 Screen(Vec3 p) const {
        Vec3 s = camera->WorldToScreenPoint(p);
        return {s.x, s.y};
    }
    // The floor box is 1 high and centred at -0.5, so its top is at 0 and a grounded figure reads
    // a height near 0 here.
    Vec3 Feet() const { return player->transform().position(); }
};

TEST(PlayerTemplateTest, DraggingWalksTheFigureTheWayTheFingerGoesOnScreen) {
    struct Case {
        const char* name;
        Vec2 drag; // screen pixels, y up
    };
    // A drag of 110 pixels is the full deflection. The last case is 39 pixels on both axes, about
    // 55 long, so it asks for about half speed in a diagonal direction.
    for (Case c : {Case{"right", {110, 0}}, Case{"left", {-110, 0}}, Case{"up", {0, 110}},
                   Case{"down", {0, -110}}, Case{"up and left, half way", {-39, 39}}}) {
        SCOPED_TRACE(c.name);
        // Each case gets its own scene, so no position, drag or camera movement carries over from
        // the case before.
        TemplateScene scene;
        ASSERT_TRUE(scene.player->characterController->isGrounded());
        // Taken after the figure has settled and before it walks, so that the same difference can
        // be measured again at the end.
        Vec3 cameraOffset = scene.camera->transform().position() - scene.Feet();
        Vec3 from = scene.Feet();
        Vec2 start{270, 480};
        scene.player->HandleTouchDown(start);
        // HandleDrag takes the finger's present position, not the distance moved, hence the start
        // point is added.
        scene.player->HandleDrag(start + c.drag);
        RunFor(scene.world, 1);
        Vec3 to = scene.Feet();

        // The walk as it shows on screen, both ends seen through the camera where it now is.
        Vec2 onScreen = scene.Screen(to) - scene.Screen(from);
        // Only directions are compared, since the projection changes lengths. A cosine of 0.99
        // allows about 8 degrees of error, and a figure that never moved fails too, because
        // normalizing a zero vector gives no usable number.
        EXPECT_GT(glm::dot(glm::normalize(onScreen), glm::normalize(c.drag)), 0.99f);
        // Full speed is 7 units a second and the walk lasts one second. The half way case gives 7
        // * 55.15 / 110, about 3.5, and a longer drag would still give 7.
        float expected = 7 * std::min(glm::length(c.drag) / 110, 1.0f);
        EXPECT_NEAR(glm::length(Vec3(to.x - from.x, 0, to.z - from.z)), expected, 0.05f * expected);
        EXPECT_NEAR(to.y, 0, 0.05f) << "walks on the floor";
        EXPECT_TRUE(scene.player->characterController->isGrounded());
        // The difference of the two offsets is measured as a vector, so a camera that lags, turns
        // around the figure or changes its distance fails alike.
        EXPECT_NEAR(glm::length(scene.camera->transform().position() - scene.Feet() - cameraOffset), 0, 1e-4f)
            << "the camera keeps its offset";

        scene.player->HandleTouchUp();
        // Sampled before another frame runs, so any glide after the release counts. At full speed
        // the next 0.3 seconds would cover about 2 units.
        Vec3 stopped = scene.Feet();
        RunFor(scene.world, 0.3f);
        EXPECT_NEAR(glm::length(scene.Feet() - stopped), 0, 1e-3f);
    }
}

TEST(PlayerTemplateTest, JoystickFromItsTemplateFollowsTheDragWithinItsDisc) {
    TemplateScene scene;
    auto* joystick = scene.managers.mainUI->joystickController.get();
    ASSERT_TRUE(joystick && joystick->backgroundImage && joystick->controllerImage);
    // Read from the component instead of written as a number, so the check below holds for
    // whatever disc size the template has.
    float radius = joystick->maxControllerDistance;
    EXPECT_GT(radius, 60) << "taken from the disc's size at creation";
    engine::GameObject& disc = joystick->backgroundImage->gameObject();
    EXPECT_FALSE(disc.activeSelf());

    scene.player->HandleTouchDown({100, 150});
    EXPECT_TRUE(disc.activeSelf());
    // 300 pixels to the right of the touch, meant to lie beyond the disc. With a radius of 80 the
    // handle would stop at 180, while the disc stays at 100.
    scene.player->HandleDrag({400, 150});
    Vec2 handle = Pivot(joystick->controllerImage->gameObject());
    EXPECT_NEAR(Pivot(disc).x, 100, 1e-3f);
    EXPECT_NEAR(handle.x, 100 + radius, 1e-3f);
    EXPECT_NEAR(handle.y, 150, 1e-3f);
    scene.player->HandleTouchUp();
    EXPECT_FALSE(disc.activeSelf());
}

TEST(PlayerTemplateTest, FigureRigAndViewpointsAreWired) {
    TemplateScene scene;
    PlayerController& player = *scene.player;
    EXPECT_TRUE(player.gameObject().CompareTag("Player"));
    // Fatal, because the checks below dereference some of these.
    ASSERT_TRUE(player.paintingTarget && player.flashLightTarget && player.animator && player.rb);
    EXPECT_FALSE(player.flashLightTarget->activeSelf()) << "lit only in the warehouse";
    // Garbage stacks at 0.3 of the body's height, in front of the belly.
    EXPECT_NEAR(player.grabVerticalPositionOffset.y, 0.48f, 0.01f);
    // Parameters are looked up by their exact text, so renaming one in the animator's data has to
    // be matched here.
    for (const char* parameter : {"Movement Magnitude", "CarryingItems", "CarryingPainting"})
        EXPECT_TRUE(player.animator->HasParameter(parameter)) << parameter;

    EXPECT_EQ(scene.rig->target.get(), &player.gameObject());
    EXPECT_EQ(engine::Camera::main(), scene.camera);
    // Every tutorial step that flies the camera (0 to 6) needs its viewpoint, or touches stay off.
    ASSERT_EQ(scene.rig->tutorialCameras.size(), 7u);
    for (const auto& viewpoint : scene.rig->tutorialCameras)
        EXPECT_TRUE(viewpoint);
    // Screen right is where the figure faces at yaw 0.
    EXPECT_NEAR(glm::dot(scene.camera->transform().right(), engine::Vec3(0, 0, 1)), 1, 1e-4f);
    EXPECT_FALSE(scene.Find("Game/Player/Arrow")->activeSelf());
}

TEST(PlayerTemplateTest, SpotsRiseInPriceAndLevelAndStartTheirStoredDebts) {
    TemplateScene scene;
    engine::GameObject* spots = scene.Find("Game/Player/Spots");
    std::vector<curator::NewRoomSpotController*> rooms;
    std::set<std::string> identifiers;
    // Children are visited in scene order, and the price and level checks at the end rely on the
    // rooms being collected in that order.
    for (engine::GameObject* o : spots->children()) {
        if (auto* room = o->GetComponent<curator::NewRoomSpotController>()) {
            rooms.push_back(room);
            // The debt is stored under a key such as room-1-2. The fallback of -1 makes an absent
            // key fail instead of passing for a price.
            EXPECT_EQ(scene.store.store.GetInt("room-" + std::to_string(room->fromRoomId) + "-" +
                                                   std::to_string(room->toRoomId),
                                               -1),
                      room->price);
            EXPECT_TRUE(room->museumDoorController) << o->name();
        }
        if (auto* hire = o->GetComponent<curator::HireSpotController>()) {
            EXPECT_FALSE(hire->identifier.empty()) << o->name();
            identifiers.insert(hire->identifier);
            EXPECT_EQ(scene.store.store.GetInt(hire->identifier, -1), hire->price);
            EXPECT_TRUE(hire->activableController) << o->name();
            EXPECT_NE(hire->xpRewardType, curator::XpRewardType::None);
        }
        // Asked of every child, including those that matched a lookup above, so these checks add
        // to the earlier ones.
        if (auto* spot = o->GetComponent<curator::SpotController>()) {
            EXPECT_TRUE(spot->cashsTransform && !spot->cashPrefab.empty())
                << o->name() << " could never be bought";
            EXPECT_TRUE(spot->priceText && spot->lockedLevelText && spot->spotInnerImage) << o->name();
        }
    }
    // Fatal and placed before the loop, which would compare nothing and pass if fewer than two
    // rooms were found.
    ASSERT_EQ(rooms.size(), 4u);
    EXPECT_EQ(identifiers, (std::set<std::string>{"receptionist", "robot", "officeManager"}));
    // Neighbours are compared strictly, so two rooms with an equal price or level fail.
    for (size_t i = 1; i < rooms.size(); ++i) {
        EXPECT_GT(rooms[i]->price, rooms[i - 1]->price);
        EXPECT_GT(rooms[i]->level, rooms[i - 1]->level);
    }
}

TEST(PlayerTemplateTest, BadgesFloatOverTheirSpotsAndALockedSpotSaysWhatItUnlocks) {
    TemplateScene scene; // level 1: every spot is locked
    auto* manager =
        scene.Find("Game/Player/Spots/OfficeManager")->GetComponent<curator::HireSpotController>();
    engine::GameObject* badges = scene.Find("Game/Player/SpotLabels/OfficeManager/Content");
    Vec2 spotOnScreen = scene.Screen(manager->transform().position());
    EXPECT_TRUE(badges->activeInHierarchy());
    // This spot stands at the screen's right edge: its badges slide in along the row to show whole.
    EXPECT_NEAR(Pivot(*badges).y, spotOnScreen.y, 0.5f);
    // Together these three checks bound the slide: the pivot has moved left of the spot, the right
    // edge is on the screen, and that edge still reaches past the spot.
    EXPECT_LT(Pivot(*badges).x, spotOnScreen.x);
    EXPECT_LE(curator::HudLayout::ShownExtent(*badges).xMax(), 540);
    EXPECT_LT(spotOnScreen.x, curator::HudLayout::ShownExtent(*badges).xMax()) << "still over its spot";
    EXPECT_TRUE(scene.Find("Game/Player/SpotLabels/OfficeManager/Content/LockBadge")->activeSelf());
    EXPECT_EQ(manager->lockedLevelText->text, std::to_string(manager->level));

    // Standing on it: the floating panel says what it will unlock, above the spot.
    manager->OnTriggerEnter(*scene.player->characterController);
    // The trigger was called directly, without walking the figure there; the panel is looked for
    // after one frame.
    scene.world.Frame(kFrame);
    engine::GameObject* panels = scene.Find("UI/Canvas/Museum/LockedSpots");
    // Exactly one panel for the one spot stood on, checked before the first child is taken.
    ASSERT_EQ(panels->childCount(), 1u);
    auto* text = panels->GetChild(0)->GetComponentInChildren<engine::Text>();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, "Reach level " + std::to_string(manager->level) + " to unlock the office manager");
    // Two units above the spot in the world, then projected, so the height in pixels follows the
    // camera.
    Vec2 above = scene.Screen(manager->transform().position() + Vec3(0, 2, 0));
    // Above the spot, slid in from the screen's edge as far as its text needs to read whole.
    auto* box = text->gameObject().parent()->GetComponent<engine::RectTransform>();
    // Half the width plus a margin of 8 pixels is the closest the centre may come to either edge.
    // A box 200 wide keeps its centre between 108 and 432, so a spot at 500 gets its panel at 432.
    const float half = box->sizeDelta().x / 2;
    EXPECT_NEAR(Pivot(*text->gameObject().parent()).y, above.y, 0.5f);
    EXPECT_NEAR(Pivot(*text->gameObject().parent()).x, std::clamp(above.x, half + 8, 540 - half - 8), 0.5f);

    // In the workshop, and once a spot is gone, its badges go too.
    scene.managers.game->gameState = curator::GameState::Workshop;
    scene.world.Frame(kFrame);
    EXPECT_FALSE(badges->activeSelf());
    // Back in the museum first, so the workshop no longer accounts for the hidden badges. They
    // hang under SpotLabels, not under the spot, so their pointer outlives the spot destroyed
    // next.
    scene.managers.game->gameState = curator::GameState::Museum;
    scene.world.Destroy(&manager->gameObject());
    scene.world.Frame(kFrame);
    EXPECT_FALSE(badges->activeSelf());
}

TEST(PlayerTemplateTest, StandingOnAnUnlockedSpotLightsItsSquare) {
    TemplateScene scene(150); // level 2 (100 experience a level here): the receptionist's spot is open
    auto* spot = scene.Find("Game/Player/Spots/Receptionist")->GetComponent<curator::HireSpotController>();
    // Fatal, since the lit square is expected only of an open spot.
    ASSERT_FALSE(spot->isLocked);
    auto* square = scene.Find("Game/Player/Spots/Receptionist/Inner")->GetComponent<engine::MeshRenderer>();
    spot->OnTriggerEnter(*scene.player->characterController);
    scene.world.Frame(kFrame);
    EXPECT_EQ(square->material.texture, "Spot/spot_inner_activated");
    spot->OnTriggerExit(*scene.player->characterController);
    scene.world.Frame(kFrame);
    EXPECT_EQ(square->material.texture, "Spot/spot_inner");
}

// Resting garbage is solid (a kinematic body with a sphere), so only the figure's trigger volume
// notices it: walking into it picks it up instead of bumping into it.
TEST(PlayerTemplateTest, WalkingIntoRestingGarbagePicksItUpOnce) {
    TemplateScene scene;
    engine::GameObject* item = scene.world.CreateObject("Garbage");
    item->SetTag("Garbage");
    // Two units along +z, the direction in which the drag below makes the figure walk.
    item->transform().SetPosition(scene.Feet() + Vec3(0, 0.1f, 2));
    item->AddComponent<engine::Rigidbody>()->isKinematic = true;
    item->AddComponent<engine::SphereCollider>()->radius = 0.2f;
    scene.world.Frame(kFrame);

    scene.player->HandleTouchDown({270, 480});
    scene.player->HandleDrag({330, 480}); // towards +z, screen right
    // The drag of 60 pixels walks at 7 * 60 / 110, about 3.8 units a second, so two units take
    // roughly half a second and the limit of 1.5 leaves room. Running out of time gives a negative
    // value, which the next check rejects.
    float took = RunUntil(
        scene.world, [&] { return scene.player->IsCarryingItems(); }, 1.5f);
    EXPECT_GT(took, 0) << "picked up";
    // The drag is still held, so the figure walks on with the item. A second pickup of the same
    // item in that time would show as a size of 2.
    RunFor(scene.world, 0.5f);
    ASSERT_EQ(scene.player->items.size(), 1u);
    EXPECT_EQ(scene.player->items[0].get(), item);
    EXPECT_EQ(item->parent(), &scene.player->gameObject());
}

} // namespace
