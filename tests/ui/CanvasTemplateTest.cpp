// The interface canvas as the game loads it (assets/templates/ui.json): its buttons reach operations
// that exist and can be touched where they are drawn, and decoration leaves the rest of the screen to
// the game's touch receiver.
#include "core/ClickManager.h"
#include "core/MainUIController.h"
#include "engine/Animator.h"
#include "engine/SceneIO.h"
#include "engine/World.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/CanvasWalk.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Text.h"
#include "tests/support/TempSettingsStore.h"
#include "ui/TutorialUIController.h"

#include <gtest/gtest.h>

using namespace curator;

namespace {

// Loads the interface template by itself, without the rest of the scene. The store is declared
// before the world, so the world is destroyed first and its objects still have a main store while
// they are torn down.
struct CanvasTemplate : ::testing::Test {
    testing_support::TempSettingsStore store;
    engine::World world;
    engine::GameObject* ui = nullptr;

    void SetUp() override {
        auto loaded = engine::SceneIO::LoadSceneJson(world, {{"objects", {{{"template", "ui"}}}}}, "ui test");
        ASSERT_TRUE(loaded) << loaded.error;
        ui = world.Find("UI");
        ASSERT_NE(ui, nullptr);
    }

    // Resolves every rectangle, as a drawn frame does, then asks what a touch at the point hits.
    engine::GameObject* TopAt(engine::Vec2 p) {
        // Tests on this fixture run no frames, so this walk has to come before each raycast:
        // without it, panels switched on or off since the last walk would be judged by stale
        // rectangles.
        for (engine::Canvas* c : engine::Canvas::RootCanvasesInDrawOrder())
            engine::CanvasWalk::Walk(*c, [](const auto&) { return true; });
        return world.System<engine::EventSystem>().RaycastTop(p);
    }

    // Climbs from the hit object to the root, so a touch that lands on a button's label or icon
    // counts as reaching the button. A null hit gives false.
    static bool Within(engine::GameObject* hit, const engine::GameObject& o) {
        for (; hit; hit = hit->parent())
            if (hit == &o) return true;
        return false;
    }

