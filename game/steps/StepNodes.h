#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/math/Vec2.h"

namespace nubo {

class Node;

// Lookups the step views make in their authored layouts.
class StepNodes {
public:
    // The node at the end of a chain of child names below `root`, or nullptr; a name that is
    // not there is reported as a missing node (with the path up to it), so strict runs catch a
    // layout that lacks it.
    static Node* find(Node* root, std::initializer_list<std::string_view> path);
    // The chain of names as one path, "banshen/paopao", as content needs and reports write it.
    static std::string path(std::initializer_list<std::string_view> names);
    // The node's position in world space, or its plain position while it has no parent.
    static Vec2 worldPosition(Node* node);
    // Visibility and opacity of a node that may be missing.
    static void show(Node* node, bool visible);
    static void setOpacity(Node* node, int opacity);
};

}  // namespace nubo
