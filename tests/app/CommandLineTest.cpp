// The executable's edges: what the command line accepts, and that every failure to write what was
// asked for (a report, a screenshot, the printed lines) is said on stderr and ends with a failing
// exit status instead of passing for success.
#include "app/Options.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <signal.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What one parse left behind. An empty `exit` means the options were accepted and the program
// would go on; a value is the status it would end with.
struct Parsed {
    std::optional<int> exit;
    std::string error;
    app::Options options;
};

// Takes `args` by value because it puts the program name in front, where argv[0] belongs. The
// insertion comes before the pointers are gathered, since it may move the strings they point into.
Parsed Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "curator");
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    Parsed p;
    // Refusals are printed to stderr, so it is captured around this one call, and the capture ends
    // before the result is returned.
    testing::internal::CaptureStderr();
    p.exit = app::ParseOptions(static_cast<int>(argv.size()), argv.data(), p.options);
    p.error = testing::internal::GetCapturedStderr();
    return p;
}

TEST(CommandLine, OptionsOutsideTheirRangeAreRefusedWithTheReason) {
    struct Case {
        std::vector<std::string> args;
        std::string mention; // empty: accepted
    };
    // Both ends of each range are tried from both sides: 0.0001 and 1 pass while 0 and 1e9 do not,
    // and 160 and 8192 pass while 159 and 8193 do not. A width of 99999999999 is answered as a
    // malformed size, not as one out of range.
    const std::vector<Case> cases = {
        {{"--frame-step", "1e-300"}, "a frame step from 0.0001 to 1 second"},
        {{"--frame-step", "1e9"}, "a frame step from 0.0001 to 1 second"},
        {{"--frame-step", "nan"}, "expected a number of seconds, found nan"},
        {{"--frame-step", "0"}, "a frame step from"},
        {{"--frame-step", "0.0001"}, ""},
        {{"--frame-step", "1"}, ""},
        {{"--seconds", "nan"}, "expected a number of seconds, found nan"},
        {{"--seconds", "inf"}, "expected a number of seconds, found inf"},
        {{"--seconds", "-1"}, "a time from 0"},
        {{"--seconds", "0"}, ""},
        {{"--progress", "inf"}, "expected a number of seconds"},
        {{"--window", "540x960junk"}, "expected WxH, such as 540x960, found 540x960junk"},
        {{"--window", "540 x960"}, "expected WxH"},
        {{"--window", "x960"}, "expected WxH"},
        {{"--window", "159x960"}, "each side must be 160 to 8192 pixels"},
        {{"--window", "540x8193"}, "each side must be 160 to 8192 pixels"},
        {{"--window", "99999999999x2"}, "expected WxH"},
        {{"--window", "160x8192"}, ""},
    };
    for (const Case& c : cases) {
        std::string line;
        for (auto& a : c.args)
            line += a + " ";
        SCOPED_TRACE(line);
        Parsed p = Parse(c.args);
        // An accepted row has no message to look for, so it skips the checks on status and text.
        if (c.mention.empty()) {
            EXPECT_FALSE(p.exit.has_value()) << p.error;
            continue;
        }
        EXPECT_EQ(p.exit, 2);
        EXPECT_NE(p.error.find(c.mention), std::string::npos) << p.error;
    }
    // The table shows only that a size is accepted; this shows that both numbers are stored, width
    // first.
    Parsed window = Parse({"--window", "160x8192"});
    EXPECT_EQ(window.options.width, 160);
    EXPECT_EQ(window.options.height, 8192);
}

TEST(CommandLine, UnseededRunsDrawTheirOwnSeedAndAGivenSeedIsKept) {
    Parsed a = Parse({});
    Parsed b = Parse({});
    EXPECT_FALSE(a.options.seedGiven);
    EXPECT_NE(a.options.seed, b.options.seed) << "two games without --seed play the same";
    Parsed given = Parse({"--seed", "1"});
    EXPECT_TRUE(given.options.seedGiven);
    EXPECT_EQ(given.options.seed, 1u);
}

// --- the executable ---------------------------------------------------------------------------------

struct Finished {
    // Stays -1 when the fork or the wait fails, which matches no status the tests expect.
    int status = -1;
    std::string err;
};

