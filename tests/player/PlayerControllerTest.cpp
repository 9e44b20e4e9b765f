#include "PlayerScene.h"

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/physics/SphereCollider.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "museum/GarbageItemController.h"
#include "museum/VisitorManager.h"
#include "paintings/PaintingLocationController.h"
#include "player/JoystickUIController.h"

#include <SDL2/SDL_keycode.h>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace player_tests;
using curator::PlayerController;
using engine::Vec2;
using engine::Vec3;

namespace {

// The yaw in -180..180, so that a table can say -90 rather than 270.
float Yaw(const PlayerController& player) {
    float y = player.transform().eulerAngles().y;
    // 270 becomes -90, while exactly 180 stays positive. A figure facing left may therefore read
    // as either 180 or just above -180 after rounding.
    return y > 180 ? y - 360 : y;
}

// Walking into a piece of garbage. A real item switches its sphere off once grabbed, so that the
// stack carried inside the figure's capsule is not picked up again; these plain items do it here.
void Touch(PlayerController& player, engine::GameObject& item) {
    auto* sphere = item.GetComponent<engine::SphereCollider>();
    player.OnTriggerEnter(*sphere);
    // The sphere goes off only if this item is now the newest one carried. An item the player
    // refused keeps its sphere and can still be touched later.
    if (!player.items.empty() && player.items.back() == &item) sphere->SetEnabled(false);
}

engine::GameObject* AddGarbage(engine::World& world, Vec3 position) {
    engine::GameObject* item = world.CreateObject("Garbage");
    item->SetTag("Garbage");
    item->transform().SetPosition(position);
    auto* sphere = item->AddComponent<engine::SphereCollider>();
    // With a radius of 0.2, an item placed at a height of 0.2 rests on the floor, whose top is at
    // 0.
    sphere->radius = 0.2f;
    sphere->isTrigger = true;
    return item;
}

// A figure facing yaw 33 is touched at start and dragged by drag: what the drag makes of it.
void ExpectDrag(Vec2 start, Vec2 drag, float magnitude, float yaw, bool moving) {
    engine::World world;
    engine::GameObject* o = world.CreateObject("Player");
    o->transform().SetEulerAngles({0, 33, 0});
    auto* player = o->AddComponent<PlayerController>();
    player->HandleTouchDown(start);
    player->HandleDrag(start + drag);
    EXPECT_NEAR(player->movementMagnitude, magnitude, 1e-5f);
    EXPECT_NEAR(std::abs(Yaw(*player)), std::abs(yaw), 1e-3f);
    if (std::abs(yaw) < 179) {
        EXPECT_NEAR(Yaw(*player), yaw, 1e-3f);
    }
    EXPECT_EQ(player->isMoving, moving);
}

struct DragCase {
    const char* name;
    Vec2 drag;
    // The drag's length divided by 110 pixels and capped at 1: 77 pixels give 0.7, 300 pixels give
    // 1.
    float magnitude;
    // In degrees, 0 for a drag to the right and growing as the drag turns towards the bottom of
    // the screen, so (30, -30) gives 45.
    float yaw;
    bool moving;
};

TEST(PlayerDragTest, DragGivesMagnitudeAndYawInScreenPixels) {
    // Screen y is up: a drag towards the bottom of the screen is a negative y.
    std::vector<DragCase> cases = {
        {"half way right", {55, 0}, 0.5f, 0, true},
        {"full right", {110, 0}, 1, 0, true},
        {"beyond full", {300, 0}, 1, 0, true},
        {"down the screen", {0, -55}, 0.5f, 90, true},
        {"up the screen", {0, 77}, 0.7f, -90, true},
        {"left", {-110, 0}, 1, 180, true},
        {"diagonal down right", {30, -30}, std::sqrt(1800.0f) / 110, 45, true},
        // The figure starts at yaw 33: a tap leaves it there, a short drag turns it without a step.
        {"still at the start point", {0, 0}, 0, 33, false},
        {"a tap's jitter", {3, 2}, 0, 33, false},
        {"a short drag down", {0, -12}, 0, 90, false},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectDrag({270, 480}, c.drag, c.magnitude, c.yaw, c.moving);
    }
}

// The same thumb travel, as a share of the screen, gives the same walk on a small and a large window.
TEST(PlayerDragTest, FullSpeedDistanceScalesWithTheWindow) {
    struct Case {
        Vec2 screen;
        Vec2 drag;
        float magnitude;
        float yaw; // 33: not turned
        bool moving;
    };
    const Case cases[] = {
        {{540, 960}, {4, 0}, 0, 33, false},      // a tap
        {{540, 960}, {0, -14}, 0, 90, false},    // turns on the spot
        {{540, 960}, {55, 0}, 0.5f, 0, true},    // walks at half speed
        {{540, 960}, {0, 110}, 1, -90, true},    // full speed
        {{1080, 1920}, {8, 0}, 0, 33, false},    // still a tap on the big window
        {{1080, 1920}, {0, -28}, 0, 90, false},  // still only a turn
        {{1080, 1920}, {55, 0}, 0.25f, 0, true}, // a quarter of the way
        {{1080, 1920}, {110, 0}, 0.5f, 0, true}, {{1080, 1920}, {-220, 0}, 1, 180, true},
        {{1920, 1080}, {0, -220}, 1, 90, true}, // a landscape window goes by its shorter side
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.screen.x << "x" << c.screen.y << " drag " << c.drag.x << "," << c.drag.y);
        engine::Camera::SetScreenSize(c.screen);
        ExpectDrag(c.screen * 0.5f, c.drag, c.magnitude, c.yaw, c.moving);
    }
    engine::Camera::SetScreenSize({540, 960});
}

