/*
 * Builds a small world around a GameManager and checks how touches and screen changes pass through
 * it. A gesture enters at ClickManager, and gameState decides whether it ends at the workshop's
 * tool or at the examination room's painting, while a single registered listener hears presses and
 * lifts beside them. Opening a room also changes shared state, namely the ambient light, the
 * camera rig's active flag and gameState, and closing it must put that back. The fixture wires the
 * manager's references and runs one frame before each test body.
 */
#include "core/GameManager.h"
#include "core/ClickManager.h"
#include "core/UserManager.h"
#include "engine/RenderSettings.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "paintings/ExaminationRoomManager.h"
#include "paintings/WorkshopManager.h"
#include "player/CameraController.h"
#include "player/PlayerController.h"
#include "services/LightManager.h"
#include "tests/support/TempSettingsStore.h"

#include <gtest/gtest.h>

#include <string>

using namespace curator;

namespace {

// Each stand-in writes what it was told into one string, so a case reads as "down drag up".
class Square : public engine::Component, public ITouchListener {
    ENGINE_COMPONENT(Square)
public:
    std::string log;
    void OnTouchDown() override { log += "down "; }
    // Coordinates are cut to whole numbers, so a lift with the player at (1, 2, 3) reads
    // "up(1,2,3) ".
    void OnTouchUp(engine::Vec3 p) override {
        log += "up(" + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + "," +
               std::to_string(int(p.z)) + ") ";
    }
};

// Positions are ignored here; only which calls arrive, and in what order, is recorded.
class Tool : public ToolController {
public:
    std::string log;
    void HandleTouchDown(engine::Vec2) override { log += "down "; }
    void HandleDrag(engine::Vec2) override { log += "drag "; }
    void HandleTouchUp() override { log += "up "; }
};

class Painting : public PaintingController {
public:
    std::string log;
    void HandleTouchDown(engine::Vec2) override { log += "down "; }
    void HandleDrag(engine::Vec2) override { log += "drag "; }
    void HandleTouchUp() override { log += "up "; }
};

class GameManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Written before UserManager is added, so the component finds the value already in the
        // store whenever it reads it.
        store->SetInt("tutorial", 0);
        world.BeginBatch();
        engine::GameObject* managers = world.CreateObject("Managers");
        user = managers->AddComponent<UserManager>();
        light = managers->AddComponent<LightManager>();
        game = managers->AddComponent<GameManager>();
        gameRoot = world.CreateObject("Game");
        // Left inactive so that the scene-start test can tell that start-up switched it on.
        gameRoot->SetActive(false);
        game->gameTransform = gameRoot;
        engine::GameObject* playerObject = world.CreateObject("Player");
        // A distinct position, because the listener's touch-up is expected to carry it.
        playerObject->transform().SetPosition({1, 2, 3});
        player = playerObject->AddComponent<PlayerController>();
        game->playerController = player;
        camera = world.CreateObject("CameraRig")->AddComponent<CameraController>();
        game->cameraController = camera;
        arrow = world.CreateObject("Arrow");
        arrow->SetActive(false);
        game->arrowTransform = arrow;
        workshop = world.CreateObject("Workshop")->AddComponent<WorkshopManager>();
        tool = world.CreateObject("Tool")->AddComponent<Tool>();
        workshop->toolControllers = {engine::Handle<ToolController>(tool)};
        examination = world.CreateObject("ExaminationRoom")->AddComponent<ExaminationRoomManager>();
        painting = world.CreateObject("Painting")->AddComponent<Painting>();
        square = world.CreateObject("Square")->AddComponent<Square>();
        click = world.CreateObject("Receiver")->AddComponent<ClickManager>();
        world.EndBatch();
        world.Frame(0.02f);
    }
    // Calls the receiver's handlers directly, without the event system or a canvas, so routing is
    // tested apart from hit testing. One event serves all three calls, so the drag does not move.
    void Gesture() {
        engine::PointerEventData e;
        e.position = {100, 200};
        click->OnPointerDown(e);
        click->OnDrag(e);
        click->OnPointerUp(e);
    }
    void ClearLogs() { tool->log = painting->log = square->log = ""; }

    // Members are built in this order and destroyed in reverse, so the temporary store exists
    // before the world and outlasts it. The raw pointers below are only shortcuts into the world,
    // and SetUp fills them again for each test.
    testing_support::TempSettingsStore store;
    engine::World world;
    UserManager* user = nullptr;
    LightManager* light = nullptr;
    GameManager* game = nullptr;
    engine::GameObject* gameRoot = nullptr;
    PlayerController* player = nullptr;
    CameraController* camera = nullptr;
    engine::GameObject* arrow = nullptr;
    WorkshopManager* workshop = nullptr;
    Tool* tool = nullptr;
    ExaminationRoomManager* examination = nullptr;
    Painting* painting = nullptr;
    Square* square = nullptr;
    ClickManager* click = nullptr;
};

