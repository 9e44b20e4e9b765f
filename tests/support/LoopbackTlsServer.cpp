/*
 * Answers HTTPS requests on the loopback address with prepared replies, using a certificate made
 * on the spot. The constructor creates the key and certificate, writes the certificate to a
 * temporary file, and only then opens the port and starts a thread. That one thread accepts and
 * serves connections in turn, so a second client waits until the first is finished. The mutex
 * guards the replies, which may be changed while the server runs.
 */
#include "tests/support/LoopbackTlsServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace testing_support {

namespace {

// A self-signed certificate for the loopback address, valid for a day: its own authority.
X509* MakeCertificate(EVP_PKEY* key) {
    X509* x = X509_new();
    // The field counts from zero, so 2 means version 3, the one that allows the extensions below.
    X509_set_version(x, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
    // Starts a minute in the past, so that the certificate is already valid at the first
    // handshake.
    X509_gmtime_adj(X509_getm_notBefore(x), -60);
    X509_gmtime_adj(X509_getm_notAfter(x), 24 * 3600);
    X509_set_pubkey(x, key);
    X509_NAME* name = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    // Issuer and subject are the same name, as a self-signed certificate requires.
    X509_set_issuer_name(x, name);
    X509V3_CTX v3;
    X509V3_set_ctx_nodb(&v3);
    X509V3_set_ctx(&v3, x, x, nullptr, nullptr, 0);
    // Clients check an IP address against the alternative name, not just the common name. CA:TRUE
    // lets the certificate serve as its own trust root.
    for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                              std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &v3, nid, value);
        // The certificate stores a copy, so ext still has to be freed here.
        X509_add_ext(x, ext, -1);
        X509_EXTENSION_free(ext);
    }
    // Signing comes last because the signature covers all the fields set above.
    X509_sign(x, key, EVP_sha256());
    return x;
}

} // namespace

LoopbackTlsServer::LoopbackTlsServer() {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* certificate = key ? MakeCertificate(key) : nullptr;
    context_ = SSL_CTX_new(TLS_server_method());
    if (!certificate || !context_ || SSL_CTX_use_certificate(context_, certificate) != 1 ||
        SSL_CTX_use_PrivateKey(context_, key) != 1)
        throw std::runtime_error("loopback TLS server: cannot make a certificate");
    char pattern[] = "/tmp/curator-tls-XXXXXX";
    // mkstemp writes the real name over the X characters, so the pattern is a writable array and
    // is copied only afterwards.
    int fd = mkstemp(pattern);
    certificateFile_ = pattern;
    FILE* out = fd >= 0 ? fdopen(fd, "w") : nullptr;
    if (!out || PEM_write_X509(out, certificate) != 1)
        throw std::runtime_error("loopback TLS server: cannot write the certificate");
    // Flushes the file and closes fd with it, so the certificate is complete on disk before the
    // port opens.
    fclose(out);
    // The context holds its own references to the certificate and key, so these can be released.
    X509_free(certificate);
    EVP_PKEY_free(key);

    listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (listenFd_ < 0 || bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        listen(listenFd_, 16) != 0 || getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        throw std::runtime_error("loopback TLS server: cannot listen");
    port_ = ntohs(addr.sin_port);
    acceptor_ = std::thread([this] { AcceptLoop(); });
}

LoopbackTlsServer::~LoopbackTlsServer() {
    stopping_ = true;
    // The thread uses listenFd_ and context_, so it must end before either is released.
    if (acceptor_.joinable()) acceptor_.join();
    close(listenFd_);
    SSL_CTX_free(context_);
    std::remove(certificateFile_.c_str());
}

void LoopbackTlsServer::Respond(const std::string& path, int status, const std::string& body) {
    std::lock_guard lock(mutex_);
    replies_[path] = Reply{status, body, ""};
}

void LoopbackTlsServer::Redirect(const std::string& path, const std::string& location) {
    std::lock_guard lock(mutex_);
    replies_[path] = Reply{302, "moved", location};
}

std::string LoopbackTlsServer::Url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(port_) + path;
}

void LoopbackTlsServer::AcceptLoop() {
    while (!stopping_) {
        pollfd p{listenFd_, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0) continue;
        int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) Serve(fd);
    }
}

// A client that stalls is cut off after a few seconds, so that one connection cannot hold the loop.
void LoopbackTlsServer::Serve(int fd) {
    // Set before the handshake, so it covers that too. The three seconds apply to each read, not
    // to the whole connection.
    timeval limit{3, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    SSL* ssl = SSL_new(context_);
    SSL_set_fd(ssl, fd);
    // When the handshake fails, for instance because the client rejects the certificate, nothing
    // is counted in requests_.
    if (SSL_accept(ssl) == 1) {
        std::string head;
        char buffer[1024];
        int n = 0;
        while (head.find("\r\n\r\n") == std::string::npos && head.size() < 16384 &&
               (n = SSL_read(ssl, buffer, sizeof buffer)) > 0)
            head.append(buffer, static_cast<size_t>(n));
        ++requests_;
        // For "GET /a?x=1 HTTP/1.1" start is 4 and end is 10, giving "/a?x=1"; the lookup then
        // drops the query and uses "/a".
        size_t start = head.find(' ') + 1, end = head.find(' ', start);
        std::string path = head.substr(start, end - start);
        Reply reply;
        {
            // The reply is copied under the lock, so the write to the client happens without it.
            std::lock_guard lock(mutex_);
            if (auto it = replies_.find(path.substr(0, path.find('?'))); it != replies_.end())
                reply = it->second;
        }
        std::string answer =
            "HTTP/1.1 " + std::to_string(reply.status) + " Answer\r\n" +
            (reply.location.empty() ? "" : "Location: " + reply.location + "\r\n") +
            "Content-Type: text/plain\r\nContent-Length: " + std::to_string(reply.body.size()) +
            "\r\nConnection: close\r\n\r\n" + reply.body;
        SSL_write(ssl, answer.data(), static_cast<int>(answer.size()));
        // Sends the TLS closing notice, by which a client can tell a finished answer from a cut
        // connection.
        SSL_shutdown(ssl);
    }
    SSL_free(ssl);
    // SSL_set_fd leaves the descriptor with the caller, so SSL_free does not close it.
    close(fd);
}

} // namespace testing_support
