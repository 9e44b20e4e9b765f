/*
 * These tests check a key and value store kept in an SQLite file: what it returns, what it writes
 * to disk, and what it does when the file is damaged or cannot be opened. Each test works on a
 * path in its own temporary folder. A second, read-only SQLite connection looks at the file
 * without going through the store. One test forks a writer and kills it, to see which writes last.
 */
#include "engine/SettingsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using engine::SettingsStore;
namespace fs = std::filesystem;

namespace {

// The folder name joins the process id and the test name, so tests do not meet each other's files.
// SetUp removes leftovers but creates nothing, so by default Open finds even the parent folder
// missing.
struct SettingsStoreTest : ::testing::Test {
    void SetUp() override {
        dir = fs::temp_directory_path() / ("curator-store-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        file = (dir / "nested" / "settings.db").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    // Binary mode here and in WriteFile keeps the bytes exact, which the comparison of damaged
    // files depends on.
    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    static void WriteFile(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Independent of the store: what the sqlite3 tool would see.
    static std::string Query(const std::string& path, const std::string& sql) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        std::string out;
        // SQLite takes a plain function pointer, so the lambda captures nothing and receives the
        // output string through the void pointer. Returning 0 tells SQLite to go on with the next
        // row.
        auto collect = [](void* o, int n, char** values, char**) {
            auto* s = static_cast<std::string*>(o);
            for (int i = 0; i < n; ++i)
                *s += (i ? "|" : "") + std::string(values[i] ? values[i] : "NULL");
            *s += "\n";
            return 0;
        };
        sqlite3_exec(db, sql.c_str(), collect, &out, nullptr);
        sqlite3_close(db);
        return out;
    }

    fs::path dir;
    std::string file;
};

TEST_F(SettingsStoreTest, RoundTripAndReopen) {
    {
        SettingsStore store;
        ASSERT_TRUE(store.Open(file)) << store.lastError();
        EXPECT_TRUE(fs::exists(file)); // the missing folder was made
        EXPECT_FALSE(store.HasKey("cash"));
        EXPECT_EQ(store.GetInt("cash", 7), 7);
        store.SetInt("cash", 1500);
        store.SetInt("cash", -42); // overwrite
        store.SetInt("big", INT32_MAX);
        // Quotes and a semicolon in the value would break a statement put together by pasting
        // text, so the exact string has to come back.
        store.SetString("name", "Gal'lery \"1\"; DROP TABLE settings;--");
        store.SetString("empty", "");
        store.SetString("temp", "x");
        store.DeleteKey("temp");
        EXPECT_EQ(store.GetInt("cash"), -42);
        EXPECT_TRUE(store.HasKey("empty"));
        EXPECT_FALSE(store.HasKey("temp"));
    }
    SettingsStore store;
    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(store.GetInt("cash"), -42);
    EXPECT_EQ(store.GetInt("big"), INT32_MAX);
    EXPECT_EQ(store.GetString("name"), "Gal'lery \"1\"; DROP TABLE settings;--");
    // A stored empty string is a value of its own and must not give way to the default.
    EXPECT_EQ(store.GetString("empty", "default"), "");
    EXPECT_FALSE(store.HasKey("temp"));
    // Kind 0 marks a number and kind 1 a string, and the column that is not in use holds NULL. The
    // store is still open here, so the rows are visible to another connection without a Close.
    EXPECT_EQ(Query(file, "SELECT key, kind, int_value, text_value FROM settings ORDER BY key"),
              "big|0|2147483647|NULL\ncash|0|-42|NULL\nempty|1|NULL|\n"
              "name|1|NULL|Gal'lery \"1\"; DROP TABLE settings;--\n");
    EXPECT_EQ(Query(file, "PRAGMA journal_mode"), "wal\n");

    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("cash"));
    store.Close();
    // Opening again shows that DeleteAll emptied the file and not just what the store holds in
    // memory.
    ASSERT_TRUE(store.Open(file));
    EXPECT_FALSE(store.HasKey("name"));
    EXPECT_EQ(Query(file, "SELECT count(*) FROM settings"), "0\n");
}

TEST_F(SettingsStoreTest, KindMismatchReadsTheDefault) {
    SettingsStore store;
    ASSERT_TRUE(store.Open(file));
    store.SetString("level", "12");
    store.SetInt("user", 3);
    // The text "12" is not converted to a number: a read of the other kind behaves as if the key
    // were missing, though HasKey still finds it.
    EXPECT_EQ(store.GetInt("level", -1), -1);
    EXPECT_EQ(store.GetString("user", "none"), "none");
    EXPECT_TRUE(store.HasKey("level"));
    store.SetInt("level", 12); // a key can change kind
    EXPECT_EQ(store.GetInt("level", -1), 12);
    // Writing the number replaced the string, so one key does not hold both kinds side by side.
    EXPECT_EQ(store.GetString("level", "none"), "none");
}

// Acknowledged writes must survive the writer being killed at any moment. The child reports each write
// after SetString returns; whatever reached the pipe must be in the file.
TEST_F(SettingsStoreTest, AcknowledgedWritesSurviveAKilledProcess) {
    fs::create_directories(fs::path(file).parent_path());
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // The store is opened in the child, after the fork, because an SQLite connection must not be
    // carried across one.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        SettingsStore store;
        // _exit leaves without running the test framework's cleanup in the child. The codes 2 and
        // 3 tell the parent which step failed.
        if (!store.Open(file)) _exit(2);
        const std::string payload(3000, 'p');
        // The loop has no end of its own: the child runs until it is killed or a write to the pipe
        // fails. The number goes out last, after both values are stored, so a number in the pipe
        // vouches for both.
        for (int i = 0;; ++i) {
            store.SetString("key" + std::to_string(i), payload + std::to_string(i));
            store.SetInt("last", i);
            if (write(fds[1], &i, sizeof i) != sizeof i) _exit(3);
        }
    }
    // The parent must give up its copy of the write end. Otherwise the read loop after the kill
    // would wait for ever, since the pipe would still have a writer.
    close(fds[1]);
    std::set<int> acknowledged;
    int i = 0;
    while (acknowledged.size() < 150 && read(fds[0], &i, sizeof i) == sizeof i)
        acknowledged.insert(i);
    kill(child, SIGKILL);
    // Picks up reports that were already in the pipe when the child died. Those writes were
    // acknowledged too, so they are held to the same promise.
    while (read(fds[0], &i, sizeof i) == sizeof i)
        acknowledged.insert(i);
    close(fds[0]);
    int status = 0;
    // Waits until the child is really gone before its file is opened. The status also tells a kill
    // apart from an exit through one of the error codes.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with " << status;
    ASSERT_GE(acknowledged.size(), 150u);

