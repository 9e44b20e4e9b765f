/*
 * Checks the numbers the display and the reward panel show or pay: the level bar's fill and label,
 * the toast's timing, the odds and arrow angles of the bonus draw, and the experience added when
 * the reward panel closes. Objects are built by hand in small worlds instead of being loaded from
 * templates. Random draws are seeded, so each run repeats the same sequence.
 */
#include "core/Level.h"
#include "core/UserManager.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "tests/support/TempSettingsStore.h"
#include "ui/GameUIController.h"
#include "ui/LevelDisplay.h"
#include "ui/RewardBonus.h"
#include "ui/XpRewardUIController.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace curator;

namespace {

TEST(LevelDisplay, BarAndLabelFollowProgressWithinTheLevel) {
    Level level(nullptr, 2, 100);
    level.xpSum = 250;
    struct Case {
        int xp;
        float fill;
        const char* capped;
        const char* uncapped;
    };
    // The level spans 150 to 250 experience and the bar starts at a quarter. At 200, half the
    // level is done: 0.25 + 0.75 * 0.5 = 0.625. At 300 the fill stops at 1, and the label stops at
    // 250 just when capping is asked for.
    const Case cases[] = {
        {200, 0.625f, "200<size=30>/250</size>", "200<size=30>/250</size>"},
        {150, 0.25f, "150<size=30>/250</size>", "150<size=30>/250</size>"},
        {300, 1.0f, "250<size=30>/250</size>", "300<size=30>/250</size>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xp);
        EXPECT_FLOAT_EQ(LevelDisplay::Fill(level, c.xp, 0.25f), c.fill);
        EXPECT_EQ(LevelDisplay::ProgressText(level, c.xp, true), c.capped);
        EXPECT_EQ(LevelDisplay::ProgressText(level, c.xp, false), c.uncapped);
    }
}

TEST(GameUI, TheFirstToastsHideAlsoHidesASecondToast) {
    engine::World world;
    auto* hud = world.CreateObject("HUD")->AddComponent<GameUIController>();
    engine::GameObject* box = world.CreateObject("Toast", &hud->gameObject());
    hud->toastText = world.CreateObject("Label", box)->AddComponent<engine::Text>();
    // Starts hidden, so ShowToast has to switch the box on itself.
    box->SetActive(false);
    hud->ShowToast("first", 2);
    world.Frame(1.0f);
    hud->ShowToast("Prefs has been reset!", 2);
    EXPECT_TRUE(box->activeSelf());
    // Now 2.01 seconds after the first toast but 1.01 after the second: the first one's hide takes
    // the box down although the second asked for 2 seconds.
    world.Frame(1.01f);
    EXPECT_FALSE(box->activeSelf());
    EXPECT_EQ(hud->toastText->text, "Prefs has been reset!");
}

TEST(RewardBonus, DrawsFollowTheirOddsAndTheArrowPointsIntoTheDrawnSector) {
    engine::World world;
    auto* arrow = world.CreateObject("Arrow")->AddComponent<engine::Image>();
    auto* plain = world.CreateObject("Plain")->AddComponent<engine::Text>();
    auto* boosted = world.CreateObject("Boosted")->AddComponent<engine::Text>();
    engine::Random::Seed(21);
    std::map<int, int> drawn;
    std::map<int, std::set<int>> angles; // by bonus, in whole degrees from straight up
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        int bonus = RewardBonus::Draw();
        ++drawn[bonus];
        RewardBonus::Show(10, bonus, arrow, plain, boosted);
        float z = arrow->transform().localEulerAngles().z;
        // Angles come back as 0 to 360, so 285 is turned into -75; rounding absorbs float error.
        angles[bonus].insert(static_cast<int>(std::lround(z > 180 ? z - 360 : z)));
        ASSERT_EQ(boosted->text, "+" + std::to_string(10 * bonus));
    }
    EXPECT_EQ(plain->text, "+10");
    // With 20000 draws the standard deviation is about 0.0035, so 0.015 leaves more than four of
    // them.
    EXPECT_NEAR(drawn[1] / double(n), 0.45, 0.015);
    EXPECT_NEAR(drawn[2] / double(n), 0.35, 0.015);
    EXPECT_NEAR(drawn[4] / double(n), 0.20, 0.015);
    // Catches a bonus value other than 1, 2 and 4.
    EXPECT_EQ(drawn.size(), 3u);
    EXPECT_EQ(angles[1], (std::set<int>{-75, 75}));
    EXPECT_EQ(angles[2], (std::set<int>{-35, 35}));
    EXPECT_EQ(angles[4], (std::set<int>{0}));
}

struct RewardFixture : ::testing::Test {
    testing_support::TempSettingsStore store;
};

TEST_F(RewardFixture, TheTutorialAlwaysGivesThePlainRewardAndTheBonusMultipliesIt) {
    engine::World world;
    auto* user = world.CreateObject("User")->AddComponent<UserManager>();
    engine::GameObject* panel = world.CreateObject("XpPanel");
    auto* xp = panel->AddComponent<XpRewardUIController>();
    xp->arrowImage = world.CreateObject("Arrow", panel)->AddComponent<engine::Image>();
    xp->titleImage = panel->AddComponent<engine::Image>();
    // Outside the tutorial a plain draw has odds of 0.45, so twenty in a row would hardly come by
    // chance.
    for (int seed = 0; seed < 20; ++seed) {
        engine::Random::Seed(static_cast<uint64_t>(seed));
        xp->UpdateUI(XpRewardType::ReceptionistUnlocked, 10);
        EXPECT_EQ(xp->bonus, 1);
        float z = xp->arrowImage->transform().localEulerAngles().z;
        EXPECT_TRUE(std::abs(z - 75) < 0.01f || std::abs(z - 285) < 0.01f) << z;
    }
    EXPECT_EQ(xp->titleImage->spritePath(), "Texts/receptionist");
    user->SetShouldShowTutorial(false);
    int before = user->GetXp();
    xp->UpdateUI(XpRewardType::CleanerUnlocked, 10);
    // Overrides the bonus UpdateUI has just drawn, making the payout a fixed 10 * 4 = 40.
    xp->bonus = 4;
    xp->CloseUI(true);
    EXPECT_EQ(user->GetXp() - before, 40);
    xp->UpdateUI(XpRewardType::CleanerUnlocked, 10);
    // Closing with false pays the plain 10 whatever was drawn, which brings the total since before
    // to 50.
    xp->CloseUI(false);
    EXPECT_EQ(user->GetXp() - before, 50);
}

} // namespace
