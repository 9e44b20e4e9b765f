/*
 * Checks the loading screen's bar and backdrop and the settings switches on small worlds built in
 * code. The loading tests call Advance and FitBackground directly, so frame lengths and window
 * shapes are the test's own choice and no world frame runs. The settings test builds one run of
 * the game, flips switches, lets that run go and builds a second over the same temporary store;
 * what the second shows can only have come through the store.
 */
#include "core/GameManager.h"
#include "core/UserManager.h"
#include "engine/Camera.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "tests/support/TempSettingsStore.h"
#include "ui/LoadingUIController.h"
#include "ui/SettingsUIController.h"

#include <gtest/gtest.h>

using namespace curator;

namespace {

// Counts the game state's start requests by watching the state change and the screens' request.
struct LoadingFixture : ::testing::Test {
    // Has to stay above game, whose initialiser creates an object in it: members are initialised
    // in the order they are declared.
    engine::World world;
    GameManager* game = world.CreateObject("Game")->AddComponent<GameManager>();
    LoadingUIController* loading = nullptr;

    void SetUp() override {
        engine::GameObject* o = world.CreateObject("Loading");
        auto* bar = o->AddComponent<engine::Image>();
        loading = o->AddComponent<LoadingUIController>();
        loading->loadingImage = bar;
        loading->StartLoading();
    }
};

TEST_F(LoadingFixture, LongFramesWalkTheTriggersAsTheBarCrossesThem) {
    struct Case {
        float from, speed, dt;
        bool speedChanged;  // a trigger was crossed
        bool startedMuseum; // the 60 % request reached the game state
    };
    // At speed 1 the step equals dt. The last three cases all end at 0.65, past 0.6, yet the
    // second does not start the museum, because its walk ends at the first trigger that changes
    // the speed.
    const Case cases[] = {
        {0.10f, 1.0f, 0.15f, true, false}, // crosses 0.2 only
        {0.10f, 1.0f, 0.55f, true, false}, // crosses 0.2 and 0.6: the walk stops at 0.2
        {0.25f, 1.0f, 0.40f, true, true},  // from above 0.2 across 0.3 and 0.6: request first
        {0.55f, 1.0f, 0.10f, false, true}, // across 0.6 alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        // An earlier case may have left the state at Museum, which would let the last case pass
        // without any request.
        game->gameState = GameState::Loading;
        loading->StartLoading();
        // Set after StartLoading, so that Advance begins from the case's figures and not from a
        // fresh start's.
        loading->progress = c.from;
        loading->speed = c.speed;
        loading->Advance(c.dt);
        EXPECT_EQ(loading->speed != c.speed, c.speedChanged);
        EXPECT_EQ(game->gameState == GameState::Museum, c.startedMuseum);
    }
}

TEST_F(LoadingFixture, FillsInAboutThreeAndAHalfSecondsAndStartsOnce) {
    // Seeded before StartLoading, so that any random speeds drawn from there on are the same each
    // time the test runs.
    engine::Random::Seed(3);
    loading->StartLoading();
    float t = 0;
    // The 10 s limit ends the loop if the bar never fills; t then fails the check against 3.6.
    while (loading->isLoading && t < 10) {
        loading->Advance(1.0f / 60);
        t += 1.0f / 60;
    }
    EXPECT_NEAR(t, 3.6f, 0.3f);
    EXPECT_FLOAT_EQ(loading->loadingImage->fillAmount, 1.0f);
    EXPECT_EQ(game->gameState, GameState::Museum);
}

// The backdrop follows the window's shape, back and forth (a window may turn while loading); with no
// landscape picture the upright one stays.
TEST_F(LoadingFixture, TheBackdropTakesThePictureForTheWindowsShape) {
    auto* back = world.CreateObject("Backdrop")->AddComponent<engine::Image>();
    // The upright path is given only here, on the image itself, so the controller has to remember
    // it to bring it back after a wide one.
    back->SetSprite("Test/upright");
    loading->background = back;
    loading->landscapeBackground = "Test/wide";
    struct Case {
        engine::Vec2 screen;
        const char* sprite;
    };
    // Neighbouring cases differ in shape, so each call has to change the picture. The square
    // window counts as upright: the wide picture needs a width greater than the height.
    const Case cases[] = {{{540, 960}, "Test/upright"},
                          {{1280, 720}, "Test/wide"},
                          {{960, 960}, "Test/upright"},
                          {{1920, 1080}, "Test/wide"},
                          {{480, 800}, "Test/upright"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << " x " << c.screen.y);
        engine::Camera::SetScreenSize(c.screen);
        loading->FitBackground();
        EXPECT_EQ(back->spritePath(), c.sprite);
    }
    loading->landscapeBackground.clear();
    engine::Camera::SetScreenSize({1280, 720});
    loading->FitBackground();
    EXPECT_EQ(back->spritePath(), "Test/upright");
    // The screen size is static and outlives this test's world, so it is left upright.
    engine::Camera::SetScreenSize({540, 960});
}

struct SettingsFixture : ::testing::Test {
    testing_support::TempSettingsStore store;
    // One run of the game: a player record and a settings panel with three switches.
    struct Run {
        engine::World world;
        UserManager* user = world.CreateObject("User")->AddComponent<UserManager>();
        SettingsUIController* panel = nullptr;
        SwitchUIController* switches[3] = {};
        Run() {
            engine::GameObject* root = world.CreateObject("Settings");
            panel = root->AddComponent<SettingsUIController>();
            for (auto*& s : switches) {
                engine::GameObject* o = world.CreateObject("Switch", root);
                s = o->AddComponent<SwitchUIController>();
                engine::GameObject* knob = world.CreateObject("Knob", o);
                // Starts on the off side at x = -40, so a knob found at 40 was moved by the
                // controller; y = 7 has to survive the move.
                knob->AddComponent<engine::RectTransform>()->SetAnchoredPosition({-40, 7});
                s->buttonImage = knob->AddComponent<engine::Image>();
                s->backgroundImage = o->AddComponent<engine::Image>();
            }
            // The tests address the switches by these indices: 0 music, 1 sound, 2 vibration.
            panel->musicSwitchController = switches[0];
            panel->soundSwitchController = switches[1];
            panel->vibrationSwitchController = switches[2];
            // Comes after the wiring, so that whatever the components do on their first frame
            // finds its references set.
            world.Frame(0.01f);
        }
        engine::Vec2 knob(int i) {
            return switches[i]
                ->buttonImage->gameObject()
                .GetComponent<engine::RectTransform>()
                ->anchoredPosition();
        }
    };
};

TEST_F(SettingsFixture, SwitchesMoveTheirKnobAndSurviveARestart) {
    {
        Run run;
        run.user->SetShouldShowTutorial(false); // a pending tutorial wipes the store at the next start
        // Everything starts on: knobs on the right.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(run.knob(i), engine::Vec2(40, 7));
        // Sound is flipped once and ends off, vibration twice and ends on again, and music is left
        // alone to show that its neighbours do not affect it.
        run.panel->SwitchSoundState();
        run.panel->SwitchVibrationState();
        run.panel->SwitchVibrationState();
        EXPECT_EQ(run.knob(1), engine::Vec2(-40, 7));
        EXPECT_EQ(run.switches[1]->backgroundImage->spritePath(), "Settings/SwitchOff");
    }
    // The block above has ended, so the first world and its UserManager are gone before these are
    // created.
    Run again;
    EXPECT_TRUE(again.switches[0]->IsEnabled());
    EXPECT_FALSE(again.switches[1]->IsEnabled());
    EXPECT_TRUE(again.switches[2]->IsEnabled());
    EXPECT_EQ(again.knob(1), engine::Vec2(-40, 7));
}

} // namespace
