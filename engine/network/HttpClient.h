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
// The answers one poll() delivers are called back in the order the requests were made.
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
    // Blocks until every transfer in flight has finished, each waited for at most `boundSeconds`
    // of wall time over all calls; one that takes longer is left to finish when it will. What
    // finished is called back by the next poll(). A run that calls this before each frame gets
    // every answer in the frame after its request, however fast the machine.
    void waitForTransfers(double boundSeconds);
    // Drops every request in flight or waiting for delivery; none of them calls back.
    void cancelAll();
    // Applies to requests started afterwards.
    void setTimeouts(long connectSeconds, long totalSeconds);
    // Requests started and not yet called back.
    std::size_t pendingCount() const;

private:
    struct Transfer;

    struct Finished {
        std::uint64_t serial;
        HttpResponse response;
        Callback onResponse;
    };

    void startTransfer(std::unique_ptr<Transfer> transfer, const std::string& url);
    void refuse(std::uint64_t serial, const std::string& tag, Callback onResponse,
                std::string reason);
    HttpResponse finish(Transfer& transfer, int curlCode);
    // Advances the transfers and moves the finished ones to ready_.
    void collectFinished();
    // Whether some transfer in flight has been waited for less than the bound.
    bool mayWaitLonger(double boundSeconds) const;

    CURLM* multi_ = nullptr;
    std::unordered_map<void*, std::unique_ptr<Transfer>> transfers_;
    // Finished, or refused without a transfer; delivered by the next poll().
    std::vector<Finished> ready_;
    // Numbers the requests in the order they were made.
    std::uint64_t nextSerial_ = 0;
    long connectTimeoutSeconds_ = kDefaultConnectTimeoutSeconds;
    long totalTimeoutSeconds_ = kDefaultTotalTimeoutSeconds;
    // Bumped by cancelAll() so that a delivery loop notices a cancel made by a callback.
    std::uint64_t generation_ = 0;
};

}  // namespace nubo