// Runs the game headless for a moment on a store of its own. `fileLimit` caps the size of any file
// it writes, as a nearly full disk does; `outPath` is where its stdout goes.
Finished RunCurator(std::vector<std::string> args, const fs::path& dir, rlim_t fileLimit = RLIM_INFINITY,
                    const std::string& outPath = "/dev/null", const std::string& assets = "") {
    // The child's stderr goes to a file that is read after it has ended, so a long output cannot
    // block it as a full pipe would. Each run truncates the file, so messages from an earlier run
    // do not linger.
    const std::string errPath = (dir / "stderr").string();
    std::vector<std::string> all{CURATOR_EXE, "--headless", "--store", (dir / "store.db").string()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all)
        argv.push_back(a.data());
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        // The last argument decides who wins: 0 keeps a video driver already set in the
        // environment, while 1 forces the dummy audio driver.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!assets.empty()) setenv("CURATOR_ASSETS", assets.c_str(), 1);
        int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(err, 2);
        // Past the limit a write fails with EFBIG instead of killing the process.
        signal(SIGXFSZ, SIG_IGN);
        // Limits and ignored signals outlive execv, so setting them in the child binds the game
        // and leaves the test process alone. The cap also holds for the stderr file: with 300,
        // only the first 300 bytes of messages are kept.
        rlimit limit{fileLimit, fileLimit};
        setrlimit(RLIMIT_FSIZE, &limit);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and buffered output the
        // child inherited from the test process.
        _exit(127);
    }
    Finished r;
    int status = 0;
    // A run ended by a signal gives 128 plus its number, for example 139 for signal 11, so a crash
    // cannot pass for an expected 0, 1 or 2.
    if (pid > 0 && waitpid(pid, &status, 0) == pid)
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::ifstream f(errPath);
    r.err.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return r;
}

// Each test gets a fresh folder, but runs within one test share it, and with it the store.
struct ExecutableTest : ::testing::Test {
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array.
        char pattern[] = "/tmp/curator-cli-XXXXXX";
        dir = mkdtemp(pattern);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(ExecutableTest, FailedWritesAndBadScenesEndWithAReasonAndAFailingStatus) {
    fs::create_directories(dir / "folder");
    // An assets folder whose one scene places a template that places itself.
    fs::create_directories(dir / "assets" / "scenes");
    fs::create_directories(dir / "assets" / "templates");
    // The temporary streams close at the end of their statements, so both files are complete
    // before any run starts.
    std::ofstream(dir / "assets" / "scenes" / "loop.json") << R"({"objects": [{"template": "loop"}]})";
    std::ofstream(dir / "assets" / "templates" / "loop.json")
        << R"({"name": "L", "children": [{"template": "loop"}]})";
    const std::string report = (dir / "report.json").string();
    const std::string shot = (dir / "shot.png").string();
    // The expected status is 1 for output that could not be written and 2 for a scene that could
    // not be loaded. Rows are filled by position, so one that sets `assets` must also spell out
    // `fileLimit` and `out`.
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int status;
        std::string mention;
        rlim_t fileLimit = RLIM_INFINITY;
        std::string out = "/dev/null";
        std::string assets = "";
    };
    // Under the file-size limit the store's own writes fail too; they are reported by the store and
    // beside the point here.
    const std::vector<Case> cases = {
        {"report on a full disk",
         {"--seconds", "0.5", "--report", "/dev/full"},
         1,
         "cannot write the report to /dev/full"},
        {"screenshot on a full disk",
         {"--seconds", "0.5", "--scene", "scenes/render_test.json", "--screenshot", "/dev/full"},
         1,
         "cannot write /dev/full"},
        {"report larger than the space left",
         {"--seconds", "0.5", "--report", report},
         1,
         "cannot write the report to " + report,
         300},
        {"summary lines on a full disk",
         {"--seconds", "0.5", "--progress", "0.25"},
         1,
         "could not be written to standard output",
         RLIM_INFINITY,
         "/dev/full"},
        {"scene that is a folder", {"--seconds", "0.5", "--scene", (dir / "folder").string()}, 2, "a folder"},
        {"scene with no name", {"--seconds", "0.5", "--scene", ""}, 2, "the name is empty"},
        {"scene that does not exist",
         {"--seconds", "0.5", "--scene", (dir / "none.json").string()},
         2,
         "no such file"},
        {"scene placing a template in itself",
         {"--seconds", "0.5", "--scene", "scenes/loop.json"},
         2,
         "loop.json > template 'loop': L: template 'loop' places itself",
         RLIM_INFINITY,
         "/dev/null",
         (dir / "assets").string()},
        {"everything written", {"--seconds", "0.5", "--report", report}, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Finished r = RunCurator(c.args, dir, c.fileLimit, c.out, c.assets);
        EXPECT_EQ(r.status, c.status) << r.err;
        if (!c.mention.empty()) {
            EXPECT_NE(r.err.find(c.mention), std::string::npos) << r.err;
        }
    }
    // Relies on the successful row being last, because the row limited to 300 bytes aims at the
    // same path.
    std::ifstream written(report);
    EXPECT_TRUE(nlohmann::json::accept(written)) << "the last run wrote the whole report";
}

TEST_F(ExecutableTest, TheReportGivesTheSeedTheRunPlayed) {
    const std::string report = (dir / "report.json").string();
    // Plays a short run and reads the seed back from its report. A report without the key yields
    // 0, which would fail both checks below.
    auto seedOf = [&](std::vector<std::string> args) {
        args.insert(args.end(), {"--seconds", "0.1", "--report", report});
        EXPECT_EQ(RunCurator(args, dir).status, 0);
        std::ifstream f(report);
        return nlohmann::json::parse(f).value("seed", uint64_t{0});
    };
    EXPECT_EQ(seedOf({"--seed", "3"}), 3u);
    // Each call reads its report before the other overwrites it, so sharing one path is fine in
    // either order.
    EXPECT_NE(seedOf({}), seedOf({}));
}

} // namespace
