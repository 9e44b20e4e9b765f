#include "core/GameManager.h"
#include "core/UserManager.h"
#include "engine/Animator.h"
#include "engine/Assets.h"
#include "engine/SceneIO.h"
#include "engine/World.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/PointerEventData.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Text.h"
#include "museum/MuseumManager.h"
#include "paintings/PaintingUIController.h"
#include "player/CameraController.h"
#include "player/HireSpotController.h"
#include "tests/support/TempSettingsStore.h"
#include "ui/MuseumUIController.h"
#include "ui/RewardAnimationController.h"
#include "ui/TutorialUIController.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace curator;

namespace {

constexpr float kFrame = 1.0f / 60;

void Step(engine::World& world, float seconds) {
    for (float t = 0; t < seconds; t += kFrame)
        world.Frame(kFrame);
}

// The tutorial canvas over a museum in play: the game state with a camera rig that has one viewpoint
// (step 0), eight popups with their "hide" trigger, the shadow and the hold-and-move hint.
struct TutorialFixture : ::testing::Test {
    // Declared before world and so destroyed after it: the record has its store for as long as it
    // lives.
    testing_support::TempSettingsStore store;
    engine::World world;
    UserManager* user = nullptr;
    GameManager* game = nullptr;
    TutorialUIController* tutorial = nullptr;
    std::vector<engine::GameObject*> popups;
    engine::GameObject* shadow = nullptr;
    engine::GameObject* holdMove = nullptr;

    void SetUp() override {
        engine::GameObject* managers = world.CreateObject("Managers");
        user = managers->AddComponent<UserManager>();
        game = managers->AddComponent<GameManager>();
        auto* camera = world.CreateObject("CameraRig")->AddComponent<CameraController>();
        engine::GameObject* viewpoint = world.CreateObject("Viewpoint0");
        viewpoint->transform().SetPosition({0, 10, -5});
        // Index 0 is the only one filled. A later step finds no viewpoint and takes the path
        // without a camera flight.
        camera->tutorialCameras.emplace_back(viewpoint);
        game->cameraController = camera;
        game->gameState = GameState::Museum;

        tutorial = world.CreateObject("Tutorial")->AddComponent<TutorialUIController>();
        shadow = world.CreateObject("Shadow", &tutorial->gameObject());
        holdMove = world.CreateObject("HoldMove", &tutorial->gameObject());
        holdMove->SetActive(false);
        for (int i = 0; i < TutorialUIController::POPUP_COUNT; ++i) {
            engine::GameObject* p = world.CreateObject("Popup" + std::to_string(i), &tutorial->gameObject());
            auto* animator = p->AddComponent<engine::Animator>();
            // The trigger is declared by hand, as this animator is built in code. Tests read it
            // back to see that a popup was told to close.
            animator->parameters.push_back({"hide", engine::AnimatorControllerParameterType::Trigger});
            p->SetActive(false);
            popups.push_back(p);
            tutorial->tutorialPopups.emplace_back(p);
        }
        tutorial->shadowTransform = shadow;
        tutorial->holdMoveTransform = holdMove;
        world.Frame(kFrame);
    }