TEST(PlayerDragTest, DragWithoutTouchDownIsIgnoredAndTouchUpKeepsTheMagnitude) {
    engine::World world;
    auto* player = world.CreateObject("Player")->AddComponent<PlayerController>();
    player->HandleDrag({500, 100});
    EXPECT_FALSE(player->isMoving);
    EXPECT_EQ(player->movementMagnitude, 0);
    EXPECT_NEAR(Yaw(*player), 0, 1e-4f);

    player->HandleTouchDown({100, 100});
    // 55 pixels straight down: magnitude 0.5 and yaw 90, the two values that have to outlast the
    // touch up.
    player->HandleDrag({100, 45});
    // Distinct values on each axis show what lifting the finger does: the horizontal parts are
    // cleared, and the vertical -2 is kept so that a fall goes on.
    player->moveDirection = {3, -2, 4};
    player->HandleTouchUp();
    EXPECT_FALSE(player->hasTouchDown);
    EXPECT_FALSE(player->isMoving);
    EXPECT_NEAR(player->movementMagnitude, 0.5f, 1e-5f);
    EXPECT_EQ(player->moveDirection, Vec3(0, -2, 0));
    // Measured from the old start point this would be a drag to the right, yaw 0. The yaw stays at
    // 90 because no touch is down.
    player->HandleDrag({300, 100});
    EXPECT_NEAR(Yaw(*player), 90, 1e-3f);
}

// The joystick as the interface canvas holds it: a 200-pixel disc with the handle as its child.
struct JoystickScene {
    engine::World world;
    MemoryStore store;
    Managers managers = AddManagers(world);
    curator::JoystickUIController* joystick = nullptr;
    engine::GameObject* disc = nullptr;
    engine::GameObject* handle = nullptr;

