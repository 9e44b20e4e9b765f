// The built-in player's pieces in small scenes of their own: its finger, what it sees of the
// interface, how it walks the character, and what it reads back from a store.
#include "app/AutoPlayer.h"
#include "app/AutoPlayerButtons.h"
#include "app/AutoPlayerPointer.h"
#include "app/AutoPlayerSight.h"
#include "app/AutoPlayerWalker.h"
#include "app/Report.h"
#include "app/StoreProgress.h"
#include "core/ClickManager.h"
#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "core/UserManager.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Layers.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "museum/CashController.h"
#include "museum/GarbageController.h"
#include "museum/GarbageItemController.h"
#include "museum/VisitorManager.h"
#include "player/PlayerController.h"
#include "tests/support/TempSettingsStore.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Type = engine::PointerEvent::Type;
// The game time one world.Frame call advances, so a limit written as 60 * 20 frames is twenty
// seconds of game time, however fast the test itself runs.
constexpr float kFrame = 1.0f / 60.0f;

// Writes events as text so that a whole gesture can be compared in one string. Coordinates are cut
// to whole numbers, each event ends in a space, and an empty list gives an empty string.
std::string Describe(const std::vector<engine::PointerEvent>& events) {
    std::string out;
    for (const auto& e : events) {
        out += e.type == Type::Down ? "down" : e.type == Type::Drag ? "drag" : "up";
        out += "(" + std::to_string(static_cast<int>(e.position.x)) + "," +
               std::to_string(static_cast<int>(e.position.y)) + ") ";
    }
    return out;
}

TEST(AutoPlayerPointerTest, OneEventReachesTheGamePerFrameInTheOrderAPersonMakesThem) {
    // The event queue is static and outlives a test, so anything left by an earlier one is thrown
    // away before the first frame is recorded.
    engine::Input::TakePointerEvents();
    app::AutoPlayerPointer finger;
    std::string frames;
    // One frame as the game would see it: the finger sends what is due, and the queue is drained
    // at once. The bar marks where a frame begins, so two events in one frame, or none, would show
    // in the text.
    auto frame = [&] {
        finger.BeginFrame();
        frames += "|" + Describe(engine::Input::TakePointerEvents());
    };
    // The second argument is an offset from the first. The press comes out at (100,200) in the
    // first frame and the drag at (120,205) in the second, which is the start plus the newer
    // offset (20,5).
    finger.Hold({100, 200}, {10, 0});
    finger.Hold({100, 200}, {20, 5}); // a newer drag in the same frame replaces the older one
    frame();
    frame();
    EXPECT_TRUE(finger.isDown());
    // The tap needs three frames here: up where the drag ended, down at the new place, up again.
    // The fourth frame stays empty, which shows as the lone bar at the end of the expected text.
    finger.Tap({300, 400}); // lifts the walking finger first
    frame();
    frame();
    frame();
    frame();
    EXPECT_FALSE(finger.isDown());
    EXPECT_FALSE(finger.isBusy());
    EXPECT_EQ(frames, "|down(100,200) |drag(120,205) |up(120,205) |down(300,400) |up(300,400) |");
}

