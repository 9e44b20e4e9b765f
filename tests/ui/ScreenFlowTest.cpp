/*
 * Plays the changes between the game's screens on a world built in code: loading into the museum,
 * the experience and level panels, the tutorial popups and the floating reward text. Each test
 * writes the saved values it needs into a temporary store, builds a Launch over it and then calls
 * the screen flow or the user record. Time passes only as the test steps frames, so delays are
 * checked by stepping to just before and just after them. The results are read from which panels
 * are on, what their texts say and how the cash has changed.
 */
#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "core/MainUIController.h"
#include "core/UserManager.h"
#include "engine/Animator.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"
#include "tests/support/TempSettingsStore.h"
#include "ui/GameUIController.h"
#include "ui/LevelCompletedUIController.h"
#include "ui/LoadingUIController.h"
#include "ui/MuseumUIController.h"
#include "ui/TutorialUIController.h"
#include "ui/XpRewardUIController.h"

#include <gtest/gtest.h>

#include <functional>

using namespace curator;

namespace {

constexpr float kFrame = 1.0f / 60;

// One launch of the game's screens: the record, the game state, the screen flow and its panels as the
// canvas has them at launch (loading screen on, everything else off).
struct Launch {
    engine::World world;
    UserManager* user = nullptr;
    GameManager* game = nullptr;
    MainUIController* flow = nullptr;
    LoadingUIController* loading = nullptr;
    GameUIController* hud = nullptr;
    MuseumUIController* museum = nullptr;
    TutorialUIController* tutorial = nullptr;
    LevelCompletedUIController* levelPanel = nullptr;
    XpRewardUIController* xpPanel = nullptr;
    std::vector<engine::GameObject*> popups;

    Launch() {
        engine::GameObject* managers = world.CreateObject("Managers");
        user = managers->AddComponent<UserManager>();
        auto* levels = managers->AddComponent<LevelManager>();
        // Set before LoadLevels, which builds the levels from it. The figures are the experience
        // each level takes, not running totals: level 1 ends at 20, level 2 at 20 + 40 = 60 and
        // level 3 at 130. That is why 70 experience reaches level 3 and not level 4.
        levels->xpByLevel = {20, 40, 70};
        levels->LoadLevels();
        game = managers->AddComponent<GameManager>();

        engine::GameObject* ui = world.CreateObject("UI");
        flow = ui->AddComponent<MainUIController>();
        engine::GameObject* l = world.CreateObject("Loading", ui);
        loading = l->AddComponent<LoadingUIController>();
        loading->loadingImage = l->AddComponent<engine::Image>();
        hud = Panel<GameUIController>("HUD", ui);
        museum = Panel<MuseumUIController>("Museum", ui);
        tutorial = Panel<TutorialUIController>("Tutorial", ui);
        // Each popup is kept twice: in the controller's list, which shows and hides it, and in
        // popups, where the tests look it up by the same index.
        for (int i = 0; i < TutorialUIController::POPUP_COUNT; ++i) {
            engine::GameObject* p = world.CreateObject("Popup" + std::to_string(i), &tutorial->gameObject());
            p->SetActive(false);
            popups.push_back(p);
            tutorial->tutorialPopups.emplace_back(p);
        }
        levelPanel = Panel<LevelCompletedUIController>("LevelCompleted", ui);
        levelPanel->rewardText =
            world.CreateObject("Reward", &levelPanel->gameObject())->AddComponent<engine::Text>();
        xpPanel = Panel<XpRewardUIController>("XpReward", ui);
        // No frame has run when the constructor returns, so a test can still change the wiring or
        // the prefab before the components see their first one.
        flow->loadingUIController = loading;
        flow->gameUIController = hud;
        flow->museumUIController = museum;
        flow->tutorialUIController = tutorial;
        flow->levelCompletedUIController = levelPanel;
        flow->xpRewardUIController = xpPanel;
    }

    // The object is switched off before the component is added, so the component joins a panel
    // that is already hidden.
    template <class T> T* Panel(const char* name, engine::GameObject* parent) {
        engine::GameObject* o = world.CreateObject(name, parent);
        o->SetActive(false);
        return o->AddComponent<T>();
    }

    // Reads the panel's own switch and not its parents'; the tests leave the UI object above the
    // panels on.
    static bool Shown(const engine::Component* c) { return c->gameObject().activeSelf(); }