    JoystickScene() {
        world.BeginBatch();
        engine::GameObject* canvas = world.CreateObject("UI");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        disc = world.CreateObject("Joystick", canvas);
        disc->AddComponent<engine::RectTransform>()->SetSizeDelta({200, 200});
        auto* discImage = disc->AddComponent<engine::Image>();
        handle = world.CreateObject("Handle", disc);
        handle->AddComponent<engine::RectTransform>()->SetSizeDelta({80, 80});
        auto* handleImage = handle->AddComponent<engine::Image>();
        joystick = world.CreateObject("JoystickController")->AddComponent<curator::JoystickUIController>();
        joystick->backgroundImage = discImage;
        joystick->controllerImage = handleImage;
        world.EndBatch();
        managers.mainUI->joystickController = joystick;
        disc->SetActive(false);
    }
    Vec2 HandleAt() const { return {handle->transform().position().x, handle->transform().position().y}; }
    Vec2 DiscAt() const { return {disc->transform().position().x, disc->transform().position().y}; }
};

TEST(JoystickTest, HandleFollowsTheFingerWithinTheDiscAndHidesOnTouchUp) {
    JoystickScene scene;
    // The limit in pixels for how far the handle may leave the disc's centre, here for a disc 200
    // pixels wide. The rim check below builds on it.
    EXPECT_FLOAT_EQ(scene.joystick->maxControllerDistance, 105);
    auto* player = scene.world.CreateObject("Player")->AddComponent<PlayerController>();

    player->HandleTouchDown({100, 200});
    EXPECT_TRUE(scene.disc->activeSelf());
    EXPECT_EQ(scene.DiscAt(), Vec2(100, 200));
    EXPECT_EQ(scene.HandleAt(), Vec2(100, 200));

    // The offset is (60, -80), whose length of 100 is under the limit of 105, so the handle sits
    // exactly under the finger.
    player->HandleDrag({160, 120}); // 100 pixels away: inside the disc
    EXPECT_EQ(scene.DiscAt(), Vec2(100, 200));
    EXPECT_NEAR(scene.HandleAt().x, 160, 1e-3f);
    EXPECT_NEAR(scene.HandleAt().y, 120, 1e-3f);

    player->HandleDrag({100, 500}); // 300 pixels up: held at the rim
    EXPECT_NEAR(scene.HandleAt().x, 100, 1e-3f);
    // 200 + 105 = 305. The handle stops at its limit while the drag itself counts as full, since
    // 300 is beyond the 110 pixels of magnitude 1.
    EXPECT_NEAR(scene.HandleAt().y, 305, 1e-3f);
    EXPECT_FLOAT_EQ(player->movementMagnitude, 1);

    player->HandleTouchUp();
    EXPECT_FALSE(scene.disc->activeSelf());
}

TEST(JoystickTest, TheDiscGrowsWithTheWindowSoItsRimIsFullSpeed) {
    JoystickScene scene;
    auto* player = scene.world.CreateObject("Player")->AddComponent<PlayerController>();
    for (float scale : {1.0f, 2.0f, 1.0f}) {
        SCOPED_TRACE(scale);
        engine::Camera::SetScreenSize(Vec2{540, 960} * scale);
        player->HandleTouchDown({100, 200});
        // Drawn through the canvas, which scales the interface with the window.
        EXPECT_NEAR(scene.disc->GetComponent<engine::RectTransform>()->ScreenRect().width, 200 * scale,
                    1e-3f);
        EXPECT_FLOAT_EQ(scene.joystick->maxControllerDistance, 105 * scale);
        player->HandleDrag({100, 200 + 110 * scale}); // the full-speed drag: just past the rim
        EXPECT_FLOAT_EQ(player->movementMagnitude, 1);
        EXPECT_NEAR(scene.HandleAt().y, 200 + 105 * scale, 1e-3f);
        player->HandleTouchUp();
    }
}

struct WalkScene {
    engine::World world;
    MemoryStore store;
    Managers managers = AddManagers(world);
    PlayerController* player = nullptr;

    // No frame is run here, so a test that needs the player standing on the floor has to let it
    // settle first.
    explicit WalkScene(Vec3 start = {0, 0, 0}) {
        AddFloor(world);
        player = AddPlayer(world, start);
    }
    Vec3 Position() const { return player->transform().position(); }
    // Every call starts a new touch at the same point, so d is the whole drag and does not add to
    // an earlier one.
    void Drag(Vec2 d) {
        player->HandleTouchDown({270, 480});
        player->HandleDrag(Vec2{270, 480} + d);
    }
};

