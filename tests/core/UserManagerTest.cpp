/*
 * Checks the player's record: how UserManager reads, clamps and writes progress through the
 * settings store, and what a launch does with the record it finds. The fixture builds the managers
 * in a world over a temporary SQLite store, with recording audio and haptics backends so that
 * sounds and pulses can be counted. A relaunch destroys the world, reopens the store and needs a
 * new Launch call, so only what was stored comes back. The later tests damage the database file
 * itself and read it through a separate SQLite connection, then cover out-of-range numbers and a
 * store that cannot be written.
 */
#include "core/UserManager.h"
#include "core/GameManager.h"
#include "engine/Audio.h"
#include "engine/Haptics.h"
#include "engine/World.h"
#include "engine/widgets/Text.h"
#include "paintings/PaintingLocationController.h"
#include "services/AudioManager.h"
#include "tests/support/TempSettingsStore.h"
#include "ui/GameUIController.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

using namespace curator;

namespace {

class UserManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // New backends for every test, so Plays() and Pulses() start from zero.
        engine::Audio::SetBackend(engine::Audio::MakeSilent());
        engine::Haptics::SetBackend(engine::Haptics::MakeRecording());
        world = std::make_unique<engine::World>();
    }
    void TearDown() override { world.reset(); }

    // The managers object as a scene builds it: fields first, then creation.
    UserManager* Launch(bool resetPrefs = false, int startCash = 500) {
        // The batch holds creation back until EndBatch, so UserManager sees resetPrefs and
        // startCash, and AudioManager its sounds, when they start. Setting them after EndBatch
        // would be too late for the start-up wipe and the cash grant.
        world->BeginBatch();
        engine::GameObject* o = world->CreateObject("Managers");
        auto* audio = o->AddComponent<AudioManager>();
        for (const char* name : {"Background", "CollectCoins", "Buy"}) {
            Sound s;
            // Name and clip are the same text, so Plays() can look for a sound by its name in the
            // recorded clips.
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
        // The old managers must be gone before the store is reopened beneath them. The new world
        // is empty, and pointers from the earlier Launch are no longer valid.
        world.reset();
        store.Reopen();
        world = std::make_unique<engine::World>();
    }
    int Plays(const std::string& clip) const {
        int n = 0;
        // Counts from the last SetBackend call, not from the start of the test; tests replace the
        // backend to forget earlier plays.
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
        int storedTutorial; // -1: no key, -2: the text "1", which is not the integer 1
        bool resetPrefs;
        bool wiped;
    };
    // A launch wipes when asked to by resetPrefs, when the tutorial key is missing, or when it
    // holds the integer 1. Other stored values keep the record: 7 and the text "1" both leave the
    // cash at 42 and count as tutorial done.
    for (Case c : {Case{0, false, false}, Case{1, false, true}, Case{-1, false, true}, Case{0, true, true},
                   Case{7, false, false}, Case{-2, false, false}}) {
        store->DeleteAll();
        store->SetInt("cash", 42);
        store->SetInt("xp", 7);
        store->SetInt("music", 0);
        store->SetString("painting-L1", "P1");
        // For -1 neither line writes, which leaves the key missing.
        if (c.storedTutorial >= 0) store->SetInt("tutorial", c.storedTutorial);
        if (c.storedTutorial == -2) store->SetString("tutorial", "1");
        Relaunch();
        UserManager* user = Launch(c.resetPrefs);
        SCOPED_TRACE(::testing::Message() << "tutorial " << c.storedTutorial << " reset " << c.resetPrefs);
        EXPECT_EQ(user->GetCash(), c.wiped ? 500 : 42);
        EXPECT_EQ(user->GetXp(), c.wiped ? 0 : 7);
        // Music was stored as off, and a wiped store falls back to on, so the switch equals the
        // wiped flag.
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
    // Needed before the relaunch: with the tutorial still pending the launch would wipe everything
    // saved above.
    user->SetShouldShowTutorial(false);
    Relaunch();
    user = Launch();
    // The 500 granted at the first launch plus 250; the second launch must not grant again.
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
    // Cash stays within 0 and INT_MAX: 300 - 1000 gives 0, and INT_MAX - 5 + 100 gives INT_MAX
    // instead of wrapping. A loss plays Buy without a pulse, a gain plays CollectCoins with one,
    // and a change of 0 does neither. Sound and pulse are switched separately, so a muted gain
    // still pulses.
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
        // Written straight to the store; AddCash works from the stored value, so each row has its
        // own start without a new launch.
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
    // Forgets whatever the gain of 10 recorded, so only the loss is counted.
    engine::Haptics::SetBackend(engine::Haptics::MakeRecording());
    user->AddXp(-25, true);
    // Unlike cash, experience is not clamped at 0: 10 - 25 stays -15.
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
    // The new draw may happen to equal the first one, so the test compares it with the stored
    // value and does not demand a difference.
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
    // A debt that exists is simply reduced, 50 - 20 = 30, while a debt never stored reads as -1,
    // which keeps "unknown" apart from "paid off" at 0.
    user->DecreaseHireCashLeft("hire-manager", 20);
    EXPECT_EQ(user->GetHireCashleft("hire-manager"), 30);
    EXPECT_EQ(user->GetHireCashleft("hire-nobody"), -1);

    user->SetRoomCashLeft(2, 3, 100);
    EXPECT_EQ(store->GetInt("room-2-3", -5), 100);
    EXPECT_EQ(user->GetRoomCashLeft(3, 2), -1) << "the reversed pair is another key";
    // Paying 130 on a debt of 100 stops at 0; going below would look like a missing debt.
    user->DecreaseRoomCashLeft(2, 3, 130);
    EXPECT_EQ(user->GetRoomCashLeft(2, 3), 0);

    engine::GameObject* o = world->CreateObject("Location");
    auto* location = o->AddComponent<PaintingLocationController>();
    location->identifier = "L4";
    user->SavePaintingIdentifier("P9", location);
    // The location's identifier goes into the key and the painting's into the value, so each
    // location holds one painting.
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
    // Placeholders are filled from the pattern only, never from text just inserted. Filling {0}
    // and then {1} over the whole result would turn "{1}" and "3" into room-3-3 instead of
    // room-{1}-3.
    for (const Case& c : cases)
        EXPECT_EQ(UserManager::Key(c.pattern, c.first, c.second), c.key) << c.pattern << " " << c.first;

    UserManager* user = Launch();
    engine::GameObject* o = world->CreateObject("Location");
    auto* location = o->AddComponent<PaintingLocationController>();
    location->identifier = "hall-{1}";
    user->SavePaintingIdentifier("P1", location);
    EXPECT_EQ(store->GetString("painting-hall-{1}", ""), "P1");
    // This is the key that a second substitution pass would have written, with {1} replaced by
    // nothing.
    EXPECT_FALSE(store->HasKey("painting-hall-"));
}

TEST_F(UserManagerTest, LastPlayedTimeRoundTripsAndRejectsOtherForms) {
    UserManager* user = Launch();
    EXPECT_EQ(user->GetLastPlayedTime(), DateTime::MinValue());
    user->SetLastPlayedTime(DateTime::FromParts(2023, 12, 25, 18, 30, 1));
    EXPECT_EQ(store->GetString("lastTimePlayed", ""), "25/12/2023 18:30:01");
    EXPECT_EQ(user->GetLastPlayedTime(), DateTime::FromParts(2023, 12, 25, 18, 30, 1));
    // The same moment in another notation is not converted: it reads as MinValue, exactly like a
    // key that was never stored.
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
    // A reload from the empty store would give true here, so false shows that the fields in memory
    // were left alone.
    EXPECT_FALSE(user->shouldPlayMusic);
    EXPECT_FALSE(user->shouldShowTutorial);
}

TEST_F(UserManagerTest, SecondInstanceRemovesItsOwnObject) {
    UserManager* first = Launch();
    engine::GameObject* other = world->CreateObject("Other");
    other->AddComponent<UserManager>();
    EXPECT_EQ(UserManager::Instance, first);
    // The duplicate is marked destroyed as soon as its component is added; the frame below then
    // runs with it marked, and Instance must still be the first.
    EXPECT_TRUE(other->destroyed());
    world->Frame(0.02f);
    EXPECT_EQ(UserManager::Instance, first);
    world.reset();
    // Destroying the owner clears the static pointer, so a later world can register its own
    // instance.
    EXPECT_EQ(UserManager::Instance, nullptr);
    world = std::make_unique<engine::World>();
}

std::string Bytes(const std::string& path) {
    // Binary mode keeps the bytes exact for offsets and comparisons; a file that cannot be opened
    // gives an empty string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Answers one value from the file itself, reading the table without its key index.
std::string RawQuery(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    std::string out = "error";
    // Takes the first column of the first row. A failure leaves "error", on which the std::stoul
    // calls in IndexPage throw, so a bad query cannot pass for a number.
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    // The text belongs to the statement, so it has been copied into out before this call frees it.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

// Where the key index of the settings table lies in the file: its page's first byte and the page size.
std::pair<size_t, size_t> IndexPage(const std::string& path) {
    size_t root = std::stoul(
        RawQuery(path, "SELECT rootpage FROM sqlite_master WHERE type = 'index' AND tbl_name = 'settings'"));
    size_t pageSize = std::stoul(RawQuery(path, "PRAGMA page_size"));
    // SQLite numbers pages from 1: root page 5 with 4096-byte pages starts at byte 16384.
    return {(root - 1) * pageSize, pageSize};
}

// A record as a player who finished the tutorial leaves it: progress in every kind of key.
void PlayAWhile(UserManager* user) {
    // Done first, so that the next launch keeps the record instead of wiping it.
    user->SetShouldShowTutorial(false);
    // On top of the 500 from Launch this makes the 1234 that the damage tests look for.
    user->AddCash(734, false);
    user->AddXp(88, false);
    user->SetShouldPlayMusic(false);
    user->IncreaseEntrancePrice();
    // Rooms 1 to 5 are paid off and room 6 still owes 120, under the key room-6-7.
    for (int room = 1; room <= 6; ++room)
        user->SetRoomCashLeft(room, room + 1, room == 6 ? 120 : 0);
    for (int i = 1; i <= 5; ++i) {
        std::string painting = "P" + std::to_string(i);
        user->SetPaintingVisitorsCount(painting, 10 * i);
        user->GetPaintingMaxVisitorsCount(painting, false);
    }
    user->SetHireCashLeft("hire-cleaner", 0);
    user->SetLastPlayedTime(DateTime::FromParts(2026, 12, 31, 23, 0, 0));
}

// One changed letter of the "tutorial" key inside the key index: the check at open must see it, and
// the player's record must come through whole, the damaged file kept beside it.
TEST_F(UserManagerTest, DamagedKeyIndexLosesNothingAndKeepsTheFile) {
    PlayAWhile(Launch());
    world.reset();
    // Closed so that the file can be read and rewritten as plain bytes with no connection open on
    // it.
    store.store().Close();
    // NOT INDEXED makes SQLite count from the table itself; the number is later compared with the
    // salvaged rows.
    const std::string rows = RawQuery(store.path(), "SELECT count(*) FROM settings NOT INDEXED");
    ASSERT_GE(std::stoi(rows), 20);
    std::string bytes = Bytes(store.path());
    auto [start, size] = IndexPage(store.path());
    // The search starts at the index page, because the same key also stands in the table's own
    // pages. A hit beyond the page, or no hit at all, fails the assertion below.
    size_t at = bytes.find("tutorial", start);
    ASSERT_LT(at, start + size) << "the key is in its index page";
    // Same length, so the page still parses; only the index entry no longer matches its row in the
    // table.
    bytes[at] = 'T';
    // The temporary stream is flushed and closed at the end of this statement, before the store is
    // reopened.
    std::ofstream(store.path(), std::ios::binary | std::ios::trunc) << bytes;

    ::testing::internal::CaptureStderr();
    store.Reopen();
    world = std::make_unique<engine::World>();
    UserManager* user = Launch();
    std::string report = ::testing::internal::GetCapturedStderr();
    ASSERT_NE(store->movedAside(), "") << report;
    EXPECT_EQ(Bytes(store->movedAside()), bytes) << "the damaged file is kept as it was";
    EXPECT_EQ(store->salvagedRows(), std::stoi(rows)) << report;
    EXPECT_FALSE(user->shouldShowTutorial);
    EXPECT_EQ(user->GetCash(), 1234);
    EXPECT_EQ(user->GetXp(), 88);
    EXPECT_FALSE(user->shouldPlayMusic);
    EXPECT_EQ(user->GetEntrancePrice(), 2);
    EXPECT_EQ(user->GetRoomCashLeft(6, 7), 120);
    EXPECT_EQ(user->GetPaintingVisitorsCount("P5"), 50);
    EXPECT_EQ(user->GetLastPlayedTime(), DateTime::FromParts(2026, 12, 31, 23, 0, 0));
    // Asked of the file now at the original path, which must be a sound database again and not the
    // damaged one.
    EXPECT_EQ(RawQuery(store.path(), "PRAGMA integrity_check"), "ok");
}

// Damage that appears while the game runs makes reads fail. A failed read is not a missing key: no
// wipe, no start-up grant, and no write worked out from a default.
TEST_F(UserManagerTest, UnreadableKeysAreNotTakenForMissingOnes) {
    PlayAWhile(Launch());
    world.reset();
    // Opened while the file is still intact, so the check at open passes and the damage is met
    // only by later reads.
    store.Reopen();
    store->Save(); // everything in the main file, where the damage goes
    auto [start, size] = IndexPage(store.path());
    {
        std::fstream f(store.path(), std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(static_cast<std::streamoff>(start));
        f.put('\xff'); // not a page type: the index reads as malformed
    }
    // Another writer's commit makes the open store drop its cached pages and read the damage.
    sqlite3* other = nullptr;
    sqlite3_open(store.path().c_str(), &other);
    ASSERT_EQ(sqlite3_exec(other, "CREATE TABLE touched (x)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    ::testing::internal::CaptureStderr();
    world = std::make_unique<engine::World>();
    UserManager* user = Launch();
    // Each of these calls would change the record if a failed read counted as a missing key: the
    // cash would be worked out from a default, and the room's debt would drop from 120 to 0.
    user->AddCash(100, false);
    user->DecreaseRoomCashLeft(6, 7, 500);
    user->GetPaintingMaxVisitorsCount("P1", false);
    std::string report = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("cannot read"), std::string::npos) << report;
    EXPECT_FALSE(user->shouldShowTutorial) << "an unreadable record is played, not taught again";
    world.reset();
    store.store().Close();
    // Reads past the broken index with NOT INDEXED, after the store is closed, so it shows what is
    // really in the rows.
    auto stored = [&](const char* key) {
        return RawQuery(store.path(),
                        std::string("SELECT int_value FROM settings NOT INDEXED WHERE key = '") + key + "'");
    };
    EXPECT_EQ(stored("cash"), "1234") << "neither wiped, nor granted, nor overwritten";
    EXPECT_EQ(stored("tutorial"), "0");
    EXPECT_EQ(stored("room-6-7"), "120");
    EXPECT_EQ(stored("music"), "0");
}

TEST_F(UserManagerTest, StoredNumbersAreReadIntoTheirRanges) {
    struct Case {
        const char* key;
        int stored;
        int read;     // what the record makes of it
        bool redrawn; // a drawn value in 100..499 instead
    };
    // Cash and visitor counts have a floor of 0, debts a floor of -1, and the entrance price is
    // held in 1 to 5. A visitor limit outside 100 to 499 is not clamped but drawn again, so 7 does
    // not become 100 and 500 does not become 499.
    const Case cases[] = {
        {"cash", -50, 0, false},
        {"cash", INT_MAX, INT_MAX, false},
        {"entrance-price", INT_MAX, 5, false},
        {"entrance-price", 0, 1, false},
        {"entrance-price", INT_MIN, 1, false},
        {"entrance-price", 3, 3, false},
        {"room-2-3", -7, -1, false},
        {"room-2-3", 250, 250, false},
        {"hire-cleaner", INT_MIN, -1, false},
        {"paintingAttachedTime-P1", -4, 0, false},
        {"max-paintingAttachedTime-P1", 250, 250, false},
        {"max-paintingAttachedTime-P1", 7, 0, true},
        {"max-paintingAttachedTime-P1", 500, 0, true},
        {"max-paintingAttachedTime-P1", INT_MIN, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.key << " = " << c.stored);
        world.reset();
        store->DeleteAll();
        // Keeps the launch from wiping the value under test.
        store->SetInt("tutorial", 0);
        store->SetInt("cash", 10);
        // Written after the default cash, so a row about cash replaces the 10.
        store->SetInt(c.key, c.stored);
        world = std::make_unique<engine::World>();
        UserManager* user = Launch();
        const std::string key = c.key;
        // Picks the getter that belongs to the key; what matches none of the tests is the visitor
        // count of P1.
        int read = key == "cash"             ? user->GetCash()
                   : key == "entrance-price" ? user->GetEntrancePrice()
                   : key == "room-2-3"       ? user->GetRoomCashLeft(2, 3)
                   : key == "hire-cleaner"   ? user->GetHireCashleft("hire-cleaner")
                   : key.starts_with("max-") ? user->GetPaintingMaxVisitorsCount("P1", false)
                                             : user->GetPaintingVisitorsCount("P1");
        if (!c.redrawn) {
            EXPECT_EQ(read, c.read);
            continue;
        }
        EXPECT_GE(read, 100);
        EXPECT_LE(read, 499);
        EXPECT_EQ(store->GetInt(c.key, -1), read) << "the new draw is kept";
    }
    // Spending from a negative stored cash starts from 0, not from the negative value.
    store->SetInt("cash", -50);
    UserManager::Instance->AddCash(30, false);
    EXPECT_EQ(store->GetInt("cash", -1), 30);
}

// A store that cannot keep progress says so once on screen, when the game screens are up.
TEST_F(UserManagerTest, UnsavedProgressIsToldOnceOverTheGameScreens) {
    world.reset();
    // A plain file stands where the path needs a folder, so the store cannot create its database
    // there.
    std::filesystem::path blocker = std::filesystem::path(store.path()).parent_path() / "blocker";
    std::ofstream(blocker) << "a file where a folder should be";
    engine::SettingsStore memoryOnly;
    ::testing::internal::CaptureStderr();
    memoryOnly.Open((blocker / "settings.db").string());
    ::testing::internal::GetCapturedStderr();
    // The main store is now a local object, so it must be replaced before this function returns.
    engine::SettingsStore::SetMain(&memoryOnly);
    world = std::make_unique<engine::World>();

    world->BeginBatch();
    auto* game = world->CreateObject("Game")->AddComponent<GameManager>();
    auto* hud = world->CreateObject("HUD")->AddComponent<GameUIController>();
    engine::GameObject* box = world->CreateObject("Toast", &hud->gameObject());
    hud->toastText = world->CreateObject("Text", box)->AddComponent<engine::Text>();
    // Hidden at first, so an active box later means that the notice was shown.
    box->SetActive(false);
    world->EndBatch();
    Launch();
    // The game is still loading, so the notice has to wait through these frames rather than be
    // spent unseen.
    for (int i = 0; i < 10; ++i)
        world->Frame(0.02f);
    EXPECT_FALSE(box->activeSelf()) << "not behind the loading screen";
    game->gameState = GameState::Museum;
    world->Frame(0.02f);
    EXPECT_TRUE(box->activeSelf());
    EXPECT_EQ(hud->toastText->text, UserManager::UNSAVED_NOTICE);
    hud->HideToast();
    // The condition for the notice still holds, so a notice repeated on a later frame would make
    // the box active again.
    for (int i = 0; i < 10; ++i)
        world->Frame(0.02f);
    EXPECT_FALSE(box->activeSelf()) << "told once";
    // The managers go before the store is swapped back, and the fixture's store is main again
    // before memoryOnly is destroyed.
    world.reset();
    engine::SettingsStore::SetMain(&store.store());
}

} // namespace