TEST_F(GameManagerTest, SceneStartActivatesTheGameAndAsksForThreeHundredFrames) {
    EXPECT_TRUE(gameRoot->activeSelf());
    EXPECT_EQ(engine::Time::targetFrameRate(), 300);
    EXPECT_EQ(game->gameState, GameState::Loading);
}

TEST_F(GameManagerTest, TouchesGoWhereTheStateSays) {
    struct Case {
        GameState state;
        const char* tool;
        const char* painting;
    };
    // Only two states pass a gesture on: Workshop to the tool and ExaminationRoom to the painting.
    // In the other three both logs must stay empty.
    const Case cases[] = {{GameState::Loading, "", ""},
                          {GameState::Tutorial, "", ""},
                          {GameState::Museum, "", ""},
                          {GameState::Workshop, "down drag up ", ""},
                          {GameState::ExaminationRoom, "", "down drag up "}};
    // The examination room passes touches to its current painting, so one must be set before the
    // loop reaches that state.
    examination->SetPainting(&painting->gameObject());
    game->RegisterTouchListener(square);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        ClearLogs();
        // Setting the state directly tests routing alone, without the light and camera changes
        // that opening a room brings.
        game->gameState = c.state;
        Gesture();
        EXPECT_EQ(tool->log, c.tool);
        EXPECT_EQ(painting->log, c.painting);
        EXPECT_EQ(square->log, "down up(1,2,3) ")
            << "the listener hears down and up in every state, never drags";
    }
}

TEST_F(GameManagerTest, TouchUpStillArrivesWhileTouchesAreOff) {
    game->gameState = GameState::Workshop;
    game->RegisterTouchListener(square);
    game->EnableTouches(false);
    EXPECT_EQ(tool->log, "up ") << "switching off ends the gesture in progress";
    // Drops the "up " sent by EnableTouches, so the one expected below can only come from the new
    // gesture.
    ClearLogs();
    Gesture();
    // With touches off, the press and the drag are held back but the lift still passes, so a tool
    // is not left in the middle of a stroke.
    EXPECT_EQ(tool->log, "up ");
    EXPECT_EQ(square->log, "up(1,2,3) ");
}

TEST_F(GameManagerTest, ListenerHearsTheLiftOnlyWithAPlayer) {
    // The lift hands the listener the player's position. Without a player there is none to give,
    // so the log stops after "down ".
    game->playerController.reset();
    game->gameState = GameState::Museum;
    game->RegisterTouchListener(square);
    Gesture();
    EXPECT_EQ(square->log, "down ");
}

TEST_F(GameManagerTest, ListenerSlotKeepsTheLastSquareEntered) {
    Square* second = world.CreateObject("Square2")->AddComponent<Square>();
    game->RegisterTouchListener(square);
    game->RegisterTouchListener(second);
    // Squares can overlap, so the second may be entered before the first is left. Unregistering
    // clears the slot only when it holds the square being left; clearing it regardless would lose
    // the second one here.
    game->UnRegisterTouchListener(square); // leaving the first square
    EXPECT_EQ(game->touchListener.get(), second);
    game->UnRegisterTouchListener(second);
    EXPECT_EQ(game->touchListener.get(), nullptr);

    game->RegisterTouchListener(second);
    // The slot is not unregistered first. It must read as null once its square is destroyed, which
    // is what keeps the gesture below from calling a dead object.
    world.Destroy(&second->gameObject());
    game->gameState = GameState::Museum;
    Gesture(); // a destroyed square must not be called
    EXPECT_EQ(game->touchListener.get(), nullptr);
}

TEST_F(GameManagerTest, StartGameOpensTheMuseumOnceAndTakesTouchesFromTheTutorial) {
    user->shouldShowTutorial = true;
    game->StartGame(false);
    EXPECT_EQ(game->gameState, GameState::Museum);
    EXPECT_FALSE(game->handleTouches) << "the tutorial switches touches on itself";
    // Stands in for the tutorial's own switch. As shouldShowTutorial is still set, a second call
    // that repeated the opening would turn touches off again and fail the next check.
    game->EnableTouches(true);
    game->StartGame(true);
    EXPECT_TRUE(game->handleTouches) << "the second call only refreshes the screens";

    game->ShowWorkshop(WorkshopTask::Clean, &painting->gameObject(), true);
    game->StartGame(false); // a late server time
    // Repeating the opening would also have thrown the player out of the workshop and back to
    // Museum.
    EXPECT_EQ(game->gameState, GameState::Workshop);
}