    // Returns all the flags together, so that one comparison proves both that the wanted popup is
    // on and that the others are off.
    std::vector<bool> Shown() const {
        std::vector<bool> shown;
        for (auto* p : popups)
            shown.push_back(p->activeSelf());
        return shown;
    }
};

TEST_F(TutorialFixture, OnePopupAtATimeWithTouchesOff) {
    tutorial->ShowTutorial(3);
    std::vector<bool> only3(8, false);
    only3[3] = true;
    EXPECT_EQ(Shown(), only3);
    EXPECT_FALSE(game->handleTouches);
    // A popup asked for while another waits to be confirmed comes up once that one is.
    tutorial->ShowTutorial(5);
    EXPECT_EQ(Shown(), only3);
    tutorial->StartTutorialStep(3);
    world.Frame(kFrame);
    EXPECT_FALSE(popups[3]->activeSelf());
    EXPECT_TRUE(popups[5]->activeSelf());
    tutorial->ShowTutorial(8);
    EXPECT_EQ(Shown(), std::vector<bool>(8, false));
}

// The workshop has the screen while garbage comes to rest (popup 5) and is picked up (popup 6); the
// cleaning's own popup 4 comes when the player leaves. Each waits for the museum and for the one
// before to be confirmed, lowest first, and the touches stay off while any of them is up, even when
// an earlier step's camera comes home meanwhile.
TEST_F(TutorialFixture, PopupsWaitForTheMuseumAndTheEarlierConfirmationAndHoldTheTouches) {
    auto* camera = game->cameraController.get();
    camera->tutorialCameras.resize(7);
    for (int step : {4, 5, 6}) {
        engine::GameObject* viewpoint = world.CreateObject("Viewpoint" + std::to_string(step));
        viewpoint->transform().SetPosition({2.0f * step, 10, -5});
        camera->tutorialCameras[step] = viewpoint;
    }
    game->handleTouches = true;
    game->ShowWorkshop(WorkshopTask::Clean, nullptr, true);
    tutorial->ShowTutorial(6);
    tutorial->ShowTutorial(5);
    world.Frame(kFrame);
    EXPECT_EQ(Shown(), std::vector<bool>(8, false)) << "nothing over the workshop";
    EXPECT_TRUE(game->handleTouches) << "the workshop's tools still work";

    game->ShowWorkshop(WorkshopTask::Clean, nullptr, false);
    tutorial->ShowTutorial(4);
    struct Confirmation {
        int shown;      // the popup on screen after the step
        float seconds;  // run after confirming it
        bool touchesOn; // at the end of that run
    } steps[] = {{4, 0.5f, false}, {5, 4.5f, false}, {6, 4.5f, true}};
    for (const Confirmation& step : steps) {
        SCOPED_TRACE(step.shown);
        world.Frame(kFrame);
        std::vector<bool> expected(8, false);
        expected[step.shown] = true;
        EXPECT_EQ(Shown(), expected);
        EXPECT_FALSE(game->handleTouches);
        tutorial->StartTutorialStep(step.shown);
        Step(world, step.seconds);
        EXPECT_EQ(game->handleTouches, step.touchesOn);
    }
}

TEST_F(TutorialFixture, ConfirmingFliesTheCameraAndGivesTheTouchesBackWithTheHoldHint) {
    tutorial->ShowTutorial(0);
    auto* animator = popups[0]->GetComponent<engine::Animator>();
    tutorial->StartTutorialStep(0);
    EXPECT_TRUE(animator->GetTrigger("hide"));
    EXPECT_TRUE(popups[0]->activeSelf()); // it plays its hide animation and stays on
    EXPECT_FALSE(shadow->activeSelf());

    // Out (1.5 s), a look (0.8 s) and back (1.5 s) with the touches still off.
    Step(world, 3.6f);
    // The flight lasts 1.5 + 0.8 + 1.5 = 3.8 seconds. At 3.6 the camera is still on its way back;
    // 0.4 more takes the clock to 4.0, past the end.
    EXPECT_FALSE(game->handleTouches);
    EXPECT_FALSE(holdMove->activeSelf());
    Step(world, 0.4f);
    EXPECT_TRUE(game->handleTouches);
    EXPECT_TRUE(holdMove->activeSelf());

    engine::PointerEventData touch;
    touch.position = {270, 300};
    // The hint goes away with the first touch that reaches the game state, which is possible only
    // now that touches are on again.
    game->HandleTouchDown(touch);
    EXPECT_FALSE(holdMove->activeSelf());

    // A step without a viewpoint leaves the touches off and shows no hint.
    tutorial->ShowTutorial(4);
    tutorial->StartTutorialStep(4);
    // 4.5 seconds is longer than the whole 3.8 second flight, so touches that are still off here
    // are not merely late.
    Step(world, 4.5f);
    EXPECT_FALSE(game->handleTouches);
    EXPECT_FALSE(holdMove->activeSelf());
}

TEST_F(TutorialFixture, TheEndShowsTheSpotsGivesTheTouchesBackAndIsRemembered) {
    auto* museum = world.CreateObject("Museum")->AddComponent<MuseumManager>();
    engine::GameObject* spotObject = world.CreateObject("Spot");
    spotObject->SetActive(false); // spots hide while the tutorial runs
    museum->customSpotControllers.emplace_back(spotObject->AddComponent<HireSpotController>());
    world.Frame(kFrame);
    user->AddCash(300, false);
    int cash = user->GetCash();

    tutorial->ShowTutorial(7);
    tutorial->EndTutorial();
    EXPECT_FALSE(user->ShouldShowTutorial());
    EXPECT_TRUE(game->handleTouches);
    EXPECT_TRUE(spotObject->activeSelf());
    EXPECT_TRUE(popups[7]->GetComponent<engine::Animator>()->GetTrigger("hide"));

    // The next launch keeps the record and has no tutorial. One world at a time: the relaunched record
    // loads in this world once the first one is gone, from the store reopened as a launch opens it.
    world.Destroy(&user->gameObject());
    world.Frame(kFrame);
    ASSERT_EQ(UserManager::Instance, nullptr);
    store.Reopen();
    auto* again = world.CreateObject("Relaunched")->AddComponent<UserManager>();
    ASSERT_EQ(UserManager::Instance, again);
    EXPECT_FALSE(again->ShouldShowTutorial());
    EXPECT_EQ(again->GetCash(), cash);
}

// Floating panels are built from templates; this fixture writes two small ones into a scratch asset
// folder and puts the museum panels' host on a screen-space canvas.
struct FloatingPanels : ::testing::Test {
    testing_support::TempSettingsStore store;
    std::filesystem::path dir;
    // Taken while the fixture is constructed, before SetUp changes the root, so TearDown has the
    // old value to put back.
    std::string previousRoot = engine::Assets::Root();
    engine::World world;
    MuseumUIController* host = nullptr;

    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              // Tests of other processes run side by side, and under the sanitizers their fixtures
              // can sit at the same address: the process id keeps the folders apart.
              ("curator-panels-" + std::to_string(getpid()) + "-" +
               std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::create_directories(dir / "templates");
        std::ofstream(dir / "templates/test_painting_panel.json")
            << R"({"name": "PaintingPanel", "components": [{"type": "RectTransform", "sizeDelta": [120, 60]},
                  {"type": "PaintingUIController"}]})";
        // As the game's: every button sits on the panel's point.
        std::ofstream(dir / "templates/test_button_panel.json")
            << R"({"name": "PaintingPanel", "components": [{"type": "RectTransform", "sizeDelta": [260, 120]},
                  {"type": "PaintingUIController"}],
                  "children": [{"name": "Examine", "components": [{"type": "RectTransform",
                                                                   "sizeDelta": [200, 80]}]}]})";
        std::ofstream(dir / "templates/test_spot_panel.json")
            << R"({"name": "SpotPanel", "components": [{"type": "RectTransform"},
                  {"type": "LockedSpotUIController", "descriptionText": "Box/Text"}],
                  "children": [{"name": "Box", "components": [{"type": "RectTransform"}],
                    "children": [{"name": "Text", "components": [{"type": "RectTransform"},
                                                                 {"type": "Text"}]}]}]})";
        engine::Assets::SetRoot(dir.string());
        engine::SceneIO::ClearTemplateCache();

        engine::GameObject* canvas = world.CreateObject("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        engine::GameObject* o = world.CreateObject("Museum", canvas);
        o->AddComponent<engine::RectTransform>()->SetAnchors({0, 0}, {1, 1});
        o->GetComponent<engine::RectTransform>()->SetSizeDelta({0, 0});
        host = o->AddComponent<MuseumUIController>();
        for (const char* name : {MuseumUIController::PAINTINGS, MuseumUIController::LOCKED_SPOTS}) {
            auto* r = world.CreateObject(name, o)->AddComponent<engine::RectTransform>();
            r->SetAnchors({0, 0}, {1, 1});
            r->SetSizeDelta({0, 0});
        }
        host->paintingUIPrefab.name = "test_painting_panel";
        host->lockedSpotUIPrefab.name = "test_spot_panel";
        // No frame is drawn here: the panels must land at their pixels before anything placed the
        // rectangles above them.
        world.Frame(kFrame);
    }
    void TearDown() override {
        engine::Assets::SetRoot(previousRoot);
        engine::SceneIO::ClearTemplateCache();
        std::filesystem::remove_all(dir);
    }

    engine::GameObject* Group(const char* name) { return host->gameObject().Find(name); }
    static engine::Vec2 Where(engine::GameObject* panel) {
        return panel->GetComponent<engine::RectTransform>()->position();
    }
};

