#include "core/UserManager.h"
#include "engine/Audio.h"
#include "engine/Haptics.h"
#include "engine/World.h"
#include "paintings/PaintingLocationController.h"
#include "services/AudioManager.h"
#include "tests/support/TempSettingsStore.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

using namespace curator;

namespace {

class UserManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Audio::SetBackend(engine::Audio::MakeSilent());
        engine::Haptics::SetBackend(engine::Haptics::MakeRecording());
        world = std::make_unique<engine::World>();
    }
    void TearDown() override { world.reset(); }

    // The managers object as a scene builds it: fields first, then creation.
    UserManager* Launch(bool resetPrefs = false, int startCash = 500) {
        world->BeginBatch();
        engine::GameObject* o = world->CreateObject("Managers");
        auto* audio = o->AddComponent<AudioManager>();
        for (const char* name : {"Background", "CollectCoins", "Buy"}) {
            Sound s;
            s.name = s.clip = name;
            audio->sounds.push_back(s);
        }
        auto* user = o->AddComponent<UserManager>();
        user->resetPrefs = resetPrefs;
        user->startCash = startCash;
        world->EndBatch();
        return user;
    }
    void Relaunch() {
        world.reset();
        store.Reopen();
        world = std::make_unique<engine::World>();
    }
    int Plays(const std::string& clip) const {
        int n = 0;
        for (auto& c : *engine::Audio::Backend().Recorded())
            if (c.what == "play" && c.clip == clip) ++n;
        return n;
    }
    size_t Pulses() const { return engine::Haptics::Backend().Recorded()->size(); }

    testing_support::TempSettingsStore store;
    std::unique_ptr<engine::World> world;
};

TEST_F(UserManagerTest, FreshInstallStartsWithStartCashAndEverythingOn) {
    UserManager* user = Launch();
    EXPECT_EQ(user->GetCash(), 500);
    EXPECT_EQ(store->GetInt("cash", -1), 500);
    EXPECT_TRUE(user->shouldPlayMusic && user->shouldPlaySounds && user->shouldPlayVibrations);
    EXPECT_TRUE(user->shouldShowTutorial);
    EXPECT_EQ(user->GetEntrancePrice(), 1);
    EXPECT_EQ(user->GetXp(), 0);
    EXPECT_EQ(Plays("CollectCoins"), 0) << "the start-up grant is silent";
}

TEST_F(UserManagerTest, StartUpWipeRule) {
    struct Case {
        int storedTutorial; // -1: no key
        bool resetPrefs;
        bool wiped;
    };
    for (Case c : {Case{0, false, false}, Case{1, false, true}, Case{-1, false, true}, Case{0, true, true}}) {
        store->DeleteAll();
        store->SetInt("cash", 42);
        store->SetInt("xp", 7);
        store->SetInt("music", 0);
        store->SetString("painting-L1", "P1");
        if (c.storedTutorial >= 0) store->SetInt("tutorial", c.storedTutorial);
        Relaunch();
        UserManager* user = Launch(c.resetPrefs);
        SCOPED_TRACE(::testing::Message() << "tutorial " << c.storedTutorial << " reset " << c.resetPrefs);
        EXPECT_EQ(user->GetCash(), c.wiped ? 500 : 42);
        EXPECT_EQ(user->GetXp(), c.wiped ? 0 : 7);
        EXPECT_EQ(user->shouldPlayMusic, c.wiped) << "switches are wiped with the rest";
        EXPECT_EQ(store->HasKey("painting-L1"), !c.wiped);
        EXPECT_EQ(user->shouldShowTutorial, c.wiped);
    }
}

