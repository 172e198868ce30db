#pragma once

namespace nubo {

class Node;

// What a listener is told about the event besides the touch or key: the node it is bound to.
class Event {
public:
    explicit Event(Node* currentTarget = nullptr) : currentTarget_(currentTarget) {}
    Node* getCurrentTarget() const { return currentTarget_; }

private:
    Node* currentTarget_;
};

}  // namespace nubo
