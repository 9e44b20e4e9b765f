// The whole game, run as the player gets it: the real executable on the real scene, headless at full
// speed, played by the built-in player through its interface. Each test starts processes on a store
// in a temporary folder and reads what they leave: the report and the store itself.
#include "app/StoreProgress.h"
#include "engine/SettingsStore.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <spawn.h>
#include <sqlite3.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Runs the real game in child processes and judges each run by its exit code, its JSON report and
// the SQLite store it leaves. The scene's files are searched first for the component types a
// tutorial needs, and the tests skip themselves if one is missing. One shared run plays the
// tutorial before the first test; tests that need a finished tutorial work on copies of its store,
// so they do not disturb each other. Start launches a process with its output in a log, Wait gives
// its result, and Dump and ReadJson read what it left.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// A run that has not finished the tutorial by then has failed; it normally takes a few minutes of game
// time, a few seconds here.
constexpr const char* kTutorialSeconds = "900";

// --- the scene ------------------------------------------------------------------------------------

// Component types of the placed scene, following the templates it places.
void CollectTypes(const json& node, std::set<std::string>& types, std::set<std::string>& seen);

// Calls CollectTypes on the template's own file, and that may lead to further templates. Each name
// is followed once, which also ends the recursion if templates place each other. A file that is
// missing or cannot be parsed adds nothing.
void CollectTemplate(const std::string& name, std::set<std::string>& types, std::set<std::string>& seen) {
    if (!seen.insert(name).second) return;
    std::ifstream f(std::string(CURATOR_ASSETS_DIR) + "/templates/" + name + ".json");
    if (!f) return;
    // With the last argument false a syntax error gives a discarded value instead of an exception.
    json j = json::parse(f, nullptr, false);
    if (!j.is_discarded()) CollectTypes(j, types, seen);
}

// Walks the tree to any depth. Arrays are taken element by element, and anything that is neither
// array nor object is passed over, so a wrongly shaped node is ignored rather than an error.
void CollectTypes(const json& node, std::set<std::string>& types, std::set<std::string>& seen) {
    if (node.is_array()) {
        for (const auto& n : node)
            CollectTypes(n, types, seen);
        return;
    }
    if (!node.is_object()) return;
    if (node.contains("template") && node["template"].is_string())
        CollectTemplate(node["template"].get<std::string>(), types, seen);
    if (node.contains("components") && node["components"].is_array())
        for (const auto& c : node["components"])
            if (c.contains("type") && c["type"].is_string()) types.insert(c["type"].get<std::string>());
    // Nested objects may be listed under either name, so both are followed.
    for (const char* key : {"objects", "children"})
        if (node.contains(key)) CollectTypes(node[key], types, seen);
}

// The files are read on the first call and the result is kept for the rest of the run. If the
// scene cannot be read the set is empty, every needed type counts as missing, and the tests are
// skipped.
const std::set<std::string>& SceneTypes() {
    static const std::set<std::string> types = [] {
        std::set<std::string> out, seen;
        std::ifstream f(std::string(CURATOR_ASSETS_DIR) + "/scenes/main.json");
        json j = json::parse(f, nullptr, false);
        if (!j.is_discarded()) CollectTypes(j, out, seen);
        return out;
    }();
    return types;
}

// What a tutorial needs from the scene; the missing ones, comma separated, or empty.
std::string MissingForTutorial() {
    static const char* const needed[] = {"GameManager",
                                         "UserManager",
                                         "LevelManager",
                                         "MainUIController",
                                         "ClickManager",
                                         "LoadingUIController",
                                         "TutorialUIController",
                                         "XpRewardUIController",
                                         "MuseumManager",
                                         "VisitorManager",
                                         "WaitingQueueController",
                                         "PaintingLocationController",
                                         "GarbageController",
                                         "PaintingManager",
                                         "PaintingController",
                                         "WorkshopManager",
                                         "WorkshopUIController",
                                         "CleaningUIController",
                                         "VacuumController",
                                         "SanderController",
                                         "SprayController",
                                         "PlayerController",
                                         "CameraController",
                                         "MuseumUIController"};
    std::string missing;
    for (const char* type : needed)
        if (!SceneTypes().count(type)) missing += std::string(missing.empty() ? "" : ", ") + type;
    return missing;
}