// The managers, a floor, the character and a full-screen receiver under an interface canvas: the
// built-in player's finger reaches the character only through the interface event system.
class WalkScene : public ::testing::Test {
protected:
    void SetUp() override {
        // Zero is the stored value of a finished tutorial, as StoreProgressTest reads it too. It
        // is written before any manager exists, so no manager can find the store without it.
        store->SetInt(curator::UserManager::TUTORIAL, 0);
        // The clock and the random numbers are static as well; resetting both gives every scene
        // the same start, whichever tests ran before.
        engine::Time::Reset();
        engine::Random::Seed(1);
        world.BeginBatch();
        engine::GameObject* managers = world.CreateObject("Managers");
        managers->AddComponent<curator::UserManager>();
        managers->AddComponent<curator::LevelManager>()->xpByLevel = {100, 100};
        game = managers->AddComponent<curator::GameManager>();
        game->gameState = curator::GameState::Museum;
        world.EndBatch();

        engine::GameObject* floor = world.CreateObject("Floor");
        // The box is one unit thick, so centring it at -0.5 puts its top at y = 0, the height all
        // the walks start from and aim at.
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->size = {80, 1, 80};

        engine::GameObject* body = world.CreateObject("Player");
        body->SetTag("Player");
        body->transform().SetPosition({0, 0, -4});
        auto* controller = body->AddComponent<engine::CharacterController>();
        // A height of 2 centred 1 above the origin puts the bottom of the capsule at the object's
        // own position, which is why Feet() can return that position unchanged.
        controller->center = {0, 1, 0};
        controller->radius = 0.4f;
        controller->height = 2;
        auto* rb = body->AddComponent<engine::Rigidbody>();
        // Kinematic and without gravity, the body is not pushed about by the physics; its moves
        // come from the character's own code.
        rb->isKinematic = true;
        rb->useGravity = false;
        player = body->AddComponent<curator::PlayerController>();
        player->paintingTarget = world.CreateObject("PaintingTarget", body);
        game->playerController = player;

        canvas = world.CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        // The receiver is the first child of the canvas, so buttons and overlays that a test adds
        // later lie above it and get the touch first.
        FullScreen("Receiver", canvas)->AddComponent<curator::ClickManager>();
        world.System<engine::EventSystem>();
        engine::Input::TakePointerEvents();
    }
    // Events the finger sent but no frame consumed must not reach the next test.
    void TearDown() override { engine::Input::TakePointerEvents(); }

    // Anchors at opposite corners with no extra size stretch the rectangle over its whole parent,
    // whatever the screen size. The name is a parameter because the same shape serves as the touch
    // receiver and as a covering overlay.
    engine::GameObject* FullScreen(const char* name, engine::GameObject* parent) {
        engine::GameObject* o = world.CreateObject(name, parent);
        auto* rect = o->GetComponent<engine::RectTransform>();
        // The object may already have a rectangle when it is created under a canvas, so one is
        // added only where it is lacking.
        if (!rect) rect = o->AddComponent<engine::RectTransform>();
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetSizeDelta({0, 0});
        o->AddComponent<engine::Image>();
        return o;
    }
    // Both anchors sit in the same corner, so the position counts from that corner of the canvas
    // and can be compared with the screen size directly: a button at x = 900 is far beyond a width
    // of 540.
    engine::GameObject* AddButton(const char* name, engine::Vec2 centre, const char* method) {
        engine::GameObject* o = world.CreateObject(name, canvas);
        auto* rect = o->AddComponent<engine::RectTransform>();
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetSizeDelta({80, 40});
        rect->SetAnchoredPosition(centre);
        o->AddComponent<engine::Image>();
        auto* button = o->AddComponent<engine::Button>();
        // The call points at the button's own object, which has no component with such a method.
        // That is enough here, because the test reads the method's name and never presses the
        // button.
        button->onClick.persistentCalls.push_back({o, method});
        return o;
    }
    engine::Vec3 Feet() const { return player->gameObject().transform().position(); }

    testing_support::TempSettingsStore store;
    engine::World world;
    curator::GameManager* game = nullptr;
    curator::PlayerController* player = nullptr;
    engine::GameObject* canvas = nullptr;
};

