/*
 * Drives the polled HTTP client against loopback servers, so requests cross real sockets without
 * leaving the machine. Most tests register answers by path, start requests with Get, and hand them
 * to PollUntilDone, because a request that was accepted advances only inside Poll. The outcome is
 * then read from the request object, which can outlive the client that made it. Where a server
 * must answer, it is declared before the client and so is destroyed after it.
 */
#include "engine/Http.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/LoopbackTlsServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using engine::Http;
using engine::HttpRequest;
using testing_support::LoopbackHttpServer;

namespace {

// Polls the way the frame loop does, with a short sleep standing in for a frame; bounded so that a
// request that never finishes fails the test instead of hanging it. Returns the number of polls.
int PollUntilDone(Http& http, const HttpRequest& request, int maxPolls = 2000) {
    // With the default bound, the sleeps add up to at least 2000 x 5 ms = 10 s. Running out of
    // polls is not reported here, so callers must check the request's status themselves. A request
    // that is already done returns 0.
    int polls = 0;
    while (!request.IsDone() && polls < maxPolls) {
        http.Poll();
        ++polls;
        // Checked again because the Poll above may have finished the request, and then there is
        // nothing left to sleep for.
        if (!request.IsDone()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return polls;
}

const Http::Headers kTimeHeaders = {
    {"Accept", "*/*"}, {"Accept-Encoding", "gzip, deflate"}, {"User-Agent", "runscope/0.1"}};

TEST(HttpTest, GoodAnswerCarriesTheRequestHeaders) {
    LoopbackHttpServer server;
    server.Respond("/time.php", 200, "23/12/2026 10:00:00");
    Http http;
    auto request = http.Get(server.Url("/time.php"), kTimeHeaders);
    EXPECT_EQ(request->status(), HttpRequest::Status::Pending); // only Poll advances it
    EXPECT_EQ(http.pending(), 1u);
    PollUntilDone(http, *request);
    ASSERT_TRUE(request->succeeded()) << request->error();
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->body(), "23/12/2026 10:00:00");
    // A finished request leaves the pending count even though the test still holds it.
    EXPECT_EQ(http.pending(), 0u);

    auto seen = server.requests();
    // An ASSERT, since indexing seen[0] below needs an entry to exist.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].path, "/time.php");
    for (const auto& [name, value] : kTimeHeaders)
        EXPECT_EQ(seen[0].Header(name), value) << name;
}

TEST(HttpTest, ErrorAnswersKeepTheirCodeAndBody) {
    LoopbackHttpServer server;
    server.Respond("/broken", 500, "database offline");
    Http http;
    // Nothing is registered for this path, so the server's own 404 answer comes back.
    auto missing = http.Get(server.Url("/nothing-here"), {});
    // The answer was registered without a query and is still expected to match with one.
    auto broken = http.Get(server.Url("/broken?x=1"), {});
    PollUntilDone(http, *missing);
    // Both requests share one client and Poll takes no request, so the wait above may already have
    // finished this one.
    PollUntilDone(http, *broken);
    EXPECT_EQ(missing->status(), HttpRequest::Status::Failed);
    EXPECT_EQ(missing->responseCode(), 404);
    EXPECT_EQ(missing->body(), "not found");
    EXPECT_NE(missing->error().find("404"), std::string::npos) << missing->error();
    EXPECT_EQ(broken->responseCode(), 500);
    EXPECT_EQ(broken->body(), "database offline");
}

TEST(HttpTest, ServerDownFails) {
    std::string url;
    {
        LoopbackHttpServer server;
        // The address is taken while the server is alive and kept in a string that outlives it.
        url = server.Url("/time.php");
    } // the port is closed now
    Http http;
    auto request = http.Get(url, kTimeHeaders);
    PollUntilDone(http, *request);
    EXPECT_EQ(request->status(), HttpRequest::Status::Failed);
    // Code 0 means that no HTTP answer arrived, unlike the 404 and 500 failures above.
    EXPECT_EQ(request->responseCode(), 0);
    EXPECT_FALSE(request->error().empty());
}

// A request that takes a while must let many frames pass: Poll never waits for the network.
TEST(HttpTest, SlowAnswerCompletesOverManyPolls) {
    LoopbackHttpServer server;
    server.Respond("/slow", 200, "late but fine", 0.3);
    Http http;
    auto request = http.Get(server.Url("/slow"), {});
    int polls = PollUntilDone(http, *request);
    ASSERT_TRUE(request->succeeded()) << request->error();
    EXPECT_EQ(request->body(), "late but fine");
    // A 0.3 s delay spans roughly 60 sleeps of 5 ms; asking for just over 10 leaves room for
    // sleeps that overrun.
    EXPECT_GT(polls, 10);
}

TEST(HttpTest, TimeoutAndShutdownEndPendingRequests) {
    LoopbackHttpServer server;
    server.Respond("/never", 200, "too late", 30);
    // Declared outside the block so that the request can be inspected after its client is
    // destroyed.
    auto kept = std::shared_ptr<HttpRequest>();
    {
        Http http;
        auto timedOut = http.Get(server.Url("/never"), {}, 0.2);
        PollUntilDone(http, *timedOut);
        EXPECT_EQ(timedOut->status(), HttpRequest::Status::Failed);
        EXPECT_NE(timedOut->error().find("timed out"), std::string::npos) << timedOut->error();
        kept = http.Get(server.Url("/never"), {});
        // One poll lets the request get under way; leaving the block then destroys the client
        // while it is still unfinished.
        http.Poll();
    }
    EXPECT_EQ(kept->status(), HttpRequest::Status::Failed);
    EXPECT_NE(kept->error().find("cancelled"), std::string::npos);
}

// Redirects within http, or from http up to https, are followed; the body is the final answer's.
TEST(HttpTest, FollowsARedirectWithinTheSameScheme) {
    LoopbackHttpServer server;
    server.Redirect("/old", server.Url("/time.php"));
    server.Respond("/time.php", 200, "23/12/2026 10:00:00");
    Http http;
    auto request = http.Get(server.Url("/old"), kTimeHeaders);
    PollUntilDone(http, *request);
    ASSERT_TRUE(request->succeeded()) << request->error();
    EXPECT_EQ(request->body(), "23/12/2026 10:00:00");
    // One request for the old path and one for its target.
    EXPECT_EQ(server.requests().size(), 2u);
}

// An answer fetched over https may send the client on over https only: a step down to http would hand
// the exchange to anyone on the way.
TEST(HttpTest, HttpsRedirectsNeverStepDownToHttp) {
    LoopbackHttpServer plain;
    // The body differs from the TLS server's, so the two answers cannot be confused.
    plain.Respond("/time.php", 200, "01/01/2000 00:00:00");
    testing_support::LoopbackTlsServer tls;
    tls.Respond("/time.php", 200, "23/12/2026 10:00:00");
    struct Case {
        std::string location;
        bool followed;
    } cases[] = {{plain.Url("/time.php"), false}, {tls.Url("/time.php"), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location);
        // The second case registers the same path again and relies on the new location taking
        // effect.
        tls.Redirect("/moved", c.location);
        Http http(tls.certificateFile());
        auto request = http.Get(tls.Url("/moved"), kTimeHeaders);
        PollUntilDone(http, *request);
        EXPECT_EQ(request->succeeded(), c.followed) << request->error();
        if (c.followed) {
            EXPECT_EQ(request->body(), "23/12/2026 10:00:00");
        }
    }
    // Failing is not enough: the refusal has to come before the plain server is contacted.
    EXPECT_TRUE(plain.requests().empty()) << "the http server was never asked";
}

TEST(HttpTest, MalformedAddressesFailAtOnce) {
    Http http;
    for (const char* url : {"", "not a url", "http://", "ftp://127.0.0.1/time.php", "file:///etc/passwd",
                            "127.0.0.1/time.php", "http://exa mple.com/"}) {
        SCOPED_TRACE(url);
        auto request = http.Get(url, kTimeHeaders);
        // There is no Poll before this check: the failure must be set by the time Get returns.
        EXPECT_EQ(request->status(), HttpRequest::Status::Failed);
        EXPECT_NE(request->error().find("malformed address"), std::string::npos) << request->error();
    }
    EXPECT_EQ(http.pending(), 0u);
}

} // namespace
