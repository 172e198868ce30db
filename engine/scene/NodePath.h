#pragma once

#include <string_view>
#include <vector>

namespace nubo {

class Node;

// Finds nodes by a path of names joined by '/', each optionally followed by "#tag" (a bare
// "#tag" matches any name). Each name must be a descendant, at any depth, of the node that
// matched the name before it. Among several matches the front-most visible one wins; a hidden
// match is returned only when no visible one exists.
class NodePath {
public:
    static Node* find(Node* root, std::string_view path);
    // Every match, in drawing order (back to front).
    static std::vector<Node*> findAll(Node* root, std::string_view path);
    // True when the node and all its ancestors are visible.
    static bool isShown(const Node* node);
};

}  // namespace nubo