TEST_F(WalkScene, JoystickDragTurnsTheCharacterTowardsTheWantedDirectionAtTheWantedSpeed) {
    struct Case {
        engine::Vec3 direction;
        float speed;
    };
    // The directions need not have length 1: {-1, 0, -1} has length 1.41, and {0.3, 0, -2} about
    // 2.02. The wanted speed is given apart from them and must not be affected by that length.
    for (Case c :
         {Case{{1, 0, 0}, 1}, Case{{0, 0, 1}, 1}, Case{{-1, 0, -1}, 0.5f}, Case{{0.3f, 0, -2}, 0.25f}}) {
        engine::Vec2 start{270, 300};
        player->HandleTouchDown(start);
        player->HandleDrag(start + app::AutoPlayerWalker::DragFor(c.direction, c.speed));
        engine::Vec3 wanted = glm::normalize(c.direction);
        engine::Vec3 facing = player->gameObject().transform().forward();
        // The facing is flattened to the ground and compared by dot product, which is 1 only for
        // equal directions. The tolerance of 0.0001 allows a turn of about 0.8 degrees.
        EXPECT_NEAR(glm::dot(glm::normalize(engine::Vec3(facing.x, 0, facing.z)), wanted), 1.0f, 1e-4f)
            << c.direction.x << "," << c.direction.z;
        EXPECT_NEAR(player->movementMagnitude, c.speed, 1e-4f);
        // Lifting ends the gesture, so the next case is measured from its own touch down and not
        // from this one's.
        player->HandleTouchUp();
    }
}

TEST(AutoPlayerWalkerTest, DoorwayRoutesCrossEachDoorwayBetweenTheRegions) {
    using V = engine::Vec3;
    // A route leaves out the start and ends with the target itself. Each doorway adds two corners,
    // one on either side of it, in the order they are crossed: from room 4 to room 3 there are
    // three doorways, hence six corners and the target.
    struct Case {
        const char* name;
        V from, to;
        std::vector<V> route;
    };
    // The last point lies in no region the route knows, and then the answer is the target alone, a
    // straight walk.
    const V to2{14, 0, 3}, to3{-14, 0, 0}, ware{0, 0, 16}, far{100, 0, 100};
    for (const Case& c : std::vector<Case>{
             {"within room 1", {0, 0, -4}, {3, 0, 5}, {{3, 0, 5}}},
             {"room 1 to 2", {0, 0, -4}, to2, {{6, 0, 0}, {8, 0, 0}, to2}},
             {"room 4 to 3",
              {28, 0, 2},
              to3,
              {{22, 0, 0}, {20, 0, 0}, {8, 0, 0}, {6, 0, 0}, {-6, 0, 0}, {-8, 0, 0}, to3}},
             {"forecourt to warehouse",
              {0, 0, -12},
              ware,
              {{0, 0, -8}, {0, 0, -6}, {0, 0, 6}, {0, 0, 12}, ware}},
             {"outside the building", {0, 0, 0}, far, {far}},
         }) {
        auto route = app::AutoPlayerWalker::DoorwayRoute(c.from, c.to);
        // The sizes must agree before the corners are compared, since the loop indexes the
        // expected route by the length of the found one.
        ASSERT_EQ(route.size(), c.route.size()) << c.name;
        for (size_t i = 0; i < route.size(); ++i)
            EXPECT_EQ(route[i], c.route[i]) << c.name << " corner " << i;
    }
}

