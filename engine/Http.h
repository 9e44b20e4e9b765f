#pragma once
// One HTTP GET with request headers and a text body, on libcurl's multi interface. Requests are
// advanced by Poll(), which the frame loop calls once a frame and which never blocks. Certificate
// checks stay on; only http and https are allowed, and a redirect never leaves https for http.
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// Done means the server answered with a code below 400. Failed covers a transfer that never completed
// (error() says why, responseCode() is 0) and an error answer, whose code and body are kept.
class HttpRequest {
public:
    enum class Status { Pending, Done, Failed };
    Status status() const { return status_; }
    bool IsDone() const { return status_ != Status::Pending; }
    bool succeeded() const { return status_ == Status::Done; }
    long responseCode() const { return responseCode_; }
    const std::string& body() const { return body_; } // the whole body, decoded if it came compressed
    const std::string& error() const { return error_; }

private:
    friend class Http;
    Status status_ = Status::Pending;
    long responseCode_ = 0;
    std::string body_;
    std::string error_;
};

class Http {
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;
    // certificateAuthorities: a PEM file whose certificates are trusted instead of the system's (a
    // server with an authority of its own); empty for the system's.
    explicit Http(std::string certificateAuthorities = {});
    ~Http();
    // Starts a GET; the request completes in a later Poll(). A malformed address fails at once.
    std::shared_ptr<HttpRequest> Get(const std::string& url, const Headers& headers,
                                     double timeoutSeconds = 15);
    void Poll();
    size_t pending() const;
    // Why a request to url could never be sent (not a URL, or a scheme other than http and https);
    // empty when it can.
    static std::string AddressProblem(const std::string& url);

    static Http& Main(); // polled by the executable's frame loop

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
