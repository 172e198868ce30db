#include <gtest/gtest.h>

#include <vector>

#include "game/promo/RetryBackoff.h"

namespace nubo {
namespace {

TEST(RetryBackoff, WaitsDoubleAfterEachFailureUpToHalfAMinuteAndStartsOverAfterASuccess) {
    RetryBackoff backoff;
    EXPECT_FALSE(backoff.isWaiting(0));
    double now = 5;
    std::vector<double> delays;
    for (int failure = 0; failure < 8; ++failure) {
        backoff.failed(now);
        delays.push_back(backoff.delay());
        EXPECT_TRUE(backoff.isWaiting(now + backoff.delay() - 0.01));
        now += backoff.delay();
        EXPECT_FALSE(backoff.isWaiting(now));
    }
    EXPECT_EQ(delays, (std::vector<double>{1, 2, 4, 8, 16, 32, 32, 32}));

    backoff.succeeded();
    EXPECT_FALSE(backoff.isWaiting(now));
    backoff.failed(now);
    EXPECT_EQ(backoff.delay(), 1);
    // A clock that starts over (a new run on the same frame loop) waits no longer.
    EXPECT_FALSE(backoff.isWaiting(0));
}

}  // namespace
}  // namespace nubo