// This has to be a macro: GTEST_SKIP returns from the function it stands in, which must be the
// test itself. The loop that runs once makes it a single statement that takes a semicolon.
#define SKIP_WITHOUT_TUTORIAL_SCENE()                                                                        \
    do {                                                                                                     \
        std::string missing = MissingForTutorial();                                                          \
        if (!missing.empty()) GTEST_SKIP() << "the scene has no " << missing << " yet: no tutorial to play"; \
    } while (0)

// --- processes --------------------------------------------------------------------------------------

struct Process {
    // A value of -1 means that no process was started; Wait then returns -1 without waiting.
    pid_t pid = -1;
};

Process Start(const std::vector<std::string>& args, const std::string& log) {
    // The final 0 keeps a value that is already set, so a driver chosen from outside wins. This
    // comes before the spawn because the child gets its environment from environ.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::vector<std::string> all{CURATOR_EXE};
    all.insert(all.end(), args.begin(), args.end());
    // These pointers lead into the strings of the list above, so they are taken only once that
    // list is complete, and it must live until the spawn is done. The null pointer marks the end
    // of the arguments.
    std::vector<char*> argv;
    for (auto& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard output is opened on the log first, and only then is standard error made a copy of
    // it. The other way round, errors would not reach the log.
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    Process p;
    if (posix_spawn(&p.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) p.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return p;
}

// Blocks until the process ends. A normal end gives its exit code, and an end by signal gives 128
// plus the signal's number, as shells do: SIGKILL, number 9, becomes 137.
int Wait(Process p) {
    int status = 0;
    if (p.pid <= 0 || waitpid(p.pid, &status, 0) != p.pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string ReadFile(const std::string& path) {
    std::ifstream f(path);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// A missing file reads as empty text, which is no valid JSON, so a missing report and a broken one
// both come back as null.
json ReadJson(const std::string& path) {
    json j = json::parse(ReadFile(path), nullptr, false);
    return j.is_discarded() ? json() : j;
}

// Every key of a store and its value, "i:" integers and "s:" strings, read without writing.
std::map<std::string, std::string> Dump(const std::string& path) {
    std::map<std::string, std::string> out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        // A running game may hold the store at that moment, so a read waits up to a second for it
        // instead of failing at once.
        sqlite3_busy_timeout(db, 1000);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, kind, int_value, text_value FROM settings", -1, &st,
                               nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW) {
                // SQLite gives a null pointer for a NULL column, which becomes empty text here.
                // The text is copied because its memory is valid only until the next step.
                auto text = [&](int col) {
                    auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
                    return std::string(t ? t : "");
                };
                // Kind 1 marks a string. A stored cash of 500 is written as "i:500", so an integer
                // and a string with the same digits never compare equal.
                out[text(0)] = sqlite3_column_int(st, 1) == 1 ? "s:" + text(3) : "i:" + text(2);
            }
        sqlite3_finalize(st);
    }
    // Closed even if opening failed, since SQLite usually hands out a connection in that case too.
    sqlite3_close(db);
    return out;
}

void SetInts(const std::string& path, const std::map<std::string, int>& values) {
    engine::SettingsStore store;
    ASSERT_TRUE(store.Open(path)) << store.lastError();
    for (const auto& [key, value] : values)
        store.SetInt(key, value);
    // Closed before returning, so the game started next on the same store does not meet a second
    // writer.
    store.Close();
}

// In SQLite's write-ahead mode recent changes can still sit in the -wal file, and a copy of the
// main file alone would lose them. Side files that do not exist are passed over.
void CopyStore(const std::string& from, const std::string& to) {
    for (const char* suffix : {"", "-wal", "-shm"})
        if (fs::exists(from + suffix))
            fs::copy_file(from + suffix, to + suffix, fs::copy_options::overwrite_existing);
}

// A folder of its own per test, removed afterwards.
class TempDir {
public:
    TempDir() {
        // mkdtemp writes the name it chose over the X's, so this must be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/curator-e2e-XXXXXX";
        dir_ = mkdtemp(pattern);
    }
    ~TempDir() {
        // With an error code given, remove_all reports a failure there instead of throwing out of
        // the destructor.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string operator/(const std::string& name) const { return dir_ + "/" + name; }

private:
    std::string dir_;
};

// The first run of the suite: a fresh store played through the whole tutorial, kept for the tests that
// start from a finished tutorial.
class EndToEndTest : public ::testing::Test {
protected:
    // googletest calls this once, before the first test. If the scene cannot carry a tutorial,
    // dir_ stays null, and that is why the tests use the skip macro before they touch the shared
    // store.
    static void SetUpTestSuite() {
        if (!MissingForTutorial().empty()) return;
        dir_ = new TempDir();
        const std::string store = *dir_ / "tutorial.db";
        // The result is only kept here. Each test judges it for itself and can print the log along
        // with its own failure.
        tutorialExit_ =
            Wait(Start({"--headless", "--autoplay", "--seed", "1", "--seconds", kTutorialSeconds,
                        "--stop-when", "tutorial", "--store", store, "--report", *dir_ / "tutorial.json"},
                       *dir_ / "tutorial.log"));
        tutorialReport_ = ReadJson(*dir_ / "tutorial.json");
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    static std::string TutorialStore() { return *dir_ / "tutorial.db"; }
    static std::string TutorialLog() { return ReadFile(*dir_ / "tutorial.log"); }
    static bool TutorialDone() {
        // The exit code is looked at first: after a failed run the report may be null, and value()
        // throws on anything that is not an object.
        return tutorialExit_ == 0 && tutorialReport_.value("tutorialFinished", false);
    }

    static inline TempDir* dir_ = nullptr;
    static inline int tutorialExit_ = -1;
    static inline json tutorialReport_;
    TempDir tmp_;
};

TEST_F(EndToEndTest, FreshStoreIsPlayedThroughTheWholeTutorialByTheBuiltInPlayer) {
    SKIP_WITHOUT_TUTORIAL_SCENE();
    ASSERT_EQ(tutorialExit_, 0) << TutorialLog();
    const json& r = tutorialReport_;
    EXPECT_TRUE(r.value("tutorialFinished", false)) << r.dump(2) << "\n" << TutorialLog();
    // The fallback is the wrong answer on purpose, here and in the checks like it, so that an
    // entry missing from the report fails the test instead of passing it.
    EXPECT_FALSE(r["live"].value("tutorialShown", true));
    EXPECT_FALSE(r["milestones"]["tutorialFinished"].is_null());
    // The loop the tutorial walks through: a painting restored and hung, a cleaning, and the rewards.
    EXPECT_GE(r.value("paintingsHung", 0), 1);
    // The fallbacks 0 and -1 differ, so two missing entries cannot pass for equal numbers.
    EXPECT_EQ(r["live"].value("paintingsOnWalls", 0), r.value("paintingsHung", -1));
    EXPECT_GT(r.value("xp", 0), 0);
    EXPECT_GE(r.value("visitorsSpawned", 0), 1);
    // Not const, because the lookup by brackets inserts a missing key. It would then hold empty
    // text and fail the comparison.
    auto stored = Dump(TutorialStore());
    EXPECT_EQ(stored["tutorial"], "i:0") << "the end of the tutorial is stored at once";
}

TEST_F(EndToEndTest, RestartAfterTheTutorialKeepsEverythingAndShowsNoTutorial) {
    SKIP_WITHOUT_TUTORIAL_SCENE();
    ASSERT_TRUE(TutorialDone()) << TutorialLog();
    const std::string store = tmp_ / "store.db";
    // A copy, since this test changes the store and others start from the same finished tutorial.
    CopyStore(TutorialStore(), store);
    // As the player left it besides: two switches off, and, where the scene has them, the passage to
    // room 2 bought and the first hire made.
    std::map<std::string, int> more{{"music", 0}, {"vibrations", 0}};
    bool room2 = false, hired = false;
    {
        std::set<std::string> ids;
        std::ifstream f(std::string(CURATOR_ASSETS_DIR) + "/templates/player.json");
        json player = json::parse(f, nullptr, false);
        // A std::function, because the lambda has to call itself by name to go down through the
        // children.
        std::function<void(const json&)> walk = [&](const json& n) {
            if (n.is_array())
                for (const auto& c : n)
                    walk(c);
            if (!n.is_object()) return;
            for (const auto& c : n.value("components", json::array())) {
                std::string type = c.value("type", "");
                if (type == "NewRoomSpotController" && c.value("fromRoomId", 0) == 1 &&
                    c.value("toRoomId", 0) == 2)
                    room2 = true;
                // Only the first hire spot found is used, and one with an empty identifier is
                // passed over, as the identifier is the key to be stored. Zero means nothing is
                // left to pay.
                if (type == "HireSpotController" && !hired && !c.value("identifier", "").empty()) {
                    more[c.value("identifier", "")] = 0;
                    hired = true;
                }
            }
            walk(n.value("children", json::array()));
        };
        if (!player.is_discarded()) walk(player);
    }
    if (room2) {
        more["room-1-2"] = 0;
        more["room-2-1"] = 0;
    }
    SetInts(store, more);
    // Taken after the additions, so the comparison covers the switches, the room and the hire as
    // well.
    const auto before = Dump(store);

    // Started without --autoplay: nobody plays, and whatever changes in the store comes from
    // starting and running the game alone.
    ASSERT_EQ(Wait(Start({"--headless", "--seconds", "6", "--store", store, "--report", tmp_ / "r.json"},
                         tmp_ / "log")),
              0)
        << ReadFile(tmp_ / "log");
    const auto after = Dump(store);
    // The loop goes over the old keys only, so the restart may add new ones but may neither drop
    // nor alter an old one, apart from the two exceptions.
    for (const auto& [key, value] : before) {
        // Visitors may look at a painting in those seconds, and the time of play is recorded.
        if (key.starts_with("paintingAttachedTime-") || key == "lastTimePlayed") continue;
        auto it = after.find(key);
        ASSERT_NE(it, after.end()) << key << " was lost";
        EXPECT_EQ(it->second, value) << key;
    }
    json r = ReadJson(tmp_ / "r.json");
    EXPECT_TRUE(r.value("tutorialFinished", false));
    EXPECT_FALSE(r["live"].value("tutorialShown", true)) << "no tutorial after it was finished";
    // The start took the cash from the store, so it must equal what the tutorial run reported at
    // its end.
    EXPECT_EQ(r.value("cash", -1), tutorialReport_.value("cash", -2));
    EXPECT_EQ(r.value("xp", -1), tutorialReport_.value("xp", -2));
    EXPECT_EQ(r["live"].value("paintingsOnWalls", -1), tutorialReport_.value("paintingsHung", -2))
        << "the hung paintings are hung back";
    if (room2) {
        EXPECT_EQ(r["rooms"], json({1, 2}));
        EXPECT_EQ(r["live"]["rooms"], json({1, 2})) << "the bought room opens again";
    }
    if (hired) {
        EXPECT_EQ(r["staff"].size(), 1u);
        EXPECT_FALSE(r["live"]["staff"].empty()) << "the hired staff comes back";
    }
}

// The moments a seeded run can be stopped at, for pictures of them: the run ends on the screen named.
TEST_F(EndToEndTest, ARunStopsAtTheMomentItNamesOnThatMomentsScreen) {
    SKIP_WITHOUT_TUTORIAL_SCENE();
    struct Case {
        const char* when;
        const char* from;
        const char* screen;
    };
    for (Case c : {Case{"workshop", "0", "Workshop"}, Case{"examination", "0", "ExaminationRoom"},
                   Case{"museum", "100", "Museum"}}) {
        SCOPED_TRACE(c.when);
        const std::string report = tmp_ / (std::string(c.when) + ".json");
        ASSERT_EQ(Wait(Start({"--headless", "--autoplay", "--seed", "1", "--seconds", kTutorialSeconds,
                              "--stop-when", c.when, "--stop-from", c.from, "--stop-after", "0", "--store",
                              tmp_ / (std::string(c.when) + ".db"), "--report", report},
                             tmp_ / "log")),
                  0);
        json r = ReadJson(report);
        EXPECT_EQ(r["live"].value("gameState", ""), c.screen);
        EXPECT_GE(r.value("seconds", 0.0), std::stod(c.from));
        EXPECT_LT(r.value("seconds", 1e9), std::stod(kTutorialSeconds))
            << "stopped at the moment, not at the end";
    }
}

TEST_F(EndToEndTest, RestartInTheMiddleOfTheTutorialStartsFromNothing) {
    SKIP_WITHOUT_TUTORIAL_SCENE();
    const std::string store = tmp_ / "store.db";
    // The run stops at its first painting, with the tutorial still going on. The test needs a
    // store that already holds progress to be thrown away.
    ASSERT_EQ(Wait(Start({"--headless", "--autoplay", "--seconds", kTutorialSeconds, "--stop-when",
                          "painting", "--store", store},
                         tmp_ / "first.log")),
              0);
    auto middle = Dump(store);
    // A key that is not there reads as empty text and so counts as unfinished too.
    ASSERT_NE(middle["tutorial"], "i:0") << "the first run should end inside the tutorial";
    int hung = 0;
    for (const auto& [key, value] : middle)
        hung += key.starts_with("painting-");
    ASSERT_GE(hung, 1) << ReadFile(tmp_ / "first.log");

    // Long enough for the loading bar to fill and the game screens to show.
    ASSERT_EQ(Wait(Start({"--headless", "--seconds", "6", "--store", store, "--report", tmp_ / "r.json"},
                         tmp_ / "log")),
              0);
    auto after = Dump(store);
    for (const auto& [key, value] : after)
        EXPECT_FALSE(key.starts_with("painting-")) << key << " survived the restart";
    EXPECT_EQ(after["cash"], "i:500") << "only the starting cash";
    json r = ReadJson(tmp_ / "r.json");
    EXPECT_FALSE(r.value("tutorialFinished", true));
    EXPECT_TRUE(r["live"].value("tutorialShown", false)) << "the tutorial starts again";
    EXPECT_EQ(r.value("xp", -1), 0);
    EXPECT_EQ(r["live"].value("paintingsOnWalls", -1), 0);
}

TEST_F(EndToEndTest, KilledRunLosesNothingWrittenBeforeTheKill) {
    SKIP_WITHOUT_TUTORIAL_SCENE();
    ASSERT_TRUE(TutorialDone()) << TutorialLog();
    const std::string store = tmp_ / "store.db";
    CopyStore(TutorialStore(), store);
    const auto start = Dump(store);
    // The time limit is far beyond what the test needs, so that the run is ended by the kill and
    // not by itself.
    Process game = Start({"--headless", "--autoplay", "--seed", "2", "--seconds", "100000", "--store", store},
                         tmp_ / "log");
    ASSERT_GT(game.pid, 0);
    // Wait until the player has changed the store a few times, then freeze the process, read what is
    // written, and kill it as a crash or a dead battery would.
    std::map<std::string, std::string> frozen;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int changes = 0;
    auto last = start;
    while (std::chrono::steady_clock::now() < deadline && changes < 3) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        auto now = Dump(store);
        // Counts differences between two looks, 20 milliseconds apart. Several writes in between
        // count as one change, so three changes mean at least three writes.
        if (now != last) {
            last = now;
            ++changes;
        }
    }
    // The process must stand still before the store is read, or it could go on writing between
    // that reading and the kill. SIGKILL also ends a stopped process.
    kill(game.pid, SIGSTOP);
    frozen = Dump(store);
    kill(game.pid, SIGKILL);
    // The result 137 proves that the game was still alive when it was killed. Waiting also makes
    // sure that it is gone before the store is opened again.
    EXPECT_EQ(Wait(game), 128 + SIGKILL);
    // Checked only after the kill, because a failed assertion leaves the test at once and would
    // otherwise leave the stopped process behind.
    ASSERT_GE(changes, 3) << "the player hardly changed the store\n" << ReadFile(tmp_ / "log");

    // The relaunch finds exactly what was written, and the store is not damaged.
    engine::SettingsStore reopened;
    // Opened through the game's own store class, since that is what a relaunch does; Dump alone
    // would not show whether the file was set aside.
    ASSERT_TRUE(reopened.Open(store)) << reopened.lastError();
    EXPECT_TRUE(reopened.movedAside().empty()) << "the store was taken for damaged";
    reopened.Close();
    // Every write is its own transaction; the one the process was frozen in the middle of may have
    // reached the log already, and then it counts after the crash. Nothing read before the kill may
    // be missing, and at most that one write may differ.
    const auto after = Dump(store);
    int differing = 0;
    for (const auto& [key, value] : frozen) {
        auto it = after.find(key);
        ASSERT_NE(it, after.end()) << key << " was lost";
        differing += it->second != value;
    }
    // Every frozen key has been found by now, so the difference in size cannot be negative and is
    // the number of new keys. One changed value or one new key gives 1; both together give 2 and
    // fail.
    differing += static_cast<int>(after.size() - frozen.size());
    EXPECT_LE(differing, 1) << "more than the write in flight changed";
    ASSERT_EQ(Wait(Start({"--headless", "--seconds", "1", "--store", store, "--report", tmp_ / "r.json"},
                         tmp_ / "l2")),
              0);
    json r = ReadJson(tmp_ / "r.json");
    // Compared with the reading after the kill and not with the frozen one, as the write in flight
    // may have been the cash.
    EXPECT_EQ("i:" + std::to_string(r.value("cash", -1)), after.at("cash"));
    EXPECT_TRUE(r.value("tutorialFinished", false));
}

// Every value of `key` on a component of `type` in a template, in file order.
std::vector<json> FieldsOf(const std::string& templateName, const std::string& type, const std::string& key) {
    std::vector<json> out;
    std::ifstream f(std::string(CURATOR_ASSETS_DIR) + "/templates/" + templateName + ".json");
    json root = json::parse(f, nullptr, false);
    std::function<void(const json&)> walk = [&](const json& n) {
        if (n.is_array())
            for (const auto& c : n)
                walk(c);
        if (!n.is_object()) return;
        for (const auto& c : n.value("components", json::array()))
            if (c.value("type", "") == type && c.contains(key)) out.push_back(c[key]);
        walk(n.value("children", json::array()));
    };
    if (!root.is_discarded()) walk(root);
    return out;
}

// Level 7 with every room open and every painting that has come to the warehouse on the walls but the
// dearest, which the purse cannot reach: the player saves up for it, as it would for a spot, but with
// a wall free and the chest's price in hand it tries the chest's draw first, as a person would when
// the chest offers itself, and takes the painting it wins through the workshop onto a wall.
TEST_F(EndToEndTest, BuiltInPlayerOpensTheBonusChestWhenItIsOfferedAndHangsWhatItWins) {
    SKIP_WITHOUT_TUTORIAL_SCENE();
    ASSERT_TRUE(TutorialDone()) << TutorialLog();
    constexpr int kLevel = 7, kCash = 900;
    const auto xpByLevel = FieldsOf("managers", "LevelManager", "xpByLevel");
    ASSERT_EQ(xpByLevel.size(), 1u);
    int xp = 0;
    for (int i = 0; i + 1 < kLevel; ++i)
        xp += xpByLevel[0].at(i).get<int>();
    const std::string store = tmp_ / "store.db";
    CopyStore(TutorialStore(), store);
    std::map<std::string, int> ints{{"cash", kCash}, {"xp", xp}};
    const auto from = FieldsOf("player", "NewRoomSpotController", "fromRoomId");
    const auto to = FieldsOf("player", "NewRoomSpotController", "toRoomId");
    ASSERT_EQ(from.size(), to.size());
    for (size_t i = 0; i < from.size(); ++i)
        ints["room-" + from[i].dump() + "-" + to[i].dump()] = 0;
    SetInts(store, ints);

    // The stock in its order, with what it costs and the level it waits for.
    const auto ids = FieldsOf("paintings", "PaintingController", "identifier");
    const auto prices = FieldsOf("paintings", "PaintingController", "price");
    const auto levels = FieldsOf("paintings", "WarehouseStockController", "arrivalLevels");
    ASSERT_EQ(levels.size(), 1u);
    ASSERT_EQ(levels[0].size(), ids.size());
    ASSERT_EQ(prices.size(), ids.size());
    std::vector<std::string> arrived;
    std::string dearest;
    int dearestPrice = 0;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (levels[0][i].get<int>() > kLevel) continue;
        arrived.push_back(ids[i].get<std::string>());
        if (prices[i].get<int>() > dearestPrice)
            dearestPrice = prices[i].get<int>(), dearest = arrived.back();
    }
    ASSERT_GT(dearestPrice, kCash) << "the dearest must be out of reach";
    const auto locations = FieldsOf("museum", "PaintingLocationController", "identifier");
    ASSERT_GT(locations.size(), arrived.size()) << "walls to spare";
    {
        // The tutorial's painting stays where it hangs; the rest go on the next free walls.
        auto stored = Dump(store);
        std::set<std::string> hung;
        for (const auto& [key, value] : stored)
            if (key.starts_with("painting-")) hung.insert(value.substr(2));
        engine::SettingsStore settings;
        ASSERT_TRUE(settings.Open(store)) << settings.lastError();
        size_t next = 0;
        for (const auto& id : arrived) {
            if (id == dearest || hung.count(id)) continue;
            while (next < locations.size() && stored.count("painting-" + locations[next].get<std::string>()))
                ++next;
            ASSERT_LT(next, locations.size());
            settings.SetString("painting-" + locations[next++].get<std::string>(), id);
        }
        settings.Close();
    }

    ASSERT_EQ(Wait(Start({"--headless", "--autoplay", "--seed", "1", "--seconds", "300", "--store", store,
                          "--report", tmp_ / "r.json"},
                         tmp_ / "log")),
              0)
        << ReadFile(tmp_ / "log");
    const json r = ReadJson(tmp_ / "r.json");
    const json& entries = r["autoplay"]["diary"]["entries"];
    auto noted = [&](const std::string& prefix) { // what follows the first entry with this prefix
        for (const auto& entry : entries)
            if (entry.is_array() && entry.size() >= 2 && entry[1].is_string() &&
                entry[1].get<std::string>().starts_with(prefix))
                return entry[1].get<std::string>().substr(prefix.size());
        return std::string();
    };
    const std::string won = noted("chest: ");
    ASSERT_FALSE(won.empty()) << entries.dump(1);
    EXPECT_TRUE(
        std::any_of(entries.begin(), entries.end(),
                    [&](const json& e) { return e.is_array() && e.size() >= 2 && e[1] == "hung " + won; }))
        << "the chest's painting is restored and hung: " << entries.dump(1);
}

TEST_F(EndToEndTest, SeededRunOfTheBuiltInPlayerRepeatsExactly) {
    SKIP_WITHOUT_TUTORIAL_SCENE();
    json reports[2];
    for (int i = 0; i < 2; ++i) {
        const std::string n = std::to_string(i);
        ASSERT_EQ(Wait(Start({"--headless", "--autoplay", "--seed", "3", "--seconds", "150", "--store",
                              tmp_ / ("s" + n + ".db"), "--report", tmp_ / ("r" + n + ".json")},
                             tmp_ / ("l" + n))),
                  0);
        reports[i] = ReadJson(tmp_ / ("r" + n + ".json"));
        for (const char* machine :
             {"frameTimeMs", "gameFrameTimeMs", "gameCpuTimeMs", "playerTimeMs", "residentKb", "heapInUseKb"})
            reports[i].erase(machine); // the machine's, not the game's
    }
    EXPECT_EQ(reports[0].dump(2), reports[1].dump(2));
    EXPECT_GT(reports[0].value("visitorsSpawned", 0), 0) << "the run should have got as far as visitors";
}

} // namespace
