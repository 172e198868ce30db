#pragma once

#include <httplib.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace nubo {

// An HTTP server on 127.0.0.1 at a free port, answering on a thread of its own. The runner's
// sample server and the tests' servers use it; handlers run on the server's threads, so they must
// only read data that no other thread changes.
class LoopbackHttpServer {
public:
    static constexpr const char* kHost = "127.0.0.1";

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // Handlers are registered here before start().
    httplib::Server& routes() { return server_; }
    // Binds and starts answering; false when no port could be bound. beforeServing runs once the
    // address is known and before the server thread exists, so that what it prepares is visible to
    // the handlers without locks.
    bool start(const std::function<void(const std::string& baseUrl)>& beforeServing = {});
    void stop();
    bool running() const { return thread_.joinable(); }
    int port() const { return port_; }
    // "http://127.0.0.1:PORT", without a trailing slash.
    std::string baseUrl() const;

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<bool> acceptLoopEnded_ = false;
};

}  // namespace nubo
