/*
 * Runs HTTP GETs on one libcurl multi handle that the frame loop advances. A request becomes a
 * Transfer keyed by its easy handle, or is refused straight into the ready list. Completed
 * transfers move to that same list, and poll() hands it to the callbacks in request order, so
 * success and failure reach a caller by one route. The blocking wait also only collects, leaving
 * delivery to poll(). No member is guarded by a lock, so calls on a client must come from one
 * thread.
 */
#include "engine/network/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string_view>

#include "engine/scene/Director.h"

namespace nubo {
namespace {

constexpr const char* kAllowedProtocols = "http,https";

// libcurl's global state must exist before the first handle and is never torn down: the shared
// client lives for the whole process.
void ensureCurlInitialised() {
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
}

// The scheme of an absolute URL, lower case, or empty when the text is not one.
std::string schemeOf(const std::string& url) {
    CURLU* handle = curl_url();
    std::string scheme;
    // No flags are passed, so text without a scheme, such as "example.com/a", is an error instead
    // of getting a default scheme, and the result stays empty.
    if (curl_url_set(handle, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* part = nullptr;
        if (curl_url_get(handle, CURLUPART_SCHEME, &part, 0) == CURLUE_OK) {
            scheme = part;
            curl_free(part);
        }
    }
    curl_url_cleanup(handle);
    return scheme;
}

}  // namespace

// Owns one easy handle and the memory libcurl writes to while it runs: the body and the error
// text. It is held by unique_ptr so that its address, which libcurl keeps, stays fixed when the
// pointer moves or the map grows.
struct HttpClient::Transfer {
    CURL* easy = nullptr;
    std::uint64_t serial = 0;
    // Wall time spent in waitForTransfers() while this transfer was in flight.
    double waitedSeconds = 0;
    std::string tag;
    Callback onResponse;
    std::string body;
    bool bodyTooLarge = false;
    long connectTimeoutSeconds = 0;
    long totalTimeoutSeconds = 0;
    char errorText[CURL_ERROR_SIZE] = {};

    // The handle must have left the multi handle before this runs, so collectFinished() and
    // cancelAll() remove it first. It is null when curl_easy_init() failed.
    ~Transfer() {
        if (easy != nullptr) {
            curl_easy_cleanup(easy);
        }
    }