// No navigation data in this scene: the walk goes by the building's doorways, through a gap in the
// wall between rooms 1 and 2, and survives touches being switched off under the finger (a popup).
TEST_F(WalkScene, WalkReachesAnotherRoomThroughTheDoorwayAndPressesAgainAfterAPopup) {
    // Each piece is 5.5 long and centred 4.25 from the middle, so they cover z from -7 to -1.5 and
    // from 1.5 to 7. What stays open is a doorway three units wide around z = 0.
    for (float z : {-4.25f, 4.25f}) {
        engine::GameObject* wall = world.CreateObject("Wall");
        wall->transform().SetPosition({7, 1.5f, z});
        wall->AddComponent<engine::BoxCollider>()->size = {0.3f, 3, 5.5f};
    }
    app::AutoPlayerPointer finger;
    app::AutoPlayerWalker walker(finger);
    // From (0, -4) the straight line would cross x = 7 at about z = -4.6, well inside the southern
    // piece of wall.
    const engine::Vec3 target{12, 0, -5}; // the straight line meets the wall, not the gap
    bool arrived = false;
    bool frozen = false;
    // The order within a frame matters: the walker decides from where the feet are now, the finger
    // turns that into at most one event, and the world then handles the event and moves the
    // character.
    for (int frame = 0; frame < 60 * 20 && !arrived; ++frame) {
        arrived = walker.WalkTo(world, Feet(), target, 0.3f);
        // Touches stay off from frame 60 up to frame 120, one second of the walk. The walker is
        // still called all that time and has to start a new press by itself afterwards.
        if (frame == 60) {
            game->EnableTouches(false); // ends the gesture in the game; the finger still thinks it is down
            frozen = true;
        }
        if (frame == 120) game->EnableTouches(true);
        finger.BeginFrame();
        world.Frame(kFrame);
    }
    // Had the walk ended within the first second, touches would never have been switched off and
    // the test would have proved nothing about a popup.
    EXPECT_TRUE(frozen);
    EXPECT_TRUE(arrived) << "stopped at " << Feet().x << ", " << Feet().z;
    // The limit is a little wider than the 0.3 asked for, because one more frame still runs after
    // WalkTo reports the arrival. That same frame carries the lifting of the finger checked below.
    EXPECT_LT(app::AutoPlayerSight::FlatDistance(Feet(), target), 0.35f);
    EXPECT_FALSE(finger.isDown()) << "arriving lifts the finger, which is what serves a square";
}

// A desk across the way, which the navigation data (none here) does not know of: the walk feels its
// way round it instead of pushing against it.
TEST_F(WalkScene, WalkGoesRoundADeskInTheWay) {
    engine::GameObject* desk = world.CreateObject("Desk");
    // The desk covers x from -0.8 to 1.4 and z from -1.8 to -1.2, right across the line x = 0 that
    // leads to the target. Its west end is the nearer one.
    desk->transform().SetPosition({0.3f, 0.5f, -1.5f});
    desk->AddComponent<engine::BoxCollider>()->size = {2.2f, 1, 0.6f};
    app::AutoPlayerPointer finger;
    app::AutoPlayerWalker walker(finger);
    const engine::Vec3 target{0, 0, 1};
    bool arrived = false;
    int frame = 0;
    for (; frame < 60 * 10 && !arrived; ++frame) {
        arrived = walker.WalkTo(world, Feet(), target, 0.3f);
        finger.BeginFrame();
        world.Frame(kFrame);
    }
    EXPECT_TRUE(arrived) << "stopped at " << Feet().x << ", " << Feet().z;
    // Five metres at full speed take under a second; going round costs a little more, pushing
    // against the desk until the character is taken for wedged much more.
    EXPECT_LT(frame, 60 * 2) << "took " << frame << " frames";
}

// The store's racks as they stand, which the navigation data does not know of: a walk from the middle
// aisle to the west wall goes round the west rack's open north end.
TEST_F(WalkScene, WalkIntoTheWarehouseWestAisleGoesRoundTheRackEnd) {
    auto wall = [&](engine::Vec3 centre, engine::Vec3 size) {
        engine::GameObject* o = world.CreateObject("Wall");
        o->transform().SetPosition(centre);
        o->AddComponent<engine::BoxCollider>()->size = size;
    };
    // South of this rack only 0.75 is left to the wall's face at z = 11.15, less than the
    // character's width of 0.8. North of it 1.15 is left up to z = 20.85, so that is the one way
    // through.
    wall({-1.2f, 1.3f, 15.8f}, {0.12f, 2.6f, 7.8f}); // west rack, z 11.9 to 19.7
    wall({2.6f, 1.3f, 15.4f}, {0.12f, 2.6f, 7.4f});  // east rack
    wall({0, 1.5f, 21}, {10, 3, 0.3f});              // north wall
    wall({-5, 1.5f, 16}, {0.3f, 3, 10});             // west wall
    wall({0, 1.5f, 11}, {10, 3, 0.3f});              // south wall
    player->gameObject().transform().SetPosition({0.6f, 0, 12.5f});
    app::AutoPlayerPointer finger;
    app::AutoPlayerWalker walker(finger);
    // Less than five units from the start in a straight line, but the way leads up to about z = 20
    // and back again, hence the generous thirty seconds below.
    const engine::Vec3 target{-4.2f, 0, 12.6f}; // before the first painting on the west wall
    bool arrived = false;
    for (int frame = 0; frame < 60 * 30 && !arrived; ++frame) {
        arrived = walker.WalkTo(world, Feet(), target, 0.5f);
        finger.BeginFrame();
        world.Frame(kFrame);
    }
    EXPECT_TRUE(arrived) << "stopped at " << Feet().x << ", " << Feet().z;
}