TEST_F(UserManagerTest, ProgressSurvivesARelaunchOnceTheTutorialIsDone) {
    UserManager* user = Launch();
    user->AddCash(250, true);
    user->AddXp(12, false);
    user->SetShouldPlaySounds(false);
    user->IncreaseEntrancePrice();
    user->SetRoomCashLeft(2, 3, 40);
    user->SetShouldShowTutorial(false);
    Relaunch();
    user = Launch();
    EXPECT_EQ(user->GetCash(), 750);
    EXPECT_EQ(user->GetXp(), 12);
    EXPECT_FALSE(user->shouldPlaySounds);
    EXPECT_TRUE(user->shouldPlayMusic);
    EXPECT_EQ(user->GetEntrancePrice(), 2);
    EXPECT_EQ(user->GetRoomCashLeft(2, 3), 40);
    EXPECT_FALSE(user->shouldShowTutorial);
}

TEST_F(UserManagerTest, CashChangesClampSaturateAndAnnounce) {
    struct Case {
        int start, add;
        bool playSound, sounds, vibrations;
        int cash;
        const char* sound; // nullptr: nothing plays
        size_t pulses;
    };
    const Case cases[] = {
        {300, -1000, true, true, true, 0, "Buy", 0},
        {300, 0, true, true, true, 300, nullptr, 0},
        {300, 1, true, true, true, 301, "CollectCoins", 1},
        {300, 1, false, true, true, 301, nullptr, 1},
        {300, 5, true, false, true, 305, nullptr, 1},
        {300, 5, true, true, false, 305, "CollectCoins", 0},
        {INT_MAX - 5, 100, true, true, true, INT_MAX, "CollectCoins", 1},
        {INT_MAX, INT_MAX, false, true, true, INT_MAX, nullptr, 1},
    };
    UserManager* user = Launch();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.start << " + " << c.add);
        store->SetInt("cash", c.start);
        user->shouldPlaySounds = c.sounds;
        user->shouldPlayVibrations = c.vibrations;
        engine::Audio::SetBackend(engine::Audio::MakeSilent());
        engine::Haptics::SetBackend(engine::Haptics::MakeRecording());
        world->Frame(0.02f);
        user->AddCash(c.add, c.playSound);
        EXPECT_EQ(user->GetCash(), c.cash);
        EXPECT_EQ(Plays("CollectCoins"), c.sound && std::string(c.sound) == "CollectCoins" ? 1 : 0);
        EXPECT_EQ(Plays("Buy"), c.sound && std::string(c.sound) == "Buy" ? 1 : 0);
        EXPECT_EQ(Pulses(), c.pulses);
    }
}

TEST_F(UserManagerTest, LosingExperienceLowersTheTotalWithoutAPulse) {
    UserManager* user = Launch();
    user->AddXp(10, false);
    engine::Haptics::SetBackend(engine::Haptics::MakeRecording());
    user->AddXp(-25, true);
    EXPECT_EQ(user->GetXp(), -15);
    EXPECT_EQ(Pulses(), 0u);
    EXPECT_EQ(Plays("Buy"), 1);
}

TEST_F(UserManagerTest, PaintingVisitorLimitIsDrawnOnceAndRedrawnOnReset) {
    UserManager* user = Launch();
    int first = user->GetPaintingMaxVisitorsCount("P7", false);
    EXPECT_GE(first, 100);
    EXPECT_LE(first, 499);
    EXPECT_EQ(store->GetInt("max-paintingAttachedTime-P7", -1), first);
    EXPECT_EQ(user->GetPaintingMaxVisitorsCount("P7", false), first);
    int redrawn = user->GetPaintingMaxVisitorsCount("P7", true);
    EXPECT_EQ(store->GetInt("max-paintingAttachedTime-P7", -1), redrawn);
    user->SetPaintingVisitorsCount("P7", 33);
    EXPECT_EQ(store->GetInt("paintingAttachedTime-P7", -1), 33);
}

