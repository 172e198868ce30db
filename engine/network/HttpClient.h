#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/network/HttpResponse.h"

using CURLM = void;

namespace nubo {

// GET requests driven from the frame loop. Transfers advance only inside poll(), which never
// waits on a socket, so a slow server can stall no frame and the client needs no thread of ours.
// Only http and https are fetched, also across redirects: the URLs come from a server and must
// never make the client read a local file.
class HttpClient {
public:
    // Transfers that run at once; later ones queue until one finishes.
    static constexpr long kMaxConnections = 8;

    using Callback = std::function<void(const HttpResponse&)>;

    static constexpr long kDefaultConnectTimeoutSeconds = 10;
    static constexpr long kDefaultTotalTimeoutSeconds = 30;
    static constexpr long kMaxRedirects = 3;
    // A server can send anything; a body beyond this size is treated as a failed transfer.
    static constexpr std::size_t kMaxBodyBytes = 16 * 1024 * 1024;

    // The client the game and the frame loop share.
    static HttpClient& getInstance();

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a GET; onResponse is called from a later poll(), never from inside get().
    void get(const std::string& url, const std::string& tag, Callback onResponse);
    // Advances every transfer without blocking and calls back the ones that finished.
    void poll();
    // Drops every request in flight or waiting for delivery; none of them calls back.
    void cancelAll();
    // Applies to requests started afterwards.
    void setTimeouts(long connectSeconds, long totalSeconds);
    // Requests started and not yet called back.
    std::size_t pendingCount() const;

private:
    struct Transfer;

    void startTransfer(std::unique_ptr<Transfer> transfer, const std::string& url);
    void refuse(const std::string& tag, Callback onResponse, std::string reason);
    HttpResponse finish(Transfer& transfer, int curlCode);

    CURLM* multi_ = nullptr;
    std::unordered_map<void*, std::unique_ptr<Transfer>> transfers_;
    // Finished without a transfer (refused URLs); delivered by the next poll().
    std::vector<std::pair<HttpResponse, Callback>> ready_;
    long connectTimeoutSeconds_ = kDefaultConnectTimeoutSeconds;
    long totalTimeoutSeconds_ = kDefaultTotalTimeoutSeconds;
    // Bumped by cancelAll() so that a delivery loop notices a cancel made by a callback.
    std::uint64_t generation_ = 0;
};

}  // namespace nubo
