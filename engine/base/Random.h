#pragma once

namespace nubo {

// The one pseudo-random source of the game, with the C library's rand() contract: an integer in
// [0, RAND_MAX]. Only the runner and tests seed it; the game never does.
class Random {
public:
    static int next();
    static void seed(unsigned int value);
};

}  // namespace nubo
