/*
 * Helpers with no state of their own that walk node trees by name and touch nodes that may be
 * null. find and path join names through the same appendName, so a reported path reads like one
 * written in content needs.
 */
#include "game/steps/StepNodes.h"

#include "engine/base/MissingLookups.h"
#include "engine/scene/Node.h"

namespace nubo {

namespace {

void appendName(std::string& path, std::string_view name) {
    path += path.empty() ? "" : "/";
    path += name;
}

}  // namespace

Node* StepNodes::find(Node* root, std::initializer_list<std::string_view> path) {
    Node* node = root;
    std::string walked;
    for (std::string_view name : path) {
        // Also ends the walk after a miss, so only the first absent name is reported: if "banshen"
        // is absent, "banshen/paopao" reports just "banshen". A null root returns here unreported.
        if (!node) {
            return nullptr;
        }
        appendName(walked, name);
        node = node->getChildByName(name);
        if (!node) {
            MissingLookups::report(MissingLookups::Kind::Node, walked);
        }
    }
    return node;
}

std::string StepNodes::path(std::initializer_list<std::string_view> names) {
    std::string joined;
    for (std::string_view name : names) {
        appendName(joined, name);
    }
    return joined;
}

Vec2 StepNodes::worldPosition(Node* node) {
    Node* parent = node->getParent();
    // A node's position is in its parent's space, so the parent has to convert it.
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

void StepNodes::show(Node* node, bool visible) {
    if (node) {
        node->setVisible(visible);
    }
}

void StepNodes::setOpacity(Node* node, int opacity) {
    if (node) {
        // The cast wraps outside 0 to 255: 256 would become 0.
        node->setOpacity(static_cast<std::uint8_t>(opacity));
    }
}

}  // namespace nubo