// A visitor in the way: the character walks through visitors, so the walk keeps its line instead of
// feeling its way round as it does round a desk.
TEST_F(WalkScene, WalkKeepsItsLineThroughWhatTheCharacterPassesThrough) {
    // The character passes through whatever lies on this layer, and the walker has to respect the
    // same list when it judges whether its way is blocked.
    player->gameObject().GetComponent<engine::CharacterController>()->ignoreLayers = {"Visitor"};
    engine::GameObject* visitor = world.CreateObject("Visitor");
    visitor->SetLayer(engine::Layers::Define("Visitor"));
    visitor->transform().SetPosition({0, 1, -1.5f});
    visitor->AddComponent<engine::BoxCollider>()->size = {0.8f, 2, 0.8f};
    app::AutoPlayerPointer finger;
    app::AutoPlayerWalker walker(finger);
    const engine::Vec3 target{0, 0, 1};
    bool arrived = false;
    // Start and target both have x = 0, so any sideways distance is a detour. Going round the box
    // would take about 0.8, half its width plus the character's radius, far above the limit of
    // 0.05.
    float widest = 0;
    for (int frame = 0; frame < 60 * 5 && !arrived; ++frame) {
        arrived = walker.WalkTo(world, Feet(), target, 0.3f);
        widest = std::max(widest, std::abs(Feet().x));
        finger.BeginFrame();
        world.Frame(kFrame);
    }
    EXPECT_TRUE(arrived) << "stopped at " << Feet().x << ", " << Feet().z;
    EXPECT_LT(widest, 0.05f) << "turned aside for a visitor";
}