TEST_F(FloatingPanels, EachPaintingGetsOnePanelThatFollowsItsScreenPoint) {
    engine::GameObject* first = world.CreateObject("PaintingA");
    engine::GameObject* second = world.CreateObject("PaintingB");
    engine::GameObject* paintings = Group(MuseumUIController::PAINTINGS);

    // The first call for a painting builds its panel. Later calls with the same object find that
    // panel again, which is why the number of children stays at 1 below.
    host->UpdatePainting(first, 100, 200, true, false, false, false, false);
    ASSERT_EQ(paintings->children().size(), 1u);
    engine::GameObject* panel = paintings->children()[0];
    EXPECT_EQ(panel->GetComponent<PaintingUIController>()->painting.get(), first);
    EXPECT_EQ(Where(panel), engine::Vec2(100, 200));

    // Frame after frame the same panel moves with its painting.
    host->UpdatePainting(first, 130, 260, true, false, false, false, false);
    world.Frame(kFrame);
    EXPECT_EQ(paintings->children().size(), 1u);
    EXPECT_EQ(Where(panel), engine::Vec2(130, 260));

    // A second painting's panel lies beneath the first one.
    host->UpdatePainting(second, 300, 400, false, false, true, false, false);
    ASSERT_EQ(paintings->children().size(), 2u);
    // The new panel went in at index 0 and pushed the first to index 1. Later siblings are drawn
    // on top, so the older panel stays in front.
    EXPECT_EQ(paintings->children()[1], panel);

    host->HidePainting(first);
    EXPECT_FALSE(panel->activeSelf());
    host->UpdatePainting(first, 50, 60, true, false, false, false, false);
    // Hiding only switched the panel off. The next update switches the same one on again, so the
    // count stays at 2.
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(paintings->children().size(), 2u);

    // An object made later in a destroyed painting's slot gets a panel of its own.
    world.Destroy(second);
    world.Frame(kFrame);
    engine::GameObject* third = world.CreateObject("PaintingC");
    host->UpdatePainting(third, 10, 10, false, false, false, false, false);
    // Three and not two: the destroyed painting's panel is still there but is not handed to the
    // new object, whose own panel goes in at index 0.
    EXPECT_EQ(paintings->children().size(), 3u);
    EXPECT_EQ(paintings->children()[0]->GetComponent<PaintingUIController>()->painting.get(), third);
}