    // Steps whole frames until the time is reached, so it can overrun by about a frame. Checks
    // around a delay need a wider margin than that, such as the 0.05 s left on either side of 0.5
    // s below.
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += kFrame)
            world.Frame(kFrame);
    }
};

struct ScreenFlow : ::testing::Test {
    // New for each test, but shared by all launches within one: a test that loops over cases has
    // to write the keys it depends on again each time.
    testing_support::TempSettingsStore store;
};

TEST_F(ScreenFlow, LoadingStartsTheMuseumAtSixtyPercentAndSwapsTheScreensWhenFull) {
    for (bool pending : {true, false}) {
        SCOPED_TRACE(pending ? "tutorial pending" : "tutorial done");
        store->SetInt("tutorial", pending ? 1 : 0);
        engine::Random::Seed(11);
        Launch launch;
        launch.world.Frame(kFrame);
        EXPECT_TRUE(Launch::Shown(launch.loading));
        EXPECT_TRUE(launch.loading->isLoading);

        // Up to 60 % the game is still loading; from then on the museum runs behind the loading screen.
        float startedAt = -1;
        // 600 frames are 10 s, far more than the bar needs, so a bar that never fills ends the
        // loop and fails the checks below.
        for (int frame = 0; launch.loading->isLoading && frame < 600; ++frame) {
            launch.world.Frame(kFrame);
            // A negative startedAt means the museum has not been seen running, so only the first
            // such frame is recorded; if there is none, the check against 0.6 fails.
            if (startedAt < 0 && launch.game->gameState == GameState::Museum) {
                startedAt = launch.loading->progress;
                EXPECT_FALSE(Launch::Shown(launch.hud));
                EXPECT_TRUE(Launch::Shown(launch.loading));
            }
        }
        EXPECT_GE(startedAt, 0.6f);
        // The state is read after a whole frame, so the bar is already a little past 0.6; the
        // margin allows for one frame's step.
        EXPECT_LT(startedAt, 0.61f);

        EXPECT_TRUE(Launch::Shown(launch.hud));
        EXPECT_TRUE(Launch::Shown(launch.museum));
        EXPECT_FALSE(Launch::Shown(launch.loading));
        EXPECT_EQ(Launch::Shown(launch.tutorial), pending);
        EXPECT_EQ(launch.popups[0]->activeSelf(), pending);
        // The first popup holds the touches until it is confirmed.
        EXPECT_EQ(launch.game->handleTouches, !pending);

        // Hiding restarted the bar, but a hidden screen does not run it: nothing starts again.
        EXPECT_FLOAT_EQ(launch.loading->progress, 0);
        // Longer than a full loading, so a bar still running behind the museum would have had time
        // to show itself.
        launch.Run(5);
        EXPECT_FLOAT_EQ(launch.loading->progress, 0);
        EXPECT_TRUE(Launch::Shown(launch.hud));
    }
}

TEST_F(ScreenFlow, ALevelReachedThroughAnExperienceRewardOpensTheLevelPanelHalfASecondAfter) {
    store->SetInt("tutorial", 0);
    Launch launch;
    // Loading is bypassed here, so the display is switched on by hand; the flow then has something
    // to hide and bring back.
    launch.hud->gameObject().SetActive(true);
    launch.world.Frame(kFrame);
    // Cash is compared with this figure, so the test does not depend on what a new record starts
    // with.
    int cash = launch.user->GetCash();

    launch.flow->ShowXpRewardUI(XpRewardType::NewPainting, 25, true);
    EXPECT_TRUE(Launch::Shown(launch.xpPanel));
    EXPECT_FALSE(Launch::Shown(launch.hud));
    launch.xpPanel->CloseUI(false); // 25 experience: level 1 (20) is done
    EXPECT_FALSE(Launch::Shown(launch.xpPanel));
    EXPECT_TRUE(Launch::Shown(launch.hud));

    // The panel is due 0.5 s after the close: still off at 0.45 s, on by 0.55 s.
    launch.Run(0.45f);
    EXPECT_FALSE(Launch::Shown(launch.levelPanel));
    launch.Run(0.1f);
    ASSERT_TRUE(Launch::Shown(launch.levelPanel));
    EXPECT_FALSE(Launch::Shown(launch.hud));
    EXPECT_EQ(launch.levelPanel->rewardText->text, "+100");

    // The reward is multiplied on this way of closing: 100 x 2 = 200 is paid, though the text read
    // +100.
    launch.levelPanel->bonus = 2;
    launch.levelPanel->CloseUI(true);
    launch.world.Frame(kFrame);
    EXPECT_EQ(launch.user->GetCash(), cash + 200);
    EXPECT_FALSE(Launch::Shown(launch.levelPanel));
    EXPECT_TRUE(Launch::Shown(launch.hud));
}

