#pragma once

#include <cstddef>

namespace nubo {

// Counts the steps of a frame's drawing: a step is an operation that leaves no clip or grid
// open, so a clip counts as one step with all it holds and a grid as one with its content.
// Drawing can resume after any step with nothing to set up again but the blending.
class DrawingSteps {
public:
    // For an operation that opens a clip or a grid.
    void open() { ++open_; }
    // For one that closes them; a close without an open closes nothing.
    void close() {
        if (open_ > 0) {
            --open_;
        }
    }
    // Ends an operation: true when it made a step.
    bool end() {
        if (open_ > 0) {
            return false;
        }
        ++count_;
        return true;
    }
    std::size_t count() const { return count_; }

private:
    int open_ = 0;
    std::size_t count_ = 0;
};

}  // namespace nubo