TEST_F(GameManagerTest, WorkshopSavesAndRestoresTheAmbientLightAndHidesTheCamera) {
    game->StartGame(false);
    // Set after StartGame and different from the workshop's 0.85, so the check after closing can
    // tell a restored value from a leftover one: 0.3 is saved, 0.85 is applied, then 0.3 returns.
    engine::RenderSettings::SetAmbientLight({0.3f, 0.3f, 0.3f, 1});
    game->ShowWorkshop(WorkshopTask::Restore, &painting->gameObject(), true);
    EXPECT_TRUE(game->IsWorkshopOpen());
    EXPECT_FLOAT_EQ(engine::RenderSettings::ambientLight().r, 0.85f);
    EXPECT_FALSE(camera->gameObject().activeSelf());
    game->ShowWorkshop(WorkshopTask::Restore, &painting->gameObject(), false);
    EXPECT_TRUE(game->IsMuseumOpen());
    EXPECT_EQ(engine::RenderSettings::ambientLight(), engine::Color(0.3f, 0.3f, 0.3f, 1));
    EXPECT_TRUE(camera->gameObject().activeSelf());

    game->ShowExaminationRoom(&painting->gameObject(), true);
    EXPECT_TRUE(game->IsExaminationRoomOpen());
    EXPECT_FALSE(camera->gameObject().activeSelf());
    // The caller passes a game object, and the room ends up holding the PaintingController found
    // on it.
    EXPECT_EQ(examination->paintingController.get(), painting);
    game->ShowExaminationRoom(&painting->gameObject(), false);
    EXPECT_TRUE(game->IsMuseumOpen());
    EXPECT_TRUE(camera->gameObject().activeSelf());
}

TEST_F(GameManagerTest, ZoomWithoutACameraRigEndsTheGestureAndLeavesTouchesOff) {
    game->cameraController.reset();
    game->gameState = GameState::Workshop;
    bool completed = false;
    // Touches go off at the start of the zoom, which sends the tool its lift. Without a rig the
    // callback has not run when the call returns, so a caller that counts on it to switch touches
    // back on needs a rig.
    game->ZoomToCamera(2, [&] { completed = true; });
    EXPECT_FALSE(game->handleTouches);
    EXPECT_EQ(tool->log, "up ");
    EXPECT_FALSE(completed);
}

// The real chain: the interface event system hits a full-screen receiver, unless a button lies above.
TEST_F(GameManagerTest, ReceiverUnderTheInterfaceTakesOnlyUncoveredTouches) {
    auto fullScreen = [&](const char* name, engine::GameObject* parent) {
        engine::GameObject* o = world.CreateObject(name, parent);
        // An object may already have a RectTransform when it is created under a parent, so one is
        // added only if the lookup finds none.
        auto* rect = o->GetComponent<engine::RectTransform>();
        if (!rect) rect = o->AddComponent<engine::RectTransform>();
        // Anchors at opposite corners with a zero size delta stretch the rectangle over its whole
        // parent, so the point (100, 200) falls inside it.
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetSizeDelta({0, 0});
        o->AddComponent<engine::Image>();
        return o;
    };
    engine::GameObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    fullScreen("Receiver", canvas)->AddComponent<ClickManager>();
    world.System<engine::EventSystem>();
    game->gameState = GameState::Workshop;
    // Each pointer event gets a frame of its own, so press, drag and lift are handled one after
    // another as in play. Unlike the fixture's Gesture, the pointer really moves, by 60 on each
    // axis.
    auto gesture = [&] {
        engine::Input::QueuePointer({engine::PointerEvent::Type::Down, {100, 200}, 0});
        world.Frame(0.02f);
        engine::Input::QueuePointer({engine::PointerEvent::Type::Drag, {160, 260}, 0});
        world.Frame(0.02f);
        engine::Input::QueuePointer({engine::PointerEvent::Type::Up, {160, 260}, 0});
        world.Frame(0.02f);
    };
    gesture();
    EXPECT_EQ(tool->log, "down drag up ");

    ClearLogs();
    // Created after the receiver under the same canvas, the panel lies above it and covers the
    // same area. The log must then stay empty, without even the lift that gets through when
    // touches are off.
    fullScreen("Panel", canvas)->AddComponent<engine::Button>();
    gesture();
    EXPECT_EQ(tool->log, "") << "a button above the receiver takes its own touches";
}

TEST_F(GameManagerTest, ArrowSignMovesAndShows) {
    // The fixture leaves the arrow hidden, so this call has to both place it and switch it on.
    game->ShowArrowSign({4, 5, 6}, true);
    EXPECT_TRUE(arrow->activeSelf());
    EXPECT_EQ(arrow->transform().position(), engine::Vec3(4, 5, 6));
    game->ShowArrowSign({0, 0, 0}, false);
    EXPECT_FALSE(arrow->activeSelf());
}

} // namespace
