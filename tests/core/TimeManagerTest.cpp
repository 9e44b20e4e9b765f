/*
 * Runs TimeManager, GameManager and UserManager together in a small world, against a loopback HTTP
 * server, a temporary store and a fixed device clock. A launch sets the server address, then
 * builds the managers; the tests drive the frames by hand, with zero-length frames to let the
 * request finish and one-second frames to tick the clock. Results are read from the running date,
 * the game state and the lastTimePlayed text in the store. Address and clock source are
 * process-wide, so the fixture clears both after each test.
 */
#include "core/TimeManager.h"
#include "core/GameManager.h"
#include "core/UserManager.h"
#include "engine/Http.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TempSettingsStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace curator;

namespace {

class TimeManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The device's clock reads 01/06/2024 10:00:00.
        engine::WallClock::SetSource([] {
            std::tm tm{};
            // tm counts years from 1900 and months from 0, so 124 and 5 mean June 2024; -1 leaves
            // daylight saving to mktime, which reads the fields as local time.
            tm.tm_year = 124, tm.tm_mon = 5, tm.tm_mday = 1, tm.tm_hour = 10, tm.tm_isdst = -1;
            return std::chrono::system_clock::from_time_t(std::mktime(&tm));
        });
        // Marks the tutorial as done; without this key UserManager would wipe the store at launch.
        store->SetInt("tutorial", 0);
    }
    void TearDown() override {
        // The world goes first, so the managers are destroyed while the fixed clock and the
        // address still stand.
        world.reset();
        engine::WallClock::SetSource(nullptr);
        TimeManager::SetServerAddress("");
    }
    void Launch(const std::string& address) {
        TimeManager::SetServerAddress(address);
        world = std::make_unique<engine::World>();
        world->BeginBatch();
        engine::GameObject* o = world->CreateObject("Managers");
        user = o->AddComponent<UserManager>();
        game = o->AddComponent<GameManager>();
        time = o->AddComponent<TimeManager>();
        world->EndBatch();
    }
    // Frames of no game time until the request has finished, so the clock does not tick meanwhile;
    // returns how many frames ran while the answer was still out.
    int FramesUntilAnswered() {
        // The first frame runs before pending() is looked at, so a request sent at start-up is
        // counted. The loop gives up after 2500 sleeps of 2 ms, roughly 5 seconds, so a lost
        // answer fails the test instead of hanging it. The last frame lets the managers run once
        // more after the answer.
        int framesWhilePending = 0;
        world->Frame(0);
        for (int i = 0; i < 2500 && engine::Http::Main().pending() > 0; ++i) {
            ++framesWhilePending;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            engine::Http::Main().Poll();
            world->Frame(0);
        }
        world->Frame(0);
        return framesWhilePending;
    }
    std::string StoredTime() { return store->GetString("lastTimePlayed", ""); }

    testing_support::TempSettingsStore store;
    testing_support::LoopbackHttpServer server;
    std::unique_ptr<engine::World> world;
    // These three point into the world: they dangle after world.reset() until the next Launch sets
    // them again.
    UserManager* user = nullptr;
    GameManager* game = nullptr;
    TimeManager* time = nullptr;
};

TEST_F(TimeManagerTest, GoodAnswerSetsTheClockAndStartsTheGame) {
    server.Respond("/time.php", 200, "25/12/2023 18:30:00");
    Launch(server.Url(""));
    FramesUntilAnswered();
    EXPECT_EQ(DateTime::Format(time->dateTime), "25/12/2023 18:30:00");
    EXPECT_EQ(game->gameState, GameState::Museum);
    world->Frame(1);
    EXPECT_EQ(StoredTime(), "25/12/2023 18:30:01");

    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].path, "/time.php");
    EXPECT_EQ(requests[0].Header("Accept"), "*/*");
    EXPECT_EQ(requests[0].Header("Accept-Encoding"), "gzip, deflate");
    EXPECT_EQ(requests[0].Header("User-Agent"), "runscope/0.1");
}

TEST_F(TimeManagerTest, AnswersNotInTheExactFormAreIgnored) {
    // The store still holds 10:00:02 from the previous body, yet the next launch gives 10:00:01
    // again: the clock starts from the device, not from the stored time.
    for (const char* body :
         {"25/12/2023 18:30:00\n", "", "hello", "32/12/2023 18:30:00", "25/12/2023 18:30"}) {
        SCOPED_TRACE(::testing::Message() << '"' << body << '"');
        server.Respond("/time.php", 200, body);
        Launch(server.Url(""));
        FramesUntilAnswered();
        EXPECT_EQ(game->gameState, GameState::Loading) << "only the loading screen starts the game now";
        EXPECT_EQ(StoredTime(), "01/06/2024 10:00:01") << "the first tick, from the device's clock";
        world->Frame(1);
        EXPECT_EQ(StoredTime(), "01/06/2024 10:00:02") << "and the clock keeps ticking";
        world.reset();
    }
}

