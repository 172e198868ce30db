/*
 * Keeps a doubling, capped wait: failures in a row give 1, 2, 4, 8, 16, 32 and again 32 seconds,
 * and a wait that began at 10 with a delay of 1 is over at exactly 11.
 */
#include "game/promo/RetryBackoff.h"

#include <algorithm>

namespace nubo {

void RetryBackoff::failed(double now) {
    delay_ = delay_ == 0 ? kFirstDelaySeconds : std::min(delay_ * 2, kLongestDelaySeconds);
    failedAt_ = now;
}

bool RetryBackoff::isWaiting(double now) const {
    return delay_ > 0 && now >= failedAt_ && now < failedAt_ + delay_;
}

}  // namespace nubo