TEST(PlayerWalkTest, WalksAlongTheFloorAtTheDragsSpeed) {
    struct Case {
        float drag;
        // Units a second: 7 times the magnitude. 55 pixels give 7 * 0.5 = 3.5, and 250 pixels stay
        // at the full 7.
        float speed;
    };
    for (Case c : {Case{55, 3.5f}, Case{110, 7}, Case{250, 7}}) {
        SCOPED_TRACE(c.drag);
        WalkScene scene;
        // Ten frames to settle, so that the walk is measured from a grounded start without a fall
        // mixed in.
        RunFor(scene.world, 0.2f);
        ASSERT_TRUE(scene.player->characterController->isGrounded());
        Vec3 before = scene.Position();
        scene.Drag({c.drag, 0});
        RunFor(scene.world, 1);
        Vec3 moved = scene.Position() - before;
        // A drag to the right means yaw 0, which is +z in the world. One second makes the distance
        // equal the speed, give or take 5 percent.
        EXPECT_NEAR(moved.z, c.speed, 0.05f * c.speed);
        EXPECT_NEAR(moved.x, 0, 0.01f);
        EXPECT_NEAR(scene.Position().y, 0, 0.05f);
    }
}

TEST(PlayerWalkTest, ATapStaysAndAShortDragTurnsBeforeTheWalk) {
    WalkScene scene;
    RunFor(scene.world, 0.2f);
    Vec3 before = scene.Position();
    scene.player->HandleTouchDown({270, 480});
    RunFor(scene.world, 0.3f);
    scene.player->HandleTouchUp();
    scene.Drag({0, -12}); // a short drag down the screen
    RunFor(scene.world, 0.5f);
    EXPECT_NEAR(Yaw(*scene.player), 90, 1e-3f);
    EXPECT_NEAR(glm::length(scene.Position() - before), 0, 1e-3f) << "turned on the spot";
    scene.player->HandleDrag(Vec2{270, 480} + Vec2{0, -110});
    RunFor(scene.world, 0.5f);
    EXPECT_NEAR(scene.Position().x - before.x, 3.5f, 0.3f) << "then walks the way it faces";
}

// Counts what the square under the figure is told.
class CountingSquare : public engine::Component, public curator::ITouchListener {
    ENGINE_COMPONENT(CountingSquare)
public:
    int downs = 0, ups = 0;
    void OnTouchDown() override { ++downs; }
    void OnTouchUp(Vec3) override { ++ups; }
};

