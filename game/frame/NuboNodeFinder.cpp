/*
 * Looks up nodes by name, one level at a time, and reports names that are not found.
 */
#include "game/frame/NuboNodeFinder.h"

#include "engine/base/MissingLookups.h"
#include "engine/scene/Node.h"

namespace nubo {

Node* NuboNodeFinder::getChild(Node* parent, std::string_view name) {
    if (!parent) {
        return nullptr;
    }
    Node* child = parent->getChildByName(name);
    if (!child) {
        MissingLookups::report(MissingLookups::Kind::Node, name);
    }
    return child;
}

Node* NuboNodeFinder::getPath(Node* root, std::initializer_list<std::string_view> path) {
    Node* node = root;
    for (std::string_view name : path) {
        // After a miss node is null and getChild returns at once, so one broken path makes one
        // report.
        node = getChild(node, name);
    }
    return node;
}

}  // namespace nubo
