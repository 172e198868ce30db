#pragma once

#include "engine/base/WeakPtr.h"
#include "engine/scene/Layer.h"

namespace nubo {

// Holds the one current scene view; lifted by the banner height while a banner is shown.
class NuboMainLayer : public Layer {
public:
    static NuboMainLayer* getInstance();

    // Adds the view and remembers it; an empty reference adds nothing.
    void addUINode(Node* node);
    Node* getUINode() const { return uiNode_.get(); }
    void setUINode(Node* node) { uiNode_ = node; }

private:
    WeakPtr<Node> uiNode_;
};

}  // namespace nubo