    static size_t write(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        size_t bytes = size * count;
        // Checked before appending, so a body of exactly kMaxBodyBytes passes and one byte more
        // fails, also when the server announced no length. Returning 0 for a chunk makes libcurl
        // end the transfer with CURLE_WRITE_ERROR.
        if (self->body.size() + bytes > kMaxBodyBytes) {
            self->bodyTooLarge = true;
            return 0;
        }
        self->body.append(data, bytes);
        return bytes;
    }
};

HttpClient& HttpClient::getInstance() {
    static HttpClient* instance = [] {
        auto* client = new HttpClient();
        // Finished transfers are delivered at the start of each frame, on the engine's thread.
        Director::getInstance().addFrameHook([client] { client->poll(); });
        return client;
    }();
    return *instance;
}

HttpClient::HttpClient() {
    ensureCurlInitialised();
    multi_ = curl_multi_init();
    // Transfers beyond this wait in the multi handle's queue. It bounds how many sockets one
    // frame's poll may have to read, so a burst of downloads cannot stretch a frame.
    curl_multi_setopt(multi_, CURLMOPT_MAX_TOTAL_CONNECTIONS, kMaxConnections);
}

HttpClient::~HttpClient() {
    cancelAll();
    curl_multi_cleanup(multi_);
}

void HttpClient::setTimeouts(long connectSeconds, long totalSeconds) {
    connectTimeoutSeconds_ = connectSeconds;
    totalTimeoutSeconds_ = totalSeconds;
}

std::size_t HttpClient::pendingCount() const {
    return transfers_.size() + ready_.size();
}

void HttpClient::get(const std::string& url, const std::string& tag, Callback onResponse) {
    // Taken before the scheme check so that a refused request keeps its place in the delivery
    // order.
    const std::uint64_t serial = nextSerial_++;
    std::string scheme = schemeOf(url);
    if (scheme != "http" && scheme != "https") {
        refuse(serial, tag, std::move(onResponse),
               scheme.empty() ? "not an absolute URL: " + url
                              : "scheme \"" + scheme + "\" refused: " + url);
        return;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->serial = serial;
    transfer->tag = tag;
    transfer->onResponse = std::move(onResponse);
    startTransfer(std::move(transfer), url);
}

void HttpClient::refuse(std::uint64_t serial, const std::string& tag, Callback onResponse,
                        std::string reason) {
    HttpResponse response;
    response.tag = tag;
    response.errorBuffer = std::move(reason);
    // Queued like a finished transfer, with status 0 and succeeded false, so that the callback
    // runs in the next poll() and not inside get().
    ready_.push_back({serial, std::move(response), std::move(onResponse)});
}

void HttpClient::startTransfer(std::unique_ptr<Transfer> transfer, const std::string& url) {
    CURL* easy = curl_easy_init();
    if (easy == nullptr) {
        refuse(transfer->serial, transfer->tag, std::move(transfer->onResponse),
               "could not create a transfer");
        return;
    }
    // From here the Transfer destructor frees the handle, also when adding it to the multi handle
    // fails.
    transfer->easy = easy;
    transfer->connectTimeoutSeconds = connectTimeoutSeconds_;
    transfer->totalTimeoutSeconds = totalTimeoutSeconds_;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
    // get() has checked only the first URL, so libcurl must apply the same list to each redirect
    // target.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, connectTimeoutSeconds_);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, totalTimeoutSeconds_);
    // Signals would reach the whole program; timeouts are handled by the multi loop instead.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::write);
    // A body announced as too large fails before any of it is downloaded.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
        refuse(transfer->serial, transfer->tag, std::move(transfer->onResponse),
               "could not start the transfer");
        return;
    }
    transfers_.emplace(easy, std::move(transfer));
}

HttpResponse HttpClient::finish(Transfer& transfer, int curlCode) {
    HttpResponse response;
    response.tag = transfer.tag;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &response.responseCode);
    auto code = static_cast<CURLcode>(curlCode);
    std::string detail = transfer.errorText[0] != '\0' ? transfer.errorText : "";
    switch (code) {
        case CURLE_OK:
            // libcurl reports CURLE_OK for a completed exchange whatever the status, so a 404 gets
            // here and becomes "HTTP 404".
            if (response.responseCode >= 200 && response.responseCode < 300) {
                response.succeeded = true;
            } else {
                response.errorBuffer = "HTTP " + std::to_string(response.responseCode);
            }
            break;
        case CURLE_COULDNT_CONNECT: {
            long osError = 0;
            curl_easy_getinfo(transfer.easy, CURLINFO_OS_ERRNO, &osError);
            response.errorBuffer =
                osError == ECONNREFUSED ? "connection refused" : "could not connect";
            break;
        }
        case CURLE_OPERATION_TIMEDOUT: {
            // A connect time above 0 means a connection was made, so the total limit is named,
            // otherwise the connect limit: with the defaults, "timed out after 30 s" or "connect
            // timed out after 10 s".
            double connectTime = 0;
            curl_easy_getinfo(transfer.easy, CURLINFO_CONNECT_TIME, &connectTime);
            response.errorBuffer =
                connectTime > 0
                    ? "timed out after " + std::to_string(transfer.totalTimeoutSeconds) + " s"
                    : "connect timed out after " + std::to_string(transfer.connectTimeoutSeconds) +
                          " s";
            break;
        }
        case CURLE_PARTIAL_FILE:
            response.errorBuffer = "body truncated: the connection closed before the end";
            break;
        case CURLE_UNSUPPORTED_PROTOCOL:
            response.errorBuffer = "redirect to a scheme other than http or https refused";
            break;
        case CURLE_TOO_MANY_REDIRECTS:
            response.errorBuffer = "more than " + std::to_string(kMaxRedirects) + " redirects";
            break;
        case CURLE_WRITE_ERROR:
        case CURLE_FILESIZE_EXCEEDED:
            // Two ways to pass the size limit: an announced length gives CURLE_FILESIZE_EXCEEDED,
            // a body that grows too large makes write() set bodyTooLarge. Other write errors keep
            // libcurl's text.
            response.errorBuffer =
                transfer.bodyTooLarge || code == CURLE_FILESIZE_EXCEEDED
                    ? "body larger than " + std::to_string(kMaxBodyBytes) + " bytes"
                    : curl_easy_strerror(code);
            break;
        default:
            response.errorBuffer = curl_easy_strerror(code);
            break;
    }
    if (!response.succeeded && !detail.empty() && code != CURLE_OK) {
        response.errorBuffer += " (" + detail + ")";
    }
    // Moved on failure too, so a callback can still read an error page or the part that arrived.
    response.body = std::move(transfer.body);
    return response;
}

void HttpClient::collectFinished() {
    int running = 0;
    curl_multi_perform(multi_, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        auto found = transfers_.find(message->easy_handle);
        if (found == transfers_.end()) {
            continue;
        }
        std::unique_ptr<Transfer> transfer = std::move(found->second);
        transfers_.erase(found);
        curl_multi_remove_handle(multi_, transfer->easy);
        ready_.push_back({transfer->serial, finish(*transfer, message->data.result),
                          std::move(transfer->onResponse)});
    }
}

void HttpClient::poll() {
    collectFinished();
    // Everything that finished is detached first, so that callbacks may start or cancel
    // requests while the list is being delivered.
    std::vector<Finished> finished;
    finished.swap(ready_);
    // Transfers finish in any order. Sorting covers this batch only: if requests 5 and 7 are done
    // and 6 is not, 7 is called back before 6.
    std::sort(finished.begin(), finished.end(),
              [](const Finished& a, const Finished& b) { return a.serial < b.serial; });
    std::uint64_t generation = generation_;
    for (Finished& done : finished) {
        // cancelAll() cannot reach this local list, so a changed generation is how the rest of it
        // gets dropped.
        if (generation != generation_) {
            return;
        }
        if (done.onResponse) {
            done.onResponse(done.response);
        }
    }
}

bool HttpClient::mayWaitLonger(double boundSeconds) const {
    return std::any_of(transfers_.begin(), transfers_.end(), [&](const auto& entry) {
        return entry.second->waitedSeconds < boundSeconds;
    });
}

void HttpClient::waitForTransfers(double boundSeconds) {
    using Clock = std::chrono::steady_clock;
    collectFinished();
    while (mayWaitLonger(boundSeconds)) {
        double shortest = boundSeconds;
        for (const auto& [easy, transfer] : transfers_) {
            shortest = std::min(shortest, boundSeconds - transfer->waitedSeconds);
        }
        const auto begin = Clock::now();
        // With a bound of 2 s and a transfer already waited for 1.5 s this gives 500 ms. The floor
        // of 1 keeps the timeout positive when the rest rounds to 0 or when a transfer past its
        // bound is still in flight beside a newer one.
        const int timeoutMs = std::max(1, static_cast<int>(shortest * 1000.0));
        curl_multi_poll(multi_, nullptr, 0, timeoutMs, nullptr);
        const double waited = std::chrono::duration<double>(Clock::now() - begin).count();
        for (auto& [easy, transfer] : transfers_) {
            transfer->waitedSeconds += waited;
        }
        collectFinished();
    }
}

void HttpClient::cancelAll() {
    // libcurl must let go of each handle before clear() destroys the transfer that owns it.
    for (auto& [easy, transfer] : transfers_) {
        curl_multi_remove_handle(multi_, transfer->easy);
    }
    transfers_.clear();
    ready_.clear();
    ++generation_;
}

}  // namespace nubo