    SettingsStore store;
    ASSERT_TRUE(store.Open(file)) << store.lastError();
    // What a killed writer leaves behind must not be mistaken for damage, or the store would start
    // afresh and lose the data.
    EXPECT_EQ(store.movedAside(), "");
    const std::string payload(3000, 'p');
    for (int k : acknowledged)
        ASSERT_EQ(store.GetString("key" + std::to_string(k)), payload + std::to_string(k))
            << "lost write " << k;
    // The set is sorted, so its last element is the highest number reported. The stored value may
    // be higher, as the child can have saved once more without getting to report it.
    EXPECT_GE(store.GetInt("last", -1), *acknowledged.rbegin());
    store.Close();
    EXPECT_EQ(Query(file, "PRAGMA quick_check"), "ok\n");
}

// Damage of either kind is moved aside with its bytes intact (never deleted), numbered so that an
// earlier copy is not overwritten, and a fresh, working store takes its place.
TEST_F(SettingsStoreTest, DamagedFilesAreMovedAsideAndAFreshStoreStarts) {
    fs::create_directories(fs::path(file).parent_path());
    {
        SettingsStore store;
        ASSERT_TRUE(store.Open(file));
        // 400 values of 200 bytes are 80,000 bytes, enough to spread the table over many pages of
        // 4096 bytes.
        for (int i = 0; i < 400; ++i)
            store.SetString("painting" + std::to_string(i), std::string(200, 'a' + i % 26));
        // Saving and closing come before the file is read, because in WAL mode recent rows may
        // still sit in a separate file beside the database.
        store.Save();
    }
    std::string database = ReadFile(file);
    // Makes sure that the range overwritten next, bytes 8192 to 24575, lies inside the file.
    ASSERT_GT(database.size(), 8 * 4096u);
    // Clobber the b-tree pages in the middle: the header still says SQLite, the content is wrong.
    for (size_t k = 2 * 4096; k < 6 * 4096; ++k)
        database[k] = static_cast<char>(k * 37);
    const std::string garbage =
        "this is a note the player saved over the settings file\n" + std::string(600, '#');

    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {{"damaged database", database}, {"not a database", garbage}};
    // Counts on across the cases, which share one path: the first copy is still there when the
    // second is moved, so that one must end in 2.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Replaces the healthy file left by the previous round, whose store was closed when its
        // loop body ended.
        WriteFile(file, c.bytes);
        SettingsStore store;
        ::testing::internal::CaptureStderr();
        ASSERT_TRUE(store.Open(file)) << store.lastError();
        std::string report = ::testing::internal::GetCapturedStderr();
        std::string aside = file + ".corrupt-" + std::to_string(++n);
        EXPECT_EQ(store.movedAside(), aside);
        EXPECT_NE(report.find(aside), std::string::npos) << report;
        EXPECT_EQ(ReadFile(aside), c.bytes);
        // The new store starts empty, with no rows carried over from the damaged file.
        EXPECT_FALSE(store.HasKey("painting1"));
        store.SetInt("cash", 5);
        store.Close();
        ASSERT_TRUE(store.Open(file));
        EXPECT_EQ(store.GetInt("cash"), 5);
        // The second Open finds a healthy file, so the path reported by the first one must be
        // cleared.
        EXPECT_EQ(store.movedAside(), "");
    }
}

TEST_F(SettingsStoreTest, UnusablePathKeepsValuesInMemory) {
    fs::create_directories(dir);
    // A plain file stands where the path needs a folder, so neither the folder nor the database
    // can be created.
    WriteFile((dir / "blocker").string(), "a file where a folder should be");
    SettingsStore store;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(store.Open((dir / "blocker" / "settings.db").string()));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("memory"), std::string::npos);
    EXPECT_FALSE(store.lastError().empty());
    // A path that cannot be used is not damage, so nothing is renamed, and the file in the way
    // keeps its content.
    EXPECT_EQ(store.movedAside(), "");
    EXPECT_EQ(ReadFile((dir / "blocker").string()), "a file where a folder should be");
    store.SetInt("cash", 9);
    // Open returned false, yet set and get still work for as long as the store object lives.
    EXPECT_EQ(store.GetInt("cash"), 9);
}

} // namespace