TEST_F(FloatingPanels, ButtonsOfNeighbouringPaintingsArePushedApartUntilTheyNoLongerOverlap) {
    host->paintingUIPrefab.name = "test_button_panel";
    engine::GameObject* paintings = Group(MuseumUIController::PAINTINGS);
    std::vector<engine::GameObject*> shown;
    struct Case {
        float x, y;
    };
    // Two side by side, a third touching the second, a fourth well above them all.
    for (Case c : {Case{200, 300}, Case{260, 300}, Case{330, 320}, Case{260, 700}}) {
        engine::GameObject* painting = world.CreateObject("Painting");
        host->UpdatePainting(painting, c.x, c.y, true, false, false, false, false);
        shown.push_back(paintings->children()[0]);
    }
    host->LateUpdate();
    std::vector<float> row;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Where(shown[i]).y, i == 2 ? 320 : 300) << "pushed sideways only";
        row.push_back(Where(shown[i]).x);
    }
    for (int i = 0; i + 1 < 3; ++i)
        EXPECT_GE(row[i + 1] - row[i], 200) << "buttons " << i << " and " << i + 1;
    EXPECT_NEAR((row[0] + row[2]) / 2, (200 + 330) / 2.0f, 40)
        << "the row stays about where its paintings are";
    EXPECT_EQ(Where(shown[3]), engine::Vec2(260, 700)) << "a panel with room around it stays on its point";

    // One under the heads-up display's band comes down below it, its button whole.
    host->topMargin = 220;
    const float top = host->gameObject().GetComponent<engine::RectTransform>()->ScreenRect().yMax();
    engine::GameObject* high = world.CreateObject("HighPainting");
    host->UpdatePainting(high, 480, top - 60, true, false, false, false, false);
    host->LateUpdate();
    const engine::Vec2 lowered = Where(paintings->children()[0]);
    EXPECT_LE(lowered.y + 40, top - 220);
    // Near the screen's right edge it comes in to show its button whole, and the panel it then meets
    // makes room; both stay on the screen.
    EXPECT_GE(std::abs(lowered.x - Where(shown[3]).x), 200);
    for (float x : {lowered.x, Where(shown[3]).x}) {
        EXPECT_GE(x - 100, 0);
        EXPECT_LE(x + 100, 540);
    }
}

