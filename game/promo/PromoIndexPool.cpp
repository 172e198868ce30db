/*
 * Draws list indices without repeats by moving each one from the pool to the drawn list.
 */
#include "game/promo/PromoIndexPool.h"

#include "engine/base/Random.h"

namespace nubo {

void PromoIndexPool::fill(int count) {
    pool_.clear();
    drawn_.clear();
    for (int i = 0; i < count; ++i) {
        pool_.push_back(i);
    }
}

int PromoIndexPool::draw() {
    if (pool_.empty()) {
        return kEmpty;
    }
    // With 0, 2, 5 left and a random 7, position 1 is taken: 2 is returned and 0, 5 remain.
    auto position = static_cast<std::size_t>(Random::next()) % pool_.size();
    const int index = pool_[position];
    pool_.erase(pool_.begin() + static_cast<std::ptrdiff_t>(position));
    drawn_.push_back(index);
    return index;
}

}  // namespace nubo