// Keys walk at full speed in the screen direction they name, as the same drag would, and stop when let
// go; pressing and letting go act on the square the figure stands on, as a finger would.
TEST(PlayerWalkTest, WasdAndArrowKeysWalkLikeAFullDrag) {
    struct Case {
        std::vector<int> keys;
        Vec3 direction; // on the floor
    };
    const Case cases[] = {
        {{SDLK_d}, {0, 0, 1}},     // right: yaw 0
        {{SDLK_DOWN}, {1, 0, 0}},  // down the screen: yaw 90
        {{SDLK_w}, {-1, 0, 0}},    // up the screen
        {{SDLK_LEFT}, {0, 0, -1}}, // left
        {{SDLK_w, SDLK_d}, {-0.7071f, 0, 0.7071f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.size() == 1 ? c.keys[0] : -1);
        WalkScene scene;
        auto* square = scene.world.CreateObject("Square")->AddComponent<CountingSquare>();
        scene.managers.game->RegisterTouchListener(square);
        RunFor(scene.world, 0.2f);
        Vec3 before = scene.Position();
        for (int key : c.keys)
            engine::Input::SetKey(key, true);
        RunFor(scene.world, 0.5f);
        Vec3 moved = scene.Position() - before;
        EXPECT_NEAR(moved.x, c.direction.x * 3.5f, 0.25f);
        EXPECT_NEAR(moved.z, c.direction.z * 3.5f, 0.25f);
        for (int key : c.keys)
            engine::Input::SetKey(key, false);
        scene.world.Frame(kFrame);
        Vec3 stopped = scene.Position();
        RunFor(scene.world, 0.3f);
        EXPECT_NEAR(glm::length(scene.Position() - stopped), 0, 1e-3f) << "let go: stops";
        EXPECT_FALSE(scene.player->isMoving);
        EXPECT_EQ(square->downs, 1);
        EXPECT_EQ(square->ups, 1);
    }
    engine::Input::Reset();
}

TEST(PlayerWalkTest, StopsAtAWallAndTheMomentTheFingerLifts) {
    WalkScene scene;
    AddWall(scene.world, {0, 1.5f, 3.5f}, {10, 3, 1}); // its near face at z = 3
    RunFor(scene.world, 0.2f);
    scene.Drag({110, 0}); // yaw 0: into the wall
    // Two seconds at 7 units a second would carry the figure 14 units, far past the wall, if
    // nothing stopped it.
    RunFor(scene.world, 2);
    float radius = scene.player->characterController->radius;
    // With a radius of 0.4 the centre should stop near z = 2.6; the two checks accept 2.45 to
    // 2.61.
    EXPECT_LE(scene.Position().z, 3 - radius + 0.01f);
    EXPECT_GE(scene.Position().z, 3 - radius - 0.15f);
    EXPECT_NEAR(scene.Position().y, 0, 0.05f);

    // Sideways along the wall still works, then lifting the finger stops at once.
    scene.Drag({0, -110}); // yaw 90: along the wall towards +x
    // 0.5 s at 7 units a second is 3.5 units, which keeps the figure in front of the wall, as that
    // reaches to x = 5.
    RunFor(scene.world, 0.5f);
    EXPECT_NEAR(scene.Position().x, 3.5f, 0.2f);
    scene.player->HandleTouchUp();
    Vec3 stopped = scene.Position();
    RunFor(scene.world, 0.5f);
    EXPECT_NEAR(scene.Position().x, stopped.x, 1e-3f);
    EXPECT_NEAR(scene.Position().z, stopped.z, 1e-3f);
}

TEST(PlayerWalkTest, FallsUnderGravityUnlessMovementIsDisabled) {
    WalkScene scene({0, 3, 0});
    scene.world.Frame(kFrame);
    scene.player->DisableMovements(0.5f);
    // Taken after the one frame run before movement was disabled, so it is the height the figure
    // has to hold exactly.
    float height = scene.Position().y;
    scene.Drag({0, -50});
    // 0.4 s of the 0.5 s pause, which leaves about 0.1 s before the fall begins.
    RunFor(scene.world, 0.4f);
    EXPECT_EQ(scene.Position().y, height) << "disabled: no fall";
    EXPECT_NEAR(Yaw(*scene.player), 90, 1e-3f) << "drags still turn the figure";
    scene.player->HandleTouchUp();

    // Re-enabled after 0.5 s: falls 3 units in about sqrt(2 * 3 / 20) s and stays on the floor.
    float landed = RunUntil(
        scene.world, [&] { return scene.player->characterController->isGrounded(); }, 2);
    // The pause's last 0.1 s plus a fall of about 0.55 s gives 0.65 s, inside the bounds of 0.55
    // and 0.85. A timeout returns -1 and fails here too.
    EXPECT_GT(landed, 0.1f + 0.45f);
    EXPECT_LT(landed, 0.1f + 0.8f);
    RunFor(scene.world, 0.5f);
    EXPECT_NEAR(scene.Position().y, 0, 0.05f);
    // The drag was held only while movement was disabled and lifted before it came back, so the
    // figure turned but took no step.
    EXPECT_NEAR(scene.Position().x, 0, 1e-3f);
}

TEST(PlayerCarryTest, GarbageStacksUpToCapacityAndLeavesNewestFirst) {
    engine::World world;
    MemoryStore store;
    AddManagers(world);
    AddFloor(world);
    PlayerController* player = AddPlayer(world, {0, 0, 0});
    world.Frame(kFrame);

    std::vector<engine::GameObject*> stack;
    for (int i = 0; i < 3; ++i) {
        stack.push_back(AddGarbage(world, {2.0f + i, 0.2f, 1}));
        Touch(*player, *stack.back());
    }
    EXPECT_TRUE(player->IsCarryingItems());
    // Gives the items time to reach their places in the stack before the positions are compared.
    RunFor(world, 0.4f);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(stack[i]->parent(), &player->gameObject());
        Vec3 at = stack[i]->transform().position();
        EXPECT_NEAR(at.y - stack[0]->transform().position().y, 0.05f * i, 1e-4f);
        // The destination is asked for by count, not index: the first item lies at place 1. Each
        // place is 0.05 higher than the one before.
        EXPECT_NEAR(glm::length(at - player->GetGrabDestination(i + 1)), 0, 1e-4f);
    }

    EXPECT_EQ(player->ReleaseItem(), stack[2]);
    EXPECT_EQ(player->ReleaseItem(), stack[1]);
    EXPECT_TRUE(player->IsCarryingItems());
    EXPECT_EQ(player->ReleaseItem(), stack[0]);
    EXPECT_FALSE(player->IsCarryingItems());
    EXPECT_EQ(player->ReleaseItem(), nullptr);

    // An item destroyed while carried leaves an empty place, reported as none.
    engine::GameObject* lost = AddGarbage(world, {1, 0.2f, 1});
    Touch(*player, *lost);
    world.Destroy(lost);
    EXPECT_EQ(player->ReleaseItem(), nullptr);

    player->itemsCapacity = 100;
    for (int i = 0; i < 100; ++i)
        Touch(*player, *AddGarbage(world, {1, 0.2f, 1}));
    engine::GameObject* extra = AddGarbage(world, {5, 0.2f, 5});
    Touch(*player, *extra);
    // Long enough for a pick-up to have moved the item, so an unchanged position shows that the
    // full stack refused it.
    RunFor(world, 0.4f);
    EXPECT_EQ(player->items.size(), 100u);
    EXPECT_EQ(extra->parent(), nullptr);
    EXPECT_EQ(extra->transform().position(), Vec3(5, 0.2f, 5));
}

