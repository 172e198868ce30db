#pragma once

#include <initializer_list>
#include <string_view>

namespace nubo {

class Node;

// Finds the authored nodes a view relies on by their exact path of child names, never by a
// search through the whole tree, so that a node named after something a server sent cannot be
// mistaken for one of the layout's own. A required node that is missing is reported as a missing
// lookup (once per name), so a strict run fails on a layout that lost it.
class NuboNodeFinder {
public:
    // The child of `parent` named `name`; nullptr, reported, when there is none. An empty parent
    // gives nullptr without a report: whoever lost the parent has reported that already.
    static Node* getChild(Node* parent, std::string_view name);
    // The node at the end of the path below `root`, each name a direct child of the one before.
    static Node* getPath(Node* root, std::initializer_list<std::string_view> path);
};

}  // namespace nubo
