#pragma once

#include <cstddef>
#include <vector>

namespace nubo {

class Node;

// Ticks every running node that has actions or schedules, once per frame, in the order they
// first got work. Nodes that join during a frame are first ticked on the next one; nodes that
// leave (or die) during a frame are skipped from then on.
class Scheduler {
public:
    void add(Node* node);
    void remove(Node* node);
    void update(float dt);
    std::size_t size() const { return nodes_.size() - holes_; }
    void clear();

private:
    void compact();

    std::vector<Node*> nodes_;
    std::size_t holes_ = 0;
    bool updating_ = false;
};

}  // namespace nubo
