#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/network/HttpClient.h"

namespace nubo {

// Drives the client the way the frame loop does until nothing is pending. The limit only keeps a
// broken build from hanging the suite; no test depends on how long the wait takes.
inline void pollUntilIdle(HttpClient& client) {
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (client.pendingCount() > 0) {
        ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "requests never finished";
        client.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace nubo