TEST_F(WalkScene, ButtonsSeenAreTheOnesAPersonCouldPressAndRewardsAreTakenWithTheBonus) {
    // Plain and Bonus close the same kind of panel, one without and one with the bonus, so that
    // the choice between them can be tested.
    AddButton("Plain", {100, 100}, "CloseWithoutBonus");
    AddButton("Bonus", {300, 100}, "CloseWithBonus");
    AddButton("TestCash", {100, 800}, "GiveCash");
    // Hidden, Grey and Away each break one condition for being pressed: inactive, not
    // interactable, off the screen. They have to stay out of both lists below.
    AddButton("Hidden", {300, 300}, "ExitWorkshop")->SetActive(false);
    AddButton("Grey", {100, 500}, "CloseUIWithBonus")->GetComponent<engine::Button>()->interactable = false;
    AddButton("Away", {900, 100}, "EndTutorial"); // off the 540 x 960 screen
    AddButton("Covered", {300, 600}, "StartTutorialStep0");
    FullScreen("Overlay", canvas);
    // The overlay covers everything made before it; what comes after lies on top.
    AddButton("Top", {300, 700}, "StartTutorialStep3");
    world.Frame(kFrame);

    auto seen = app::AutoPlayerButtons::Tappable(world);
    std::vector<std::string> names;
    for (const auto& b : seen)
        names.push_back(b.button->gameObject().name() + ":" + b.method);
    EXPECT_EQ(names, std::vector<std::string>{"Top:StartTutorialStep3"});

    // With the overlay gone the buttons under it count again, listed in the order they were made.
    // Covered is among them although nothing about the button itself has changed.
    world.Destroy(world.Find("Canvas/Overlay"));
    world.Destroy(world.Find("Canvas/Top"));
    world.Frame(kFrame);
    seen = app::AutoPlayerButtons::Tappable(world);
    names.clear();
    for (const auto& b : seen)
        names.push_back(b.button->gameObject().name());
    EXPECT_EQ(names, (std::vector<std::string>{"Plain", "Bonus", "TestCash", "Covered"}));
    const app::SeenButton* pick = app::AutoPlayerButtons::PanelButton(seen);
    ASSERT_NE(pick, nullptr);
    EXPECT_EQ(pick->method, "StartTutorialStep0") << "a tutorial popup comes before any reward";
    // Erasing shifts the elements of the list, so the pick is asked for afresh after every change
    // instead of being kept.
    std::erase_if(seen, [](const app::SeenButton& b) { return b.method.starts_with("Start"); });
    pick = app::AutoPlayerButtons::PanelButton(seen);
    ASSERT_NE(pick, nullptr);
    EXPECT_EQ(pick->method, "CloseWithBonus");
    // Only the button that calls GiveCash is left now, and a list without any acceptable button
    // must give null.
    std::erase_if(seen, [](const app::SeenButton& b) { return b.method.starts_with("Close"); });
    EXPECT_EQ(app::AutoPlayerButtons::PanelButton(seen), nullptr) << "the test-cash button is never a choice";
}

// The chores of a museum without visitors: garbage lying about goes into the bin, and cash left at a
// queue is picked up, all by the built-in player's own choice.
TEST_F(WalkScene, PlayerPicksUpGarbageEmptiesItIntoTheBinAndCollectsTheCash) {
    world.BeginBatch();
    auto* visitors = world.CreateObject("Museum")->AddComponent<curator::VisitorManager>();
    world.EndBatch();
    engine::GameObject* bin = world.CreateObject("GarbageBin");
    bin->transform().SetPosition({-5, 0.5f, -5});
    auto* square = bin->AddComponent<engine::BoxCollider>();
    // A trigger lets the character walk into the square instead of bumping against it.
    square->isTrigger = true;
    square->size = {1.4f, 1, 1.4f};
    auto* garbage = bin->AddComponent<curator::GarbageController>();
    engine::GameObject* hole = world.CreateObject("Hole", bin);
    hole->transform().SetLocalPosition({0.9f, 0.8f, 0.9f});
    garbage->garbageHoleTransform = hole;
    game->garbageController = garbage;
    for (engine::Vec3 at : {engine::Vec3{4, 0.1f, 3}, engine::Vec3{-2, 0.1f, 5}}) {
        engine::GameObject* item = world.CreateObject("Garbage");
        item->SetTag("Garbage");
        item->transform().SetPosition(at);
        auto* sphere = item->AddComponent<engine::SphereCollider>();
        sphere->isTrigger = true;
        sphere->radius = 0.2f;
        auto* controller = item->AddComponent<curator::GarbageItemController>();
        controller->hasBeenStopped = true; // lying still on the floor
        // No visitor drops anything in this scene, so the items are entered in the manager's list
        // by hand.
        visitors->garbageItemControllers.emplace_back(controller);
    }
    // Two of the three lie one above the other, 0.1 apart with radius 0.15, so they overlap; each
    // must still count for itself, which makes three in all.
    for (engine::Vec3 at :
         {engine::Vec3{3, 0.2f, -2}, engine::Vec3{3, 0.3f, -2}, engine::Vec3{-3, 0.2f, 0}}) {
        engine::GameObject* cash = world.CreateObject("Cash");
        cash->transform().SetPosition(at);
        auto* sphere = cash->AddComponent<engine::SphereCollider>();
        sphere->isTrigger = true;
        sphere->radius = 0.15f;
        cash->AddComponent<curator::CashController>();
    }
    world.Frame(kFrame);
    auto* user = curator::UserManager::Instance;
    const int cashBefore = user->GetCash();

    app::AutoPlayer autoPlayer(world);
    bool carried = false;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        autoPlayer.BeforeFrame();
        world.Frame(kFrame);
        // Remembered over the whole run, because by the end the hands are empty again. It shows
        // that the garbage was really carried and did not just vanish.
        carried = carried || player->IsCarryingItems();
        // All three conditions are needed to stop: garbage can be off the floor and still in the
        // character's hands, and the cash may be collected before or after it.
        if (visitors->GetGarbageItems() == 0 && !player->IsCarryingItems() &&
            user->GetCash() == cashBefore + 3)
            break;
    }
    EXPECT_TRUE(carried);
    EXPECT_EQ(visitors->GetGarbageItems(), 0) << "the garbage lies about or is still carried";
    EXPECT_FALSE(player->IsCarryingItems());
    EXPECT_EQ(user->GetCash(), cashBefore + 3) << "every pickup is worth 1";
    auto goals = autoPlayer.Summary()["goals"];
    EXPECT_GE(goals["collect garbage"]["done"].get<int>(), 2) << goals.dump();
    // One visit to the bin is enough, since both items may be carried there together.
    EXPECT_GE(goals["empty garbage"]["done"].get<int>(), 1) << goals.dump();
}

