#pragma once
// A small real HTTPS server on 127.0.0.1 for tests of clients that must keep to https. It makes its
// own certificate for 127.0.0.1 at construction and writes it to certificateFile(), which the client
// is told to trust; each connection gets the reply configured for its path (404 for any other path)
// and is closed after one answer. Connections are served one at a time.
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>

typedef struct ssl_ctx_st SSL_CTX;

namespace testing_support {

class LoopbackTlsServer {
public:
    LoopbackTlsServer();
    ~LoopbackTlsServer();
    LoopbackTlsServer(const LoopbackTlsServer&) = delete;
    LoopbackTlsServer& operator=(const LoopbackTlsServer&) = delete;

    void Respond(const std::string& path, int status, const std::string& body);
    void Redirect(const std::string& path, const std::string& location);
    std::string Url(const std::string& path) const;
    const std::string& certificateFile() const { return certificateFile_; }
    int requests() const { return requests_; }

private:
    struct Reply {
        int status = 404;
        std::string body = "not found";
        std::string location;
    };
    void AcceptLoop();
    void Serve(int fd);

    SSL_CTX* context_ = nullptr;
    std::string certificateFile_;
    int listenFd_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> requests_{0};
    mutable std::mutex mutex_;
    std::map<std::string, Reply> replies_;
    std::thread acceptor_;
};

} // namespace testing_support
