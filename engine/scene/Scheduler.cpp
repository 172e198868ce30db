/*
 * Keeps a list of raw node pointers, with each node storing its own index, so that adding and
 * removing need no search. Removal leaves a null hole, and compact() closes the holes once no
 * update is running.
 */
#include "engine/scene/Scheduler.h"

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace nubo {

void Scheduler::add(Node* node) {
    if (node->schedulerSlot_ >= 0) {
        return;
    }
    node->schedulerSlot_ = static_cast<int>(nodes_.size());
    nodes_.push_back(node);
}

void Scheduler::remove(Node* node) {
    if (node->schedulerSlot_ < 0) {
        return;
    }
    nodes_[static_cast<std::size_t>(node->schedulerSlot_)] = nullptr;
    node->schedulerSlot_ = -1;
    ++holes_;
    if (!updating_) {
        compact();
    }
}

void Scheduler::update(float dt) {
    updating_ = true;
    // Fixing the count first leaves nodes added by a tick, which land at the end, for the next
    // update.
    const std::size_t count = nodes_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Node* node = nodes_[i];
        if (!node) {
            continue;
        }
        // The node's own call-backs may remove it; keep it alive until its tick returns.
        RefPtr<Node> keepAlive(node);
        node->tick(dt);
    }
    updating_ = false;
    if (holes_ > 0) {
        compact();
    }
}

void Scheduler::clear() {
    for (Node* node : nodes_) {
        if (node) {
            node->schedulerSlot_ = -1;
        }
    }
    nodes_.clear();
    holes_ = 0;
}

void Scheduler::compact() {
    std::size_t out = 0;
    for (Node* node : nodes_) {
        if (node) {
            node->schedulerSlot_ = static_cast<int>(out);
            // Writing never overtakes reading, and order is kept: [A, null, C] becomes [A, C],
            // with C's slot going from 2 to 1.
            nodes_[out++] = node;
        }
    }
    nodes_.resize(out);
    holes_ = 0;
}

}  // namespace nubo
