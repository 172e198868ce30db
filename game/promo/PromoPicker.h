#pragma once

#include <cstddef>
#include <vector>

#include "game/promo/PromoIconWait.h"
#include "game/promo/PromoIndexPool.h"

namespace nubo {

class Node;

// Hands a recommendation view its cells in order and, for each, a random app of its list that
// it has not shown yet.
class PromoPicker {
public:
    explicit PromoPicker(PromoIconWait::List list) : list_(list) {}

    // A cell to fill and the list index of the app drawn for it.
    struct Pick {
        Node* cell = nullptr;
        int index = PromoIndexPool::kEmpty;
    };

    // Every index of the list as it is now may be drawn again.
    void refill();
    // The next cell while there are cells and records left (it counts as filled from then on),
    // with an index drawn for it; no cell when they ran out, no index when the draws did.
    Pick next(const std::vector<Node*>& cells);
    // The next cell, counted as filled, while there are cells and fewer than limit are filled;
    // nullptr after.
    Node* nextCell(const std::vector<Node*>& cells, std::size_t limit);
    // A random index not drawn before, or PromoIndexPool::kEmpty.
    int draw() { return pool_.draw(); }

    int filled() const { return filled_; }
    const PromoIndexPool& pool() const { return pool_; }

private:
    PromoIconWait::List list_;
    int filled_ = 0;
    PromoIndexPool pool_;
};

}  // namespace nubo
