#pragma once

#include <vector>

namespace nubo {

// The list indices a recommendation view has not shown yet, drawn at random without
// replacement, so that every app appears at most once in one view.
class PromoIndexPool {
public:
    static constexpr int kEmpty = -1;

    // The pool becomes 0 ... count - 1; what was drawn before is forgotten.
    void fill(int count);
    // A random index taken out of the pool (the others keep their order), or kEmpty.
    int draw();

    const std::vector<int>& remaining() const { return pool_; }
    const std::vector<int>& drawn() const { return drawn_; }

private:
    std::vector<int> pool_;
    std::vector<int> drawn_;
};

}  // namespace nubo
