#include "app/LoopbackHttpServer.h"

namespace nubo {

// An idle kept-alive connection holds a server worker until its read timeout, and stop() waits for
// every worker; answering each connection once lets stop() return at once.
LoopbackHttpServer::LoopbackHttpServer() {
    server_.set_keep_alive_max_count(1);
}

LoopbackHttpServer::~LoopbackHttpServer() {
    stop();
}

bool LoopbackHttpServer::start(
    const std::function<void(const std::string& baseUrl)>& beforeServing) {
    if (running()) {
        return true;
    }
    port_ = server_.bind_to_any_port(kHost);
    if (port_ <= 0) {
        port_ = 0;
        return false;
    }
    if (beforeServing) {
        beforeServing(baseUrl());
    }
    // The socket already listens, so clients may connect at once; the thread only accepts.
    acceptLoopEnded_ = false;
    thread_ = std::thread([this] {
        server_.listen_after_bind();
        acceptLoopEnded_ = true;
    });
    // stop() has no effect until the accept loop runs, so wait for it here rather than risk a
    // stop() that leaves the thread blocked for ever.
    while (!server_.is_running() && !acceptLoopEnded_) {
        std::this_thread::yield();
    }
    return true;
}

void LoopbackHttpServer::stop() {
    if (!running()) {
        return;
    }
    server_.stop();
    thread_.join();
}

std::string LoopbackHttpServer::baseUrl() const {
    return "http://" + std::string(kHost) + ":" + std::to_string(port_);
}

}  // namespace nubo
