/*
 * Checks that a settings store keeps integers and strings across reopening, and what it does when
 * the process is killed, the file is damaged or the disk refuses a write. Each test works in its
 * own temporary folder. File contents are checked through separate byte reads and SQLite queries,
 * so the store is not its own witness. Two tests fork: the child uses the store and reports
 * through a pipe, and the parent reads the reports, waits for the child and then opens the same
 * file.
 */
#include "engine/SettingsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <set>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using engine::SettingsStore;
namespace fs = std::filesystem;

namespace {

struct SettingsStoreTest : ::testing::Test {
    // The process id and test name keep running tests apart, and leftovers from an earlier process
    // with the same id are removed. The nested folder is not made here, so that a test can see
    // Open make it.
    void SetUp() override {
        dir = fs::temp_directory_path() / ("curator-store-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        file = (dir / "nested" / "settings.db").string();
    }
    void TearDown() override { fs::remove_all(dir); }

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
        // Read-only mode keeps this connection from creating a missing file or changing the one
        // under test.
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        std::string out;
        // SQLite calls this for each row, and a return other than 0 would stop the query. Columns
        // are joined by a bar and a null prints as NULL, so it differs from empty text: the key
        // named empty gives empty|1|NULL| with nothing after the last bar.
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
        // The block ends this store before the next one opens, so the later reads come from the
        // file and not from memory.
        SettingsStore store;
        ASSERT_TRUE(store.Open(file)) << store.lastError();
        EXPECT_TRUE(fs::exists(file)); // the missing folder was made
        EXPECT_FALSE(store.HasKey("cash"));
        EXPECT_EQ(store.GetInt("cash", 7), 7);
        store.SetInt("cash", 1500);
        store.SetInt("cash", -42); // overwrite
        store.SetInt("big", INT32_MAX);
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
    EXPECT_EQ(store.GetString("empty", "default"), "");
    EXPECT_FALSE(store.HasKey("temp"));
    EXPECT_EQ(Query(file, "SELECT key, kind, int_value, text_value FROM settings ORDER BY key"),
              "big|0|2147483647|NULL\ncash|0|-42|NULL\nempty|1|NULL|\n"
              "name|1|NULL|Gal'lery \"1\"; DROP TABLE settings;--\n");
    EXPECT_EQ(Query(file, "PRAGMA journal_mode"), "wal\n");

    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("cash"));
    store.Close();
    ASSERT_TRUE(store.Open(file));
    EXPECT_FALSE(store.HasKey("name"));
    EXPECT_EQ(Query(file, "SELECT count(*) FROM settings"), "0\n");
}

TEST_F(SettingsStoreTest, KindMismatchReadsTheDefault) {
    SettingsStore store;
    ASSERT_TRUE(store.Open(file));
    // Digits in a string are not converted: the key holds text, so GetInt gives its default, -1,
    // and not 12. HasKey still finds it, since it ignores the kind.
    store.SetString("level", "12");
    store.SetInt("user", 3);
    EXPECT_EQ(store.GetInt("level", -1), -1);
    EXPECT_EQ(store.GetString("user", "none"), "none");
    EXPECT_TRUE(store.HasKey("level"));
    store.SetInt("level", 12); // a key can change kind
    EXPECT_EQ(store.GetInt("level", -1), 12);
    EXPECT_EQ(store.GetString("level", "none"), "none");
}

// Acknowledged writes must survive the writer being killed at any moment. The child reports each write
// after SetString returns; whatever reached the pipe must be in the file.
TEST_F(SettingsStoreTest, AcknowledgedWritesSurviveAKilledProcess) {
    fs::create_directories(fs::path(file).parent_path());
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // Leaving this branch normally would run the rest of the test and TearDown a second time, so
    // the child either loops until killed or ends by _exit.
    if (child == 0) {
        close(fds[0]);
        SettingsStore store;
        if (!store.Open(file)) _exit(2);
        const std::string payload(3000, 'p');
        for (int i = 0;; ++i) {
            store.SetString("key" + std::to_string(i), payload + std::to_string(i));
            store.SetInt("last", i);
            // The number goes out after both calls have returned, so each one the parent reads
            // stands for two finished writes. An int is far below the pipe's atomic size and
            // arrives whole.
            if (write(fds[1], &i, sizeof i) != sizeof i) _exit(3);
        }
    }
    // The parent must drop its copy of the write end, or the reads after the kill would wait for
    // ever instead of meeting the end of the pipe.
    close(fds[1]);
    std::set<int> acknowledged;
    int i = 0;
    while (acknowledged.size() < 150 && read(fds[0], &i, sizeof i) == sizeof i)
        acknowledged.insert(i);
    kill(child, SIGKILL);
    while (read(fds[0], &i, sizeof i) == sizeof i)
        acknowledged.insert(i);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with " << status;
    ASSERT_GE(acknowledged.size(), 150u);

    SettingsStore store;
    ASSERT_TRUE(store.Open(file)) << store.lastError();
    EXPECT_EQ(store.movedAside(), "");
    const std::string payload(3000, 'p');
    for (int k : acknowledged)
        ASSERT_EQ(store.GetString("key" + std::to_string(k)), payload + std::to_string(k))
            << "lost write " << k;
    // The child may have stored a newer last and died before reporting it, so the value can exceed
    // the highest number read, which is the set's final element.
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
        // 400 strings of 200 characters are 80,000 bytes, well over the 32,768 that the size check
        // below asks for, so that the overwritten range lies inside the file.
        for (int i = 0; i < 400; ++i)
            store.SetString("painting" + std::to_string(i), std::string(200, 'a' + i % 26));
        store.Save();
    }
    std::string database = ReadFile(file);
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
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(file, c.bytes);
        SettingsStore store;
        ::testing::internal::CaptureStderr();
        ASSERT_TRUE(store.Open(file)) << store.lastError();
        std::string report = ::testing::internal::GetCapturedStderr();
        std::string aside = file + ".corrupt-" + std::to_string(++n);
        EXPECT_EQ(store.movedAside(), aside);
        EXPECT_NE(report.find(aside), std::string::npos) << report;
        EXPECT_EQ(ReadFile(aside), c.bytes);
        EXPECT_FALSE(store.HasKey("painting1"));
        store.SetInt("cash", 5);
        store.Close();
        ASSERT_TRUE(store.Open(file));
        EXPECT_EQ(store.GetInt("cash"), 5);
        EXPECT_EQ(store.movedAside(), "");
    }
}