TEST(StoreProgressTest,
     ReadsRoomsStaffDecorAndHungPaintingsAsARelaunchWouldFindThemAndTheSummaryCountsThemApart) {
    testing_support::TempSettingsStore store;
    store->SetInt("cash", 77);
    store->SetInt("xp", 12);
    store->SetInt("tutorial", 0);
    store->SetInt("music", 0);
    store->SetInt("entrance-price", 2);
    store->SetInt("room-1-2", 0);
    store->SetInt("room-2-1", 0);
    store->SetInt("room-1-3", 120); // still owed
    store->SetInt("room-3-5", -1);  // never seen
    store->SetInt("Receptionist", 0);
    store->SetInt("Robot", 35);
    store->SetInt("decor-2-garden-1", 0); // decor is bought on hire spots, but is not staff
    store->SetInt("decor-2-garden-2", 0);
    store->SetInt("decor-3-sculpture-1", 40); // still owed
    store->SetString("painting-Location_1_1", "Painting_3");
    store->SetString("painting-Location_2_4", "Painting_7");
    store->SetInt("paintingAttachedTime-Painting_3", 0); // a count, not a hung painting
    store->SetInt("max-paintingAttachedTime-Painting_3", 0);

    app::StoreProgress p = app::StoreProgress::Read(store.path());
    ASSERT_TRUE(p.readable);
    EXPECT_EQ(p.openRooms, (std::vector<int>{1, 2}));
    EXPECT_EQ(p.staff, std::vector<std::string>{"Receptionist"});
    EXPECT_EQ(p.decor, (std::vector<std::string>{"decor-2-garden-1", "decor-2-garden-2"}));
    EXPECT_EQ(p.paintingsHung, 2);
    EXPECT_EQ(p.cash, 77);
    EXPECT_EQ(p.xp, 12);
    EXPECT_TRUE(p.tutorialDone);

    EXPECT_FALSE(app::StoreProgress::Read(store.path() + ".missing").readable);

    // The end-of-run summary and the report count them apart.
    app::Report report(store.path());
    report.Sample(0);
    EXPECT_NE(report.Summary(0).find(" rooms 2 staff 1 decor 2\n"), std::string::npos) << report.Summary(0);
    nlohmann::json r = report.ToJson(0, 0);
    EXPECT_EQ(r["staff"].size(), 1u);
    EXPECT_EQ(r["decor"].size(), 2u);
}

} // namespace
