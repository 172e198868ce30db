#pragma once

#include "engine/base/Ref.h"
#include "engine/base/WeakPtr.h"

namespace nubo {

class Node;

// A registration with the event dispatcher: either bound to a node (scene-graph priority, the
// front-most node first) or at a fixed priority (negative before every node, positive after).
class EventListener : public Ref {
public:
    enum class Kind { Touch, Keyboard };

    Kind getKind() const { return kind_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // Set by the dispatcher: the node a node-bound listener follows, or the owner given with a
    // fixed priority.
    Node* getNode() const { return node_.get(); }
    bool isNodeBound() const { return nodeBound_; }
    int getFixedPriority() const { return fixedPriority_; }
    bool isRegistered() const { return registered_; }

protected:
    explicit EventListener(Kind kind) : kind_(kind) {}

private:
    friend class EventDispatcher;

    Kind kind_;
    bool enabled_ = true;
    bool registered_ = false;
    bool nodeBound_ = false;
    WeakPtr<Node> node_;
    int fixedPriority_ = 0;
    unsigned long serial_ = 0;
};

}  // namespace nubo