TEST_F(UserManagerTest, DebtsAndKeys) {
    UserManager* user = Launch();
    user->DecreaseHireCashLeft("hire-cleaner", 5);
    EXPECT_EQ(store->GetInt("hire-cleaner", -1), 0) << "a missing debt counts as -1 and clamps to 0";
    user->SetHireCashLeft("hire-manager", 50);
    user->DecreaseHireCashLeft("hire-manager", 20);
    EXPECT_EQ(user->GetHireCashleft("hire-manager"), 30);
    EXPECT_EQ(user->GetHireCashleft("hire-nobody"), -1);

    user->SetRoomCashLeft(2, 3, 100);
    EXPECT_EQ(store->GetInt("room-2-3", -5), 100);
    EXPECT_EQ(user->GetRoomCashLeft(3, 2), -1) << "the reversed pair is another key";
    user->DecreaseRoomCashLeft(2, 3, 130);
    EXPECT_EQ(user->GetRoomCashLeft(2, 3), 0);

    engine::GameObject* o = world->CreateObject("Location");
    auto* location = o->AddComponent<PaintingLocationController>();
    location->identifier = "L4";
    user->SavePaintingIdentifier("P9", location);
    EXPECT_EQ(store->GetString("painting-L4", ""), "P9");
    EXPECT_EQ(user->GetPaintingIdentifier(location), "P9");
}

// Identifiers are set in the scene and may hold a placeholder's text: a key takes them as they stand.
TEST_F(UserManagerTest, KeysTakeIdentifiersAsTheyStand) {
    struct Case {
        const char* pattern;
        std::string first, second, key;
    } cases[] = {
        {UserManager::PAINTING, "L{1}", "", "painting-L{1}"},
        {UserManager::PAINTING_VISITORS, "{0}{0}", "", "paintingAttachedTime-{0}{0}"},
        {UserManager::ROOM, "{1}", "3", "room-{1}-3"},
        {UserManager::ROOM, "2", "{0}", "room-2-{0}"},
        {UserManager::ROOM, "", "", "room--"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UserManager::Key(c.pattern, c.first, c.second), c.key) << c.pattern << " " << c.first;

    UserManager* user = Launch();
    engine::GameObject* o = world->CreateObject("Location");
    auto* location = o->AddComponent<PaintingLocationController>();
    location->identifier = "hall-{1}";
    user->SavePaintingIdentifier("P1", location);
    EXPECT_EQ(store->GetString("painting-hall-{1}", ""), "P1");
    EXPECT_FALSE(store->HasKey("painting-hall-"));
}

TEST_F(UserManagerTest, LastPlayedTimeRoundTripsAndRejectsOtherForms) {
    UserManager* user = Launch();
    EXPECT_EQ(user->GetLastPlayedTime(), DateTime::MinValue());
    user->SetLastPlayedTime(DateTime::FromParts(2023, 12, 25, 18, 30, 1));
    EXPECT_EQ(store->GetString("lastTimePlayed", ""), "25/12/2023 18:30:01");
    EXPECT_EQ(user->GetLastPlayedTime(), DateTime::FromParts(2023, 12, 25, 18, 30, 1));
    store->SetString("lastTimePlayed", "2023-12-25 18:30:01");
    EXPECT_EQ(user->GetLastPlayedTime(), DateTime::MinValue());
}

TEST_F(UserManagerTest, ResetPrefsEmptiesTheStoreButNotTheRunningCopies) {
    UserManager* user = Launch();
    user->SetShouldPlayMusic(false);
    user->SetShouldShowTutorial(false);
    user->ResetPrefs();
    EXPECT_FALSE(store->HasKey("cash"));
    EXPECT_FALSE(store->HasKey("music"));
    EXPECT_FALSE(user->shouldPlayMusic);
    EXPECT_FALSE(user->shouldShowTutorial);
}

TEST_F(UserManagerTest, SecondInstanceRemovesItsOwnObject) {
    UserManager* first = Launch();
    engine::GameObject* other = world->CreateObject("Other");
    other->AddComponent<UserManager>();
    EXPECT_EQ(UserManager::Instance, first);
    EXPECT_TRUE(other->destroyed());
    world->Frame(0.02f);
    EXPECT_EQ(UserManager::Instance, first);
    world.reset();
    EXPECT_EQ(UserManager::Instance, nullptr);
    world = std::make_unique<engine::World>();
}

} // namespace