// No folder can be made below a plain file, so Open fails. The store must go on working from
// memory, say so on stderr and leave the blocking file alone.
TEST_F(SettingsStoreTest, UnusablePathKeepsValuesInMemory) {
    fs::create_directories(dir);
    WriteFile((dir / "blocker").string(), "a file where a folder should be");
    SettingsStore store;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(store.Open((dir / "blocker" / "settings.db").string()));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("memory"), std::string::npos);
    EXPECT_FALSE(store.lastError().empty());
    EXPECT_EQ(store.movedAside(), "");
    EXPECT_EQ(ReadFile((dir / "blocker").string()), "a file where a folder should be");
    store.SetInt("cash", 9);
    EXPECT_EQ(store.GetInt("cash"), 9);
}

// What a player's machine does to a store it cannot write, reproduced by the kernel itself: the store
// is opened in a child process that runs as an ordinary user (root ignores permission bits, so a root
// test drops to "nobody" first) and, for the full disk, under a file-size limit, which fails a write
// that grows a file the way a full disk does. The child plays a little and reports what it saw.
struct Played {
    bool opened = false, readOnly = false;
    int cashAtOpen = -1, cashAfterPlay = -1;
    int firstUnsavedNote = -1; // the first of the notes whose write did not reach the disk
    bool notesReadBack = false;
    std::string errors;
};

constexpr uid_t kNobody = 65534;
// Forty notes of 300 characters are only about 12 kB of text, but each save appends at least one
// whole page to the journal, so together they pass the 40 KiB limit used below.
constexpr int kNotes = 40;

std::string NoteKey(int i) {
    return "note" + std::to_string(i);
}

