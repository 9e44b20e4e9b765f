/*
 * Checks which level is current as the stored "xp" total moves, using a table of three entries.
 * The fixture puts a LevelManager beside a UserManager on one object. A test either writes the
 * total to the store and calls UpdateCurrentLevel itself, or goes through AddXp, which has moved
 * the level by the time it returns.
 */
#include "core/LevelManager.h"
#include "core/UserManager.h"
#include "engine/World.h"
#include "tests/support/TempSettingsStore.h"

#include <gtest/gtest.h>

using namespace curator;

namespace {

class LevelManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        store->SetInt("tutorial", 0); // keep what the test stores
        world.BeginBatch();
        engine::GameObject* o = world.CreateObject("Managers");
        user = o->AddComponent<UserManager>();
        levels = o->AddComponent<LevelManager>();
        // Set inside the batch, so the table is there when the components start up.
        levels->xpByLevel = {10, 20, 30};
        world.EndBatch();
    }
    void SetXp(int xp) { store->SetInt("xp", xp); }

    testing_support::TempSettingsStore store;
    engine::World world;
    UserManager* user = nullptr;
    LevelManager* levels = nullptr;
};

TEST_F(LevelManagerTest, WalkThroughTheTable) {
    struct Step {
        int xp;
        int id, xpSum;
        bool changed;
    };
    // Sums run 10, 10+20=30, 30+30=60, and reaching a sum leaves its level: 9 stays on level 1, 10
    // is level 2. Past 60 the last level stays. The steps build on each other, so their order
    // matters.
    const Step steps[] = {{0, 1, 10, true},  {9, 1, 10, false},  {10, 2, 30, true},
                          {59, 3, 60, true}, {60, 3, 60, false}, {1000, 3, 60, false}};
    ASSERT_EQ(levels->GetLevelsCount(), 3);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.xp);
        SetXp(s.xp);
        EXPECT_EQ(levels->UpdateCurrentLevel(), s.changed);
        ASSERT_NE(levels->currentLevel, nullptr);
        EXPECT_EQ(levels->currentLevel->id, s.id);
        EXPECT_EQ(levels->currentLevel->xpSum, s.xpSum);
    }
}

TEST_F(LevelManagerTest, TotalBeyondTheTableMakesTheLastLevelCurrentOnce) {
    SetXp(500);
    EXPECT_TRUE(levels->UpdateCurrentLevel());
    EXPECT_EQ(levels->currentLevel->id, 3);
    EXPECT_FALSE(levels->UpdateCurrentLevel());
}

TEST_F(LevelManagerTest, PassingTwoLevelsAtOnceIsOneChange) {
    EXPECT_EQ(levels->GetCurrentLevel()->id, 1);
    user->AddXp(35, false);
    EXPECT_EQ(levels->currentLevel->id, 3);
    EXPECT_FALSE(levels->UpdateCurrentLevel());
}

TEST_F(LevelManagerTest, CashRewardAndNeighbours) {
    // The reward is 100 per id, with the id held between 1 and 5: -3 pays 100, 9 pays 500.
    for (auto [id, reward] : {std::pair{-3, 100}, {0, 100}, {1, 100}, {3, 300}, {5, 500}, {9, 500}}) {
        EXPECT_EQ(Level(levels, id, 10).GetCashReward(), reward) << id;
    }
    EXPECT_EQ(levels->GetLevel(1)->GetNext(), levels->GetLevel(2));
    EXPECT_EQ(levels->GetLevel(3)->GetNext(), nullptr);
    EXPECT_EQ(Level(nullptr, 1, 10).GetNext(), nullptr);
}

TEST_F(LevelManagerTest, EmptyTableGivesNoLevel) {
    levels->xpByLevel.clear();
    // Start-up ran with the full table, so the levels must be loaded again.
    levels->LoadLevels();
    EXPECT_EQ(levels->GetCurrentLevel(), nullptr);
    EXPECT_FALSE(levels->UpdateCurrentLevel());
    user->AddXp(5, false); // must not trip over the missing level
    EXPECT_EQ(user->GetXp(), 5);
}

} // namespace