    // Switches the chain from the canvas down to o on and returns the objects that were off.
    static std::vector<engine::GameObject*> Reveal(engine::GameObject& o) {
        // The list is gathered from o upwards and then switched on from its far end, so the
        // outermost parent comes on first and o last. Objects that were already on are left out,
        // which lets the caller restore the earlier state by switching off just what is returned.
        std::vector<engine::GameObject*> switched;
        for (engine::GameObject* p = &o; p; p = p->parent())
            if (!p->activeSelf()) switched.push_back(p);
        for (auto it = switched.rbegin(); it != switched.rend(); ++it)
            (*it)->SetActive(true);
        return switched;
    }
};

TEST_F(CanvasTemplate, EveryButtonCallsAnOperationOfItsTargetAndCanBeTouchedWhereItIsDrawn) {
    std::vector<engine::Button*> buttons = ui->GetComponentsInChildren<engine::Button>(true);
    // Guards against a template that loads but yields few or no buttons, where the loop below
    // would pass without checking much.
    ASSERT_GT(buttons.size(), 20u);
    ui->Find("Canvas/Loading")->SetActive(false); // it covers everything while it is up
    engine::Rect screen{0, 0, 540, 960};
    for (engine::Button* b : buttons) {
        engine::GameObject& o = b->gameObject();
        SCOPED_TRACE(o.parent() ? o.parent()->name() + "/" + o.name() : o.name());
        for (const engine::PersistentCall& call : b->onClick.persistentCalls) {
            engine::GameObject* target = call.target.get();
            ASSERT_NE(target, nullptr);
            // One component of the target that knows the method is enough, as the call names an
            // object and not a component.
            bool reached = false;
            for (const auto& c : target->components())
                reached = reached || c->HasOperation(call.method);
            EXPECT_TRUE(reached) << call.method << " on " << target->name();
        }
        // The keyboard's key template is wired by code, and the keyboard rests below the screen.
        std::vector<engine::GameObject*> switched = Reveal(o);
        engine::Vec2 centre = o.GetComponent<engine::RectTransform>()->ScreenRect().center();
        // A button centred outside the 540 x 960 screen, or one with no persistent calls, skips
        // the touch check; any calls it has were already checked above.
        if (screen.Contains(centre) && !b->onClick.persistentCalls.empty()) {
            EXPECT_TRUE(Within(TopAt(centre), o)) << "covered at " << centre.x << "," << centre.y;
        }
        // Put back before the next button, or a panel revealed for this one could cover the next
        // and fail it wrongly.
        for (engine::GameObject* s : switched)
            s->SetActive(false);
    }
}

TEST_F(CanvasTemplate, WithTheDisplayUpTheMiddleOfTheScreenIsLeftToTheGame) {
    engine::GameObject* hud = ui->Find("Canvas/HUD");
    engine::GameObject* museum = ui->Find("Canvas/Museum");
    engine::GameObject* loading = ui->Find("Canvas/Loading");
    ASSERT_TRUE(hud && museum && loading);
    hud->SetActive(true);
    museum->SetActive(true);
    loading->SetActive(false);
    for (engine::Vec2 p : {engine::Vec2{270, 290}, {270, 430}, {160, 240}, {380, 240}, {270, 580}}) {
        // Hitting nothing is a failure too: the touch has to land on an object that itself carries
        // the ClickManager, so a decoration that takes touches in front of it is caught and named.
        engine::GameObject* hit = TopAt(p);
        ASSERT_NE(hit, nullptr) << p.x << "," << p.y;
        EXPECT_NE(hit->GetComponent<ClickManager>(), nullptr) << hit->name();
    }
}

TEST_F(CanvasTemplate, TheScreenFlowAndTheTutorialHaveTheirPanels) {
    auto* flow = ui->GetComponent<MainUIController>();
    ASSERT_NE(flow, nullptr);
    EXPECT_TRUE(flow->tutorialUIController && flow->loadingUIController && flow->museumUIController &&
                flow->gameUIController && flow->levelCompletedUIController && flow->xpRewardUIController);
    EXPECT_FALSE(flow->xpRewardPrefab.empty());
    auto* tutorial = ui->GetComponentInChildren<TutorialUIController>(true);
    ASSERT_NE(tutorial, nullptr);
    // Has to be an assertion that stops the test, since the loop below indexes the list up to
    // POPUP_COUNT.
    ASSERT_EQ(tutorial->tutorialPopups.size(), static_cast<size_t>(TutorialUIController::POPUP_COUNT));
    for (int i = 0; i < TutorialUIController::POPUP_COUNT; ++i) {
        engine::GameObject* popup = tutorial->tutorialPopups[i].get();
        ASSERT_NE(popup, nullptr);
        auto* confirm = popup->GetComponentInChildren<engine::Button>(true);
        ASSERT_NE(confirm, nullptr);
        ASSERT_EQ(confirm->onClick.persistentCalls.size(), 1u);
        // Popup 0 must call StartTutorialStep0, popup 1 StartTutorialStep1 and so on; the last
        // one, where i + 1 equals POPUP_COUNT, must call EndTutorial instead.
        EXPECT_EQ(confirm->onClick.persistentCalls[0].method, i + 1 < TutorialUIController::POPUP_COUNT
                                                                  ? "StartTutorialStep" + std::to_string(i)
                                                                  : std::string("EndTutorial"));
    }
}

// A first launch of the whole scene, run until the loading screen has gone.
struct CanvasLaunch : ::testing::Test {
    // A fresh, empty store is what makes this a first launch: no saved progress or settings reach
    // the scene.
    testing_support::TempSettingsStore store;
    engine::World world;
    engine::GameObject* canvas = nullptr;

