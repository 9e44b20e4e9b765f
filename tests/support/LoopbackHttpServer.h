#pragma once
// A small real HTTP/1.1 server on 127.0.0.1 for tests of network clients. It listens on a free port
// from construction, answers each connection on its own thread with the reply configured for the
// request's path (404 for any other path), records every request, and closes the connection after one
// answer. Stop() (or destruction) closes the port, so a later connection is refused.
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testing_support {

class LoopbackHttpServer {
public:
    struct Request {
        std::string method;
        std::string path; // as sent, with any query
        std::vector<std::pair<std::string, std::string>> headers;
        // The first header of that name, compared without case; empty when absent.
        std::string Header(const std::string& name) const;
    };

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // The answer to a GET of path (matched without the query), sent after delaySeconds.
    void Respond(const std::string& path, int status, const std::string& body, double delaySeconds = 0);
    // A 302 answer to a GET of path that sends the client on to location.
    void Redirect(const std::string& path, const std::string& location);
    uint16_t port() const { return port_; }
    std::string Url(const std::string& path) const;
    std::vector<Request> requests() const;
    void Stop();

private:
    struct Reply {
        int status = 404;
        std::string body = "not found";
        double delaySeconds = 0;
        std::string location; // sent as a Location header when set
    };

    void AcceptLoop();
    void Serve(int fd);
    bool ReadRequest(int fd, Request& out);
    Reply ReplyFor(const std::string& path) const;
    void SleepUnlessStopped(double seconds) const;

    int listenFd_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::map<std::string, Reply> replies_;
    std::vector<Request> requests_;
    std::vector<std::thread> workers_;
    std::thread acceptor_;
};

} // namespace testing_support