TEST_F(FloatingPanels, ALockedSpotsPanelCarriesItsTextAndIsReused) {
    engine::GameObject* spot = world.CreateObject("Spot");
    engine::GameObject* spots = Group(MuseumUIController::LOCKED_SPOTS);
    host->ShowLockedSpot(spot, 220, 500, "Reach level 3 to unlock Robot");
    host->ShowLockedSpot(spot, 240, 510, "Reach level 3 to unlock Robot");
    ASSERT_EQ(spots->children().size(), 1u);
    engine::GameObject* panel = spots->children()[0];
    EXPECT_EQ(panel->GetComponentInChildren<engine::Text>(true)->text, "Reach level 3 to unlock Robot");
    EXPECT_EQ(Where(panel->Find("Box")), engine::Vec2(240, 510));
    // A spot at the screen's edge: the box (100 wide here) slides in to show its text whole.
    host->ShowLockedSpot(spot, 530, 510, "Reach level 3 to unlock Robot");
    const engine::Rect screen = host->gameObject().GetComponent<engine::RectTransform>()->ScreenRect();
    EXPECT_LE(Where(panel->Find("Box")).x + 50, screen.xMax());
    EXPECT_EQ(Where(panel->Find("Box")).y, 510);
    host->HideLockedSpot(spot);
    EXPECT_FALSE(panel->activeSelf());
    host->HideLockedSpot(nullptr);
}

TEST_F(FloatingPanels, TheWarehouseMarkerMovesToItsPointAndHides) {
    engine::GameObject* marker = world.CreateObject("UnlockNewRoom", &host->gameObject());
    marker->AddComponent<engine::RectTransform>();
    marker->SetActive(false);
    host->unlockNewRoomTransform = marker;
    // The marker is a single object that already exists in the scene, so showing it means moving
    // it and switching it on; nothing is built from a template.
    host->ShowWarehouseDoor(270, 640);
    EXPECT_TRUE(marker->activeSelf());
    EXPECT_EQ(Where(marker), engine::Vec2(270, 640));
    host->HideWarehouseDoor();
    EXPECT_FALSE(marker->activeSelf());
}

TEST(RewardAnimation, TheEffectsOwnAnimationRemovesItAtItsEnd) {
    engine::World world;
    engine::GameObject* effect = world.CreateObject("Effect");
    effect->AddComponent<RewardAnimationController>();
    auto* animator = effect->AddComponent<engine::Animator>();
    engine::AnimatorState burst;
    burst.name = "burst";
    burst.length = 0.5f;
    burst.endOperation = "OnAnimationEnd";
    animator->states.push_back(burst);
    // Called after the state is added, because the animator had no states when it was created.
    animator->Rebind();
    // A handle turns false once its object is destroyed, whereas the raw effect pointer would give
    // no sign of it. The 0.5 second state is still playing at 0.4 and has ended by 0.6, when
    // OnAnimationEnd has removed the object.
    engine::Handle<engine::GameObject> handle(effect);
    Step(world, 0.4f);
    EXPECT_TRUE(handle);
    Step(world, 0.2f);
    EXPECT_FALSE(handle);
}

} // namespace