TEST_F(TimeManagerTest, ServerDownKeepsTheLocalClockGoing) {
    // Taken before Stop(), so the address is well formed and only the server is gone.
    std::string address = server.Url("");
    server.Stop();
    Launch(address);
    FramesUntilAnswered();
    EXPECT_EQ(game->gameState, GameState::Loading);
    for (int i = 0; i < 3; ++i)
        world->Frame(1);
    // The wait already contains the first tick, 10:00:01; three one-second frames bring it to
    // 10:00:04.
    EXPECT_EQ(StoredTime(), "01/06/2024 10:00:04");
}

TEST_F(TimeManagerTest, SlowAnswerAfterTheGameStartedChangesOnlyTheClock) {
    server.Respond("/time.php", 200, "25/12/2023 18:30:00", 0.3);
    Launch(server.Url(""));
    // Touches are enabled by hand after a start with the tutorial pending, so a second start
    // caused by the late answer would show as touches switched off.
    user->shouldShowTutorial = true;
    world->Frame(0);
    game->StartGame(true); // the loading screen finished first
    game->EnableTouches(true);
    EXPECT_GT(FramesUntilAnswered(), 0) << "frames kept running while the answer was out";
    EXPECT_EQ(DateTime::Format(time->dateTime), "25/12/2023 18:30:00");
    EXPECT_EQ(game->gameState, GameState::Museum);
    EXPECT_TRUE(game->handleTouches) << "a late start must not switch touches off again";
}

TEST_F(TimeManagerTest, NoAddressNoRequestAndNoClock) {
    server.Respond("/time.php", 200, "25/12/2023 18:30:00");
    Launch("");
    for (int i = 0; i < 3; ++i)
        world->Frame(1);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_FALSE(store->HasKey("lastTimePlayed"));
}

// The last second the stored form can hold: the clock stops there instead of writing year 10000,
// which no read accepts.
TEST_F(TimeManagerTest, ClockStopsAtTheLastStorableSecond) {
    server.Respond("/time.php", 200, "31/12/9999 23:59:58");
    Launch(server.Url(""));
    FramesUntilAnswered();
    // The first frame reaches 23:59:59 and the other two must leave it there.
    for (int i = 0; i < 3; ++i)
        world->Frame(1);
    EXPECT_EQ(StoredTime(), "31/12/9999 23:59:59");
    EXPECT_EQ(user->GetLastPlayedTime(), DateTime::MaxValue());
}

// An address that can never work is said once on standard error; the game runs on the device's clock.
TEST_F(TimeManagerTest, UnusableAddressIsSaidOnce) {
    for (const char* address : {"not a url", "ftp://127.0.0.1", "http://exa mple.com"}) {
        SCOPED_TRACE(address);
        ::testing::internal::CaptureStderr();
        Launch(address);
        for (int i = 0; i < 3; ++i)
            world->Frame(1);
        time->StartGettingTime();
        std::string said = ::testing::internal::GetCapturedStderr();
        // find and rfind also agree when the text is absent; the next check rules out that silent
        // case.
        EXPECT_EQ(said.find("Time server"), said.rfind("Time server")) << said;
        EXPECT_NE(said.find("malformed address"), std::string::npos) << said;
        EXPECT_EQ(engine::Http::Main().pending(), 0u);
        EXPECT_EQ(StoredTime(), "01/06/2024 10:00:03") << "the clock runs from the device";
        world.reset();
    }
    EXPECT_TRUE(server.requests().empty());
}

// The path is added without doubling a slash or a path already present, and an empty address stays
// empty, which means no request.
TEST(TimeManagerAddress, EndpointKeepsOnePath) {
    EXPECT_EQ(TimeManager::EndpointFor("https://time.example"), "https://time.example/time.php");
    EXPECT_EQ(TimeManager::EndpointFor("https://time.example/"), "https://time.example/time.php");
    EXPECT_EQ(TimeManager::EndpointFor("https://time.example/time.php"), "https://time.example/time.php");
    EXPECT_EQ(TimeManager::EndpointFor(""), "");
}

} // namespace