// Forks, plays in the child and returns its report, sent as one line of six numbers through the
// pipe, while stderr goes through a file. A limit of 0 means none. The user and the limit change
// in the child alone, so the test process keeps its rights.
Played PlayInAChild(const std::string& file, rlim_t fileSizeLimit) {
    std::string errorsPath = file + ".stderr-" + std::to_string(getpid());
    int fds[2];
    if (pipe(fds) != 0) return {};
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        // Opened before the user changes, since the ordinary user could not create this file in a
        // folder that is read-only to it.
        int err = open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(err, 2);
        // Groups go first, since after the user is dropped the process may no longer change them.
        // Setting the real, effective and saved ids leaves no way back to root.
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setresgid(kNobody, kNobody, kNobody) != 0 ||
                               setresuid(kNobody, kNobody, kNobody) != 0))
            _exit(2);
        if (fileSizeLimit) {
            signal(SIGXFSZ, SIG_IGN); // the write fails with EFBIG instead of killing the process
            rlimit limit{fileSizeLimit, fileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        Played p;
        SettingsStore store;
        p.opened = store.Open(file);
        p.readOnly = store.isReadOnly();
        p.cashAtOpen = store.GetInt("cash", -1);
        const std::string note(300, 'n');
        p.notesReadBack = true;
        for (int i = 0; i < kNotes; ++i) {
            store.SetString(NoteKey(i), note + std::to_string(i));
            if (store.savingFailed() && p.firstUnsavedNote < 0) p.firstUnsavedNote = i;
        }
        // Read in a second pass, after all the notes are written, to show that a failure partway
        // neither lost earlier values nor refused later ones.
        for (int i = 0; i < kNotes; ++i)
            p.notesReadBack = p.notesReadBack && store.GetString(NoteKey(i)) == note + std::to_string(i);
        store.SetInt("cash", 1300);
        p.cashAfterPlay = store.GetInt("cash", -1);
        std::ostringstream out;
        out << p.opened << ' ' << p.readOnly << ' ' << p.cashAtOpen << ' ' << p.cashAfterPlay << ' '
            << p.firstUnsavedNote << ' ' << p.notesReadBack;
        std::string text = out.str();
        _exit(write(fds[1], text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? 0 : 3);
    }
    close(fds[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // If the child died before reporting, the text is empty, every read fails and the defaults
    // stay, so opened is false and the caller's assertion prints the errors.
    Played p;
    std::istringstream in(text);
    in >> p.opened >> p.readOnly >> p.cashAtOpen >> p.cashAfterPlay >> p.firstUnsavedNote >> p.notesReadBack;
    p.errors = SettingsStoreTest::ReadFile(errorsPath);
    fs::remove(errorsPath);
    return p;
}

// Moves on by one character after a match, so overlapping matches count: aa is found twice in aaa.
size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST_F(SettingsStoreTest, AStoreThatCannotBeWrittenIsPlayedFromAndNeverReplaced) {
    struct Case {
        const char* what;
        mode_t folder, file;
        rlim_t fileSizeLimit; // 0: none
    } cases[] = {
        {"read-only file", 0755, 0444, 0},
        {"read-only folder", 0555, 0666, 0},
        {"read-only file in a read-only folder", 0555, 0444, 0},
        // Room for the database, its shared index and a few journal pages, not for forty notes.
        {"nearly full disk", 0755, 0644, 40 * 1024},
    };
    const fs::path folder = fs::path(file).parent_path();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        {
            SettingsStore store;
            ASSERT_TRUE(store.Open(file));
            store.SetInt("cash", 1234);
            store.SetInt("tutorial", 0);
        }
        const std::string before = ReadFile(file);
        bool root = geteuid() == 0;
        // When run as root, the folders and file are handed to the user the child becomes, so the
        // owner bits of the modes set below decide what it may do. Otherwise the test's user
        // already owns them.
        for (const fs::path& p : {dir, folder, fs::path(file)})
            ASSERT_TRUE(!root || chown(p.c_str(), kNobody, kNobody) == 0);
        ASSERT_EQ(chmod(file.c_str(), c.file), 0);
        ASSERT_EQ(chmod(folder.c_str(), c.folder), 0);

        Played p = PlayInAChild(file, c.fileSizeLimit);
        ASSERT_TRUE(p.opened) << p.errors;
        // Without a size limit the permissions make the store read-only from the start; under the
        // limit it opens writable and fails later.
        EXPECT_EQ(p.readOnly, c.fileSizeLimit == 0);
        EXPECT_EQ(p.cashAtOpen, 1234) << "what could be read is played";
        EXPECT_EQ(p.cashAfterPlay, 1300) << "the game's changes hold for the run";
        EXPECT_TRUE(p.notesReadBack);
        EXPECT_EQ(Count(p.errors, "will not be saved"), 1u) << "told once:\n" << p.errors;

        // Write permission comes back so that the store can be reopened normally and the folder
        // removed.
        chmod(folder.c_str(), 0755);
        chmod(file.c_str(), 0644);
        for (const auto& entry : fs::directory_iterator(folder))
            EXPECT_EQ(entry.path().string().find(".corrupt"), std::string::npos) << entry.path();
        SettingsStore reopened;
        ASSERT_TRUE(reopened.Open(file));
        EXPECT_EQ(reopened.movedAside(), "");
        EXPECT_EQ(reopened.GetInt("cash"), 1234) << "the last cash write never reached the disk";
        EXPECT_EQ(reopened.GetInt("tutorial", -1), 0);
        if (c.fileSizeLimit == 0) {
            reopened.Close();
            EXPECT_EQ(ReadFile(file), before) << "a file that cannot be written is not touched";
            continue;
        }
        EXPECT_GT(p.firstUnsavedNote, 0) << "some notes fit before the disk filled";
        // Saved notes must form an unbroken start: if note 5 is the first to fail, 0 to 4 are in
        // the file and 5 to 39 are not.
        for (int i = 0; i < kNotes; ++i)
            EXPECT_EQ(reopened.HasKey(NoteKey(i)), i < p.firstUnsavedNote) << NoteKey(i);
    }
}

} // namespace
