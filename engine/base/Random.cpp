/*
 * Forwards to the C library's generator, whose hidden state is process-wide.
 */
#include "engine/base/Random.h"

#include <cstdlib>

namespace nubo {

int Random::next() {
    return std::rand();
}

void Random::seed(unsigned int value) {
    std::srand(value);
}

}  // namespace nubo