TEST_F(ScreenFlow, TwoLevelChangesBeforeThePanelIsClosedShowAndPayBothRewards) {
    store->SetInt("tutorial", 0);
    Launch launch;
    launch.world.Frame(kFrame);
    int cash = launch.user->GetCash();
    // Due at 0.5 s; the second call, made at 0.2 s, is due at 0.7 s. The text is read at 0.55 s,
    // with only the first in, and at 0.75 s, when the second has added its 200 to the unpaid 100.
    launch.user->StartCoroutine(launch.flow->ShowLevelCompletedUI(100, 0.5f, true));
    launch.Run(0.2f);
    launch.user->StartCoroutine(launch.flow->ShowLevelCompletedUI(200, 0.5f, true));
    launch.Run(0.35f);
    EXPECT_EQ(launch.levelPanel->rewardText->text, "+100");
    launch.Run(0.2f);
    EXPECT_EQ(launch.levelPanel->rewardText->text, "+300");
    EXPECT_TRUE(Launch::Shown(launch.levelPanel));
    launch.levelPanel->CloseUI(false);
    launch.world.Frame(kFrame);
    EXPECT_EQ(launch.user->GetCash(), cash + 300);

    // Once closed, the next level's panel starts from its own reward.
    launch.user->StartCoroutine(launch.flow->ShowLevelCompletedUI(50, 0, true));
    // Without a delay one frame is enough. Had the 300 already paid been kept, the text would read
    // +350.
    launch.world.Frame(kFrame);
    EXPECT_EQ(launch.levelPanel->rewardText->text, "+50");
}

// Levels of 20, 40 and 70 experience pay 100, 200 and 300: every level gained pays its own reward on
// one panel, and experience lost below a level opens nothing.
TEST_F(ScreenFlow, EachLevelGainedPaysItsOwnRewardAndALevelLostPaysNothing) {
    // The last three cases open nothing: 25 - 10 = 15 drops back into level 1, 65 - 50 = 15 drops
    // two levels, and 5 + 5 = 10 never leaves level 1.
    struct Case {
        int startXp, addedXp;
        const char* reward; // nullptr: no panel
    } cases[] = {
        {0, 25, "+100"},  // level 1 to 2
        {0, 70, "+300"},  // level 1 to 3: 100 + 200
        {15, 50, "+300"}, // the same two levels from within level 1
        {25, 40, "+200"}, // level 2 to 3
        {25, -10, nullptr}, {65, -50, nullptr}, {5, 5, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.startXp) + " + " + std::to_string(c.addedXp));
        store->SetInt("tutorial", 0);
        store->SetInt("xp", c.startXp);
        Launch launch;
        launch.world.Frame(kFrame);
        int cash = launch.user->GetCash();
        launch.user->AddXp(c.addedXp, false);
        // Outlasts the 0.5 s before a level panel opens, so a panel still off is not merely late.
        launch.Run(0.6f);
        EXPECT_EQ(Launch::Shown(launch.levelPanel), c.reward != nullptr);
        if (c.reward) {
            EXPECT_EQ(launch.levelPanel->rewardText->text, c.reward);
        }
        // Gaining a level only announces the reward: the cash is paid when the panel closes, and
        // here it stays open.
        EXPECT_EQ(launch.user->GetCash(), cash);
    }
}