    void SetUp() override {
        // The managers point into the player's and the museum's templates.
        auto loaded = engine::SceneIO::LoadScene(world, "scenes/main.json");
        ASSERT_TRUE(loaded) << loaded.error;
        canvas = world.Find("UI/Canvas");
        ASSERT_NE(canvas, nullptr);
        // One frame is enough to show the starting state, with loading up and the display hidden;
        // the five simulated seconds after it take the scene past loading, where each test begins.
        world.Frame(1.0f / 60);
        ASSERT_TRUE(Shown("Loading"));
        ASSERT_FALSE(Shown("HUD"));
        Run(5);
    }
    // Asks about the whole chain of parents, so a popup that is on inside a hidden panel counts as
    // not shown.
    bool Shown(const char* path) { return canvas->Find(path)->activeInHierarchy(); }
    // Simulated time in fixed steps, with no real waiting: 0.35 seconds is about 21 frames.
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60)
            world.Frame(1.0f / 60);
    }
    std::string Label(const char* path) { return canvas->Find(path)->GetComponent<engine::Text>()->text; }
    // Goes through the event system at the centre of the object, so anything lying over that point
    // would take the tap instead. The frame at the end lets what the tap started run once before
    // the test looks.
    void Tap(const char* path) {
        engine::Vec2 at = canvas->Find(path)->GetComponent<engine::RectTransform>()->ScreenRect().center();
        auto& events = world.System<engine::EventSystem>();
        events.Process({engine::PointerEvent::Type::Down, at, 0});
        events.Process({engine::PointerEvent::Type::Up, at, 0});
        world.Frame(1.0f / 60);
    }
};

TEST_F(CanvasLaunch, TheLoadingScreenGivesWayToTheDisplayAndTheFirstPopup) {
    EXPECT_FALSE(Shown("Loading"));
    EXPECT_TRUE(Shown("HUD"));
    EXPECT_TRUE(Shown("Tutorial/Popup0"));
    EXPECT_FALSE(Shown("Tutorial/Popup1"));
    EXPECT_EQ(Label("HUD/Level/Badge/Level"), "1");
    EXPECT_EQ(Label("HUD/Level/Bar/Progress"), "0<size=30>/20</size>");
    EXPECT_EQ(Label("HUD/Cash/Value"), "500");

    Tap("Tutorial/Popup0/Confirm");
    // The popup is judged by its animator's state and not by its active flag; the shade behind it
    // is judged by whether it is shown.
    auto* animator = canvas->Find("Tutorial/Popup0")->GetComponent<engine::Animator>();
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "hidden");
    EXPECT_FALSE(Shown("Tutorial/Shadow"));
}

TEST_F(CanvasLaunch, TheSettingsSwitchesStoreTheirStateAndThePanelClosesAfterItsAnimation) {
    Tap("HUD/SettingsButton");
    ASSERT_TRUE(Shown("Settings"));
    // The sign of the knob's x tells the switch's state: positive is on, negative is off.
    auto knobX = [&](const char* row) {
        std::string path = std::string("Settings/Panel/") + row + "/Switch/Knob";
        return canvas->Find(path)->GetComponent<engine::RectTransform>()->anchoredPosition().x;
    };
    EXPECT_GT(knobX("Sounds"), 0);
    Tap("Settings/Panel/Sounds/Switch");
    // The default of 1 differs from the expected 0, so the check fails if the tap stored nothing.
    EXPECT_EQ(store->GetInt("sounds", 1), 0);
    EXPECT_LT(knobX("Sounds"), 0);
    EXPECT_GT(knobX("Music"), 0);
    EXPECT_EQ(canvas->Find("Settings/Panel/Sounds/Switch")->GetComponent<engine::Image>()->spritePath(),
              "Settings/SwitchOff");

    Tap("Settings/Panel/Close");
    EXPECT_TRUE(Shown("Settings")); // playing its hide animation
    // Long enough for the hide animation to end, after which the panel must be switched off.
    Run(0.35f);
    EXPECT_FALSE(Shown("Settings"));
}

} // namespace
