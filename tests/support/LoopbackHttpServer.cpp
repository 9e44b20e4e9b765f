/*
 * Runs one thread that accepts connections and one worker thread for each of them. A worker reads
 * the request's head, records it, looks up the reply, waits out its delay and sends it. Replies,
 * recorded requests and the list of workers share one mutex, which is not held during socket
 * reads, writes or delays, so a slow answer does not hold up the others. Stopping works through an
 * atomic flag that the accept, read and delay loops keep checking.
 */
#include "tests/support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <stdexcept>

namespace testing_support {

namespace {

std::string Lower(std::string s) {
    // Taking unsigned char matters, since tolower is undefined for negative char values.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t");
    size_t e = s.find_last_not_of(" \t\r");
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

const char* Reason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 302:
        return "Found";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

// One send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client that has
// hung up into an error return; otherwise SIGPIPE could end the whole test process.
void SendAll(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<size_t>(n);
    }
}

} // namespace

std::string LoopbackHttpServer::Request::Header(const std::string& name) const {
    for (const auto& [n, v] : headers)
        if (Lower(n) == Lower(name)) return v;
    return "";
}

LoopbackHttpServer::LoopbackHttpServer() {
    listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname then writes back into addr.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (listenFd_ < 0 || bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        listen(listenFd_, 16) != 0 || getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        throw std::runtime_error(std::string("loopback server: cannot listen: ") + strerror(errno));
    port_ = ntohs(addr.sin_port);
    // Started last, when the socket is listening and port_ is set; clients can connect as soon as
    // the constructor returns.
    acceptor_ = std::thread([this] { AcceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    Stop();
}

void LoopbackHttpServer::Respond(const std::string& path, int status, const std::string& body,
                                 double delaySeconds) {
    std::lock_guard lock(mutex_);
    // Replaces any earlier reply for the path. Workers take a copy, so a request already being
    // answered keeps the old one.
    replies_[path] = Reply{status, body, delaySeconds, ""};
}

void LoopbackHttpServer::Redirect(const std::string& path, const std::string& location) {
    std::lock_guard lock(mutex_);
    replies_[path] = Reply{302, "moved", 0, location};
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::requests() const {
    std::lock_guard lock(mutex_);
    // Copied under the lock, because workers may append while the caller reads.
    return requests_;
}

void LoopbackHttpServer::Stop() {
    // Only the first call goes on, so the destructor may follow an explicit Stop().
    if (stopping_.exchange(true)) return;
    // The acceptor ends first: after that nobody polls listenFd_ or adds workers.
    if (acceptor_.joinable()) acceptor_.join();
    close(listenFd_);
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(mutex_);
        // Moved out under the lock but joined without it, since a worker needs the mutex to finish
        // and would otherwise deadlock with Stop().
        workers.swap(workers_);
    }
    for (std::thread& w : workers)
        w.join();
}

// Polls with a short timeout so that Stop() is noticed without a wake-up channel.
void LoopbackHttpServer::AcceptLoop() {
    while (!stopping_) {
        pollfd p{listenFd_, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0) continue;
        int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::lock_guard lock(mutex_);
        // The worker now owns fd and closes it in Serve. Its thread object stays in the list until
        // Stop().
        workers_.emplace_back([this, fd] { Serve(fd); });
    }
}

void LoopbackHttpServer::Serve(int fd) {
    Request request;
    if (ReadRequest(fd, request)) {
        {
            // Recorded before the delay, so a test can see a request whose answer is still
            // pending.
            std::lock_guard lock(mutex_);
            requests_.push_back(request);
        }
        // "/a?x=1" is looked up as "/a"; the recorded request keeps the query.
        Reply reply = ReplyFor(request.path.substr(0, request.path.find('?')));
        SleepUnlessStopped(reply.delaySeconds);
        if (!stopping_)
            SendAll(fd, "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) +
                            (reply.location.empty() ? "" : "\r\nLocation: " + reply.location) +
                            "\r\nContent-Type: text/plain\r\nContent-Length: " +
                            std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n" + reply.body);
    }
    close(fd);
}

bool LoopbackHttpServer::ReadRequest(int fd, Request& out) {
    std::string data;
    char buffer[4096];
    while (data.find("\r\n\r\n") == std::string::npos && data.size() < 65536 && !stopping_) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0) continue;
        ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        data.append(buffer, static_cast<size_t>(n));
    }
    size_t end = data.find("\r\n\r\n");
    // Reached without a blank line when the size limit or Stop() ended the loop.
    if (end == std::string::npos) return false;
    size_t lineEnd = data.find("\r\n");
    std::string line = data.substr(0, lineEnd);
    // In "GET /a HTTP/1.1" the spaces are at 3 and 6, so the path is the two characters from 4.
    size_t s1 = line.find(' '), s2 = line.rfind(' ');
    if (s1 == std::string::npos || s2 == s1) return false;
    out.method = line.substr(0, s1);
    out.path = line.substr(s1 + 1, s2 - s1 - 1);
    for (size_t pos = lineEnd + 2; pos < end;) {
        size_t next = data.find("\r\n", pos);
        std::string header = data.substr(pos, next - pos);
        size_t colon = header.find(':');
        if (colon != std::string::npos)
            out.headers.emplace_back(header.substr(0, colon), Trim(header.substr(colon + 1)));
        // After the last header this is end + 2, which ends the loop.
        pos = next + 2;
    }
    return true;
}

LoopbackHttpServer::Reply LoopbackHttpServer::ReplyFor(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = replies_.find(path);
    return it == replies_.end() ? Reply{} : it->second;
}

void LoopbackHttpServer::SleepUnlessStopped(double seconds) const {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // Sleeping in 5 ms slices keeps Stop() from waiting out a long delay.
    while (!stopping_ && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

} // namespace testing_support