TEST(PlayerCarryTest, APaintingIsCarriedAloneAndHangsOnlyOnAFreeLocation) {
    engine::World world;
    MemoryStore store;
    AddManagers(world);
    AddFloor(world);
    PlayerController* player = AddPlayer(world, {0, 0, 0});
    world.Frame(kFrame);

    // Held by handle rather than by raw pointer, because the handle tests false once the object is
    // destroyed, which is what is checked below.
    engine::Handle<engine::GameObject> garbage = AddGarbage(world, {1, 0.2f, 0});
    Touch(*player, *garbage);
    engine::GameObject* painting = world.CreateObject("Painting");
    // Far from the player, so the zero local position below shows that buying moved the painting.
    // No frame runs in between, so the move is immediate.
    painting->transform().SetPosition({9, 9, 9});
    player->BuyPainting(painting);
    EXPECT_FALSE(garbage) << "taking a painting destroys the carried garbage";
    EXPECT_FALSE(player->IsCarryingItems());
    EXPECT_TRUE(player->IsCarryingPainting());
    EXPECT_EQ(player->GetPainting(), painting);
    EXPECT_EQ(painting->transform().localPosition(), Vec3(0, 0, 0));

    engine::GameObject* second = world.CreateObject("Second");
    player->BuyPainting(second);
    EXPECT_EQ(player->GetPainting(), painting);
    EXPECT_EQ(second->parent(), nullptr);

    engine::GameObject* ignored = AddGarbage(world, {1, 0.2f, 0});
    Touch(*player, *ignored);
    EXPECT_TRUE(player->items.empty());

    // Two locations on the way: the first is taken, the second is free. The player walks into both.
    // A location hangs a painting only at its anchor, as every location on the museum's walls has.
    auto addLocation = [&](const char* name, float z) {
        engine::GameObject* o = world.CreateObject(name);
        o->SetTag("PaintingLocation");
        o->transform().SetPosition({0, 1, z});
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        // Half a unit deep, so the boxes span z = 1.75 to 2.25 and z = 4.75 to 5.25 and the player
        // meets one after the other.
        box->size = {2, 2, 0.5f};
        auto* location = o->AddComponent<curator::PaintingLocationController>();
        location->locationTarget = world.CreateObject("Target", o);
        return location;
    };
    auto* taken = addLocation("Taken", 2);
    engine::GameObject* hanging = world.CreateObject("Hanging");
    taken->AttachPainting(hanging, false);
    taken->EnableCollider(true); // hanging switches it off; kept on so that the walk tests IsFree
    auto* free = addLocation("Free", 5);

    player->HandleTouchDown({270, 480});
    player->HandleDrag({380, 480});
    // At z = 3 a figure of radius 0.4 has left the first box, at 2.65, and has not reached the
    // second, at 4.35, so this is the moment to see what the occupied location did.
    RunUntil(
        world, [&] { return player->transform().position().z > 3; }, 2);
    EXPECT_TRUE(player->IsCarryingPainting()) << "an occupied location does nothing";
    RunUntil(
        world, [&] { return !player->IsCarryingPainting(); }, 2);
    EXPECT_FALSE(player->IsCarryingPainting());
    EXPECT_FALSE(free->IsFree());
    EXPECT_EQ(player->GetPainting(), nullptr);
    // The painting hangs under the location object itself, not under the Target child that serves
    // as its anchor.
    EXPECT_EQ(painting->parent(), &free->gameObject());
}

