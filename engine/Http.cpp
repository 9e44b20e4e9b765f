/*
 * Runs HTTP GETs without blocking by handing each one to a shared libcurl multi handle. Get checks
 * the address, configures an easy handle and files it in a map with its transfer state; Poll
 * advances them all and passes each finished one to Finish, which fills in the caller's request
 * and frees the curl side. The caller and the transfer share the request, so it outlives both the
 * transfer and the client. Requests are updated without a lock, so Get, Poll and reads of a
 * request belong on one thread.
 */
#include "engine/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>

namespace engine {

namespace {

// A time answer is a few bytes; anything this large is not what we asked for.
constexpr size_t kMaxBody = 16u << 20;

// Reached from both Impl and the static AddressProblem, whichever comes first; call_once keeps the
// global set-up to a single run.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Only a is lowered, so b must already be in lower case.
bool SameName(const std::string& a, const char* b) {
    std::string lower = a;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return lower == b;
}

// The scheme of a well-formed address, in lower case; empty when it is not one.
std::string SchemeOf(const std::string& url) {
    CURLU* u = curl_url();
    std::string s;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        curl_url_get(u, CURLUPART_SCHEME, &scheme, 0);
        s = scheme ? scheme : "";
        // curl_url_get allocates the string it returns, so it is copied into s and then given back
        // to curl.
        curl_free(scheme);
    }
    curl_url_cleanup(u);
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

} // namespace

struct Http::Impl {
    struct Transfer {
        std::shared_ptr<HttpRequest> request;
        std::string url;
        std::string body;
        curl_slist* headers = nullptr;
        char error[CURL_ERROR_SIZE] = {};
    };

    CURLM* multi = nullptr;
    // Held by pointer because curl keeps the addresses of a Transfer's fields while it runs;
    // moving the owning pointer into the map leaves those addresses valid.
    std::map<CURL*, std::unique_ptr<Transfer>> transfers;
    std::string certificateAuthorities;

    Impl() {
        InitCurlOnce();
        multi = curl_multi_init();
    }
    ~Impl() {
        // Requests still running are marked as failed, so that whoever holds one does not wait on
        // Pending forever. The easy handles have to leave the multi handle before it is cleaned
        // up.
        for (auto& [easy, t] : transfers) {
            t->request->status_ = HttpRequest::Status::Failed;
            t->request->error_ = "cancelled: the HTTP client was shut down";
            Release(easy, *t);
        }
        curl_multi_cleanup(multi);
    }

    void Release(CURL* easy, Transfer& t) {
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        // Curl uses the header list without copying it, so the list may go only after the easy
        // handle.
        curl_slist_free_all(t.headers);
    }

    static size_t Collect(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        size_t n = size * count;
        // The limit applies to decoded bytes, since curl decompresses before calling this. A body
        // of exactly 16 MiB still passes; one byte more returns a short count, which curl treats
        // as a write error.
        if (t->body.size() + n > kMaxBody) return 0; // aborts the transfer
        t->body.append(data, n);
        return n;
    }

    void Configure(CURL* easy, Transfer& t, const Headers& headers, double timeoutSeconds) {
        curl_easy_setopt(easy, CURLOPT_URL, t.url.c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // An answer fetched over https may send us on over https only: a redirect to http would hand
        // the rest of the exchange to anyone on the way.
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR,
                         SchemeOf(t.url) == "https" ? "https" : "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!certificateAuthorities.empty())
            curl_easy_setopt(easy, CURLOPT_CAINFO, certificateAuthorities.c_str());
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        // Curl reads a timeout of 0 as no limit at all, so zero and negative values are raised to
        // 1 ms; the default of 15 seconds becomes 15000.
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max(timeoutSeconds, 0.001) * 1000));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::Collect);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.error);
        for (const auto& [name, value] : headers) {
            // Handed to curl rather than sent raw, so that a compressed answer arrives decoded.
            if (SameName(name, "accept-encoding"))
                curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, value.c_str());
            else
                t.headers = curl_slist_append(t.headers, (name + ": " + value).c_str());
        }
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.headers);
    }

    void Finish(CURL* easy, CURLcode result) {
        auto it = transfers.find(easy);
        if (it == transfers.end()) return;
        Transfer& t = *it->second;
        HttpRequest& r = *t.request;
        // The code must be read before Release destroys the easy handle.
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &r.responseCode_);
        r.body_ = std::move(t.body);
        if (result != CURLE_OK) {
            r.status_ = HttpRequest::Status::Failed;
            r.error_ = "GET " + t.url + ": " + (t.error[0] ? t.error : curl_easy_strerror(result));
        } else if (r.responseCode_ >= 400) {
            // Curl reports a 404 as a successful transfer, so error answers are sorted out here by
            // their code. The body moved above stays readable.
            r.status_ = HttpRequest::Status::Failed;
            r.error_ = "GET " + t.url + ": the server answered " + std::to_string(r.responseCode_);
        } else {
            r.status_ = HttpRequest::Status::Done;
        }
        // Release comes before the erase, because the easy handle still points into the Transfer
        // that the erase frees.
        Release(easy, t);
        transfers.erase(it);
    }
};