TEST_F(ScreenFlow, TheFloatingExperienceTextPopsRisesFadesAndGoes) {
    // The template lives in the game's assets: a label under a screen-space object.
    store->SetInt("tutorial", 0);
    Launch launch;
    launch.flow->xpRewardPrefab.name = "ui_xp_reward";
    launch.world.Frame(kFrame);
    // The flow's object already holds the panels, so the copy is recognised by the count growing
    // by one and by being the last child.
    size_t before = launch.flow->gameObject().children().size();
    engine::Random::Seed(5);
    launch.flow->ShowXpReward(5, {200, 300});
    ASSERT_EQ(launch.flow->gameObject().children().size(), before + 1);
    engine::GameObject* copy = launch.flow->gameObject().children().back();
    auto* label = copy->GetComponentInChildren<engine::Text>(true);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "+5");

    // The scale overshoots and settles: about 1.25 at 0.35 s, then 0.95 at 0.6 s. By 2.1 s the
    // copy has been removed.
    launch.Run(0.35f);
    EXPECT_NEAR(copy->transform().localScale().x, 1.25f, 0.05f);
    launch.Run(0.25f);
    EXPECT_NEAR(copy->transform().localScale().x, 0.95f, 0.01f);
    // 300 is the height the text was asked to appear at.
    float rise = copy->transform().position().y - 300;
    EXPECT_GT(rise, 0);
    launch.Run(1.5f);
    // The copy no longer exists here, so only the count may be read, not the pointer.
    EXPECT_EQ(launch.flow->gameObject().children().size(), before);
}

// A tutorial popup asked for while the level-up or the experience panel is up waits for it to close:
// over it, the popup would lie on the panel's title and take the touches its buttons wait for.
TEST_F(ScreenFlow, ATutorialPopupWaitsForTheRewardPanelsToClose) {
    struct Case {
        const char* what;
        int popup;
        // ASSERT_TRUE returns only from the function it stands in, so a failure inside open ends
        // that lambda and the rest of the case still runs.
        std::function<void(Launch&)> open;
        std::function<void(Launch&)> close;
    };
    // In the first case the level panel comes up a tenth of a second before the popup is due; in
    // the second the popup is requested over a panel already open. Both then run a full second,
    // past these delays, so a popup that is still off is being held back.
    const Case cases[] = {
        {"the level-up panel that the first reward's experience opens", 2,
         [](Launch& l) {
             l.flow->ShowXpRewardUI(XpRewardType::NewPainting, 25, true);
             l.xpPanel->CloseUI(false); // popup 2 in 0.6 s, the level panel in 0.5 s
             l.Run(1);
             ASSERT_TRUE(Launch::Shown(l.levelPanel));
         },
         [](Launch& l) { l.levelPanel->CloseUI(false); }},
        {"the experience panel", 3,
         [](Launch& l) {
             l.flow->ShowXpRewardUI(XpRewardType::RoomUnlocked, 5, true);
             l.tutorial->ShowTutorial(3);
             l.Run(1);
         },
         [](Launch& l) { l.xpPanel->CloseUI(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store->SetInt("tutorial", 1);
        Launch launch;
        // Stands in for the loading phase: the state, the tutorial and the display are set as they
        // are once the bar is full with a tutorial pending.
        launch.game->gameState = GameState::Museum;
        launch.tutorial->gameObject().SetActive(true);
        launch.hud->gameObject().SetActive(true);
        launch.world.Frame(kFrame);
        c.open(launch);
        EXPECT_FALSE(launch.popups[c.popup]->activeSelf());
        c.close(launch);
        // Much shorter than the popup's own 0.6 s delay, so closing the panel has to release the
        // popup rather than start its wait again.
        launch.Run(0.1f);
        EXPECT_TRUE(launch.popups[c.popup]->activeSelf());
    }
}

TEST_F(ScreenFlow, PanelsThatAreNotSetAreSkippedAndTheDisplayStillTurns) {
    store->SetInt("tutorial", 0);
    Launch launch;
    // Clears only the flow's references; the panels themselves stay in the world, switched off.
    launch.flow->xpRewardUIController.reset();
    launch.flow->levelCompletedUIController.reset();
    launch.hud->gameObject().SetActive(true);
    launch.flow->ShowXpRewardUI(XpRewardType::RoomUnlocked, 10, true);
    EXPECT_FALSE(Launch::Shown(launch.hud));
    // Closing with no reward brings the display back, although there was no panel to close.
    launch.flow->ShowXpRewardUI(XpRewardType::None, 0, false);
    EXPECT_TRUE(Launch::Shown(launch.hud));
    // Launch never wires a workshop panel, so this covers a reference that was empty from the
    // start.
    launch.flow->ShowWorkshopUI(true);
    EXPECT_FALSE(Launch::Shown(launch.hud));
    launch.flow->ShowWorkshopUI(false);
    // Unlike the workshop, the examination room and the tutorial leave the display on once both
    // calls are made.
    launch.flow->ShowExaminationRoomUI(nullptr, true);
    launch.flow->ShowTutorialUI(true);
    EXPECT_TRUE(Launch::Shown(launch.hud));
}

} // namespace