// Carried garbage is destroyed when the player takes a painting or walks into the warehouse passage;
// the garbage lying on the floor stays registered, so it keeps lowering the popularity and the robot
// still fetches it.
TEST(PlayerCarryTest, DroppingTheCarriedGarbageForgetsOnlyWhatWasCarried) {
    enum class Way { TakeAPainting, EnterTheWarehousePassage };
    for (Way way : {Way::TakeAPainting, Way::EnterTheWarehousePassage}) {
        SCOPED_TRACE(static_cast<int>(way));
        engine::World world;
        MemoryStore store;
        AddManagers(world);
        AddFloor(world);
        auto* population = world.CreateObject("Population")->AddComponent<curator::VisitorManager>();
        PlayerController* player = AddPlayer(world, {0, 0, 0});
        player->flashLightTarget = world.CreateObject("FlashLight", &player->gameObject());
        world.Frame(kFrame);
        auto addRegistered = [&](Vec3 at) {
            engine::GameObject* item = AddGarbage(world, at);
            population->garbageItemControllers.emplace_back(
                item->AddComponent<curator::GarbageItemController>());
            return item;
        };
        engine::GameObject* onTheFloor = addRegistered({8, 0.2f, 8});
        engine::Handle<engine::GameObject> carried = addRegistered({1, 0.2f, 0});
        Touch(*player, *carried);
        ASSERT_EQ(population->GetGarbageItems(), 2);

        if (way == Way::TakeAPainting)
            player->BuyPainting(world.CreateObject("Painting"));
        else
            player->ShowFlashLight(true);
        world.Frame(kFrame);
        EXPECT_FALSE(carried);
        EXPECT_FALSE(player->IsCarryingItems());
        EXPECT_EQ(population->GetGarbageItems(), 1);
        EXPECT_EQ(population->GetClosestGarbageItemController({0, 0, 0}),
                  onTheFloor->GetComponent<curator::GarbageItemController>());
    }
}

} // namespace