// The address is checked before any transfer starts, so that a typo fails in the calling frame with a
// message instead of a frame later as a vague network error.
std::string Http::AddressProblem(const std::string& url) {
    InitCurlOnce();
    CURLU* u = curl_url();
    CURLUcode rc = curl_url_set(u, CURLUPART_URL, url.c_str(), 0);
    curl_url_cleanup(u);
    std::string problem;
    if (rc != CURLUE_OK) {
        problem = curl_url_strerror(rc);
    } else if (std::string s = SchemeOf(url); s != "http" && s != "https") {
        // Reached by a scheme that curl can parse but that is not allowed here, such as "file";
        // one that curl does not support has already failed above with curl's own message.
        problem = "only http and https are allowed, not " + s;
    }
    return problem.empty() ? "" : "malformed address '" + url + "': " + problem;
}

Http::Http(std::string certificateAuthorities) : impl_(std::make_unique<Impl>()) {
    impl_->certificateAuthorities = std::move(certificateAuthorities);
}
// Defined here, where Impl is complete, as unique_ptr needs the full type to delete it.
Http::~Http() = default;

std::shared_ptr<HttpRequest> Http::Get(const std::string& url, const Headers& headers,
                                       double timeoutSeconds) {
    auto request = std::make_shared<HttpRequest>();
    std::string problem = AddressProblem(url);
    // A bad address leaves easy null, so the branch below handles both failures; an empty problem
    // means curl itself gave no handle. Either way the caller gets a finished request, never a
    // null pointer.
    CURL* easy = problem.empty() ? curl_easy_init() : nullptr;
    if (!easy) {
        request->status_ = HttpRequest::Status::Failed;
        request->error_ = problem.empty() ? "cannot start a transfer for " + url : problem;
        return request;
    }
    auto transfer = std::make_unique<Impl::Transfer>();
    transfer->request = request;
    transfer->url = url;
    impl_->Configure(easy, *transfer, headers, timeoutSeconds);
    CURLMcode rc = curl_multi_add_handle(impl_->multi, easy);
    if (rc != CURLM_OK) {
        request->status_ = HttpRequest::Status::Failed;
        request->error_ = "GET " + url + ": " + curl_multi_strerror(rc);
        // The handle never joined the multi handle or the map, so it is freed directly instead of
        // through Release.
        curl_easy_cleanup(easy);
        curl_slist_free_all(transfer->headers);
        return request;
    }
    impl_->transfers.emplace(easy, std::move(transfer));
    return request;
}

void Http::Poll() {
    if (impl_->transfers.empty()) return;
    int running = 0;
    curl_multi_perform(impl_->multi, &running);
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(impl_->multi, &left)) {
        // Finish receives copies of the handle and the result, which matters because removing the
        // handle from the multi handle invalidates m.
        if (m->msg == CURLMSG_DONE) impl_->Finish(m->easy_handle, m->data.result);
    }
}

size_t Http::pending() const {
    return impl_->transfers.size();
}

Http& Http::Main() {
    // Built on first use with the system's certificates, and destroyed at program exit, when
    // requests still pending are marked as failed.
    static Http http;
    return http;
}

} // namespace engine
