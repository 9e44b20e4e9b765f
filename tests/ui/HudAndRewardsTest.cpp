#include "core/Level.h"
#include "core/UserManager.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "tests/support/TempSettingsStore.h"
#include "ui/GameUIController.h"
#include "ui/LevelDisplay.h"
#include "ui/XpRewardUIController.h"

#include <gtest/gtest.h>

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
    const Case cases[] = {
        {200, 0.625f, "200<size=42>/250</size>", "200<size=42>/250</size>"},
        {150, 0.25f, "150<size=42>/250</size>", "150<size=42>/250</size>"},
        {300, 1.0f, "250<size=42>/250</size>", "300<size=42>/250</size>"},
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
    box->SetActive(false);
    hud->ShowToast("first", 2);
    world.Frame(1.0f);
    hud->ShowToast("Prefs has been reset!", 2);
    EXPECT_TRUE(box->activeSelf());
    world.Frame(1.01f);
    EXPECT_FALSE(box->activeSelf());
    EXPECT_EQ(hud->toastText->text, "Prefs has been reset!");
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
    xp->bonus = 4;
    xp->CloseUI(true);
    EXPECT_EQ(user->GetXp() - before, 40);
    xp->UpdateUI(XpRewardType::CleanerUnlocked, 10);
    xp->CloseUI(false);
    EXPECT_EQ(user->GetXp() - before, 50);
}

} // namespace
