/*
 * Resolves slash-separated paths against a node tree. The path is split into segments once, then
 * the tree under the root is walked in drawing order, testing each node against the last segment
 * and its ancestors against the earlier ones. find() reads the resulting list from its end, so it
 * depends on that order.
 */
#include "engine/scene/NodePath.h"

#include <charconv>
#include <string>

#include "engine/scene/Node.h"

namespace nubo {
namespace {

struct Segment {
    std::string_view name;
    bool hasTag = false;
    int tag = 0;
};

std::vector<Segment> parse(std::string_view path) {
    std::vector<Segment> segments;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) {
            continue;
        }
        Segment segment;
        // Splits at the last '#', so "a#1#2" is the name "a#1" with tag 2.
        std::size_t hash = part.rfind('#');
        segment.name = part.substr(0, hash);
        if (hash != std::string_view::npos) {
            std::string_view digits = part.substr(hash + 1);
            auto [end, error] =
                std::from_chars(digits.data(), digits.data() + digits.size(), segment.tag);
            // The number must run to the end of the part; otherwise, as in "door#2b" or a lone
            // "#", the whole part is the name.
            segment.hasTag = error == std::errc() && end == digits.data() + digits.size();
            if (!segment.hasTag) {
                segment.name = part;
            }
        }
        segments.push_back(segment);
    }
    return segments;
}

bool matches(const Node* node, const Segment& segment) {
    if (!segment.name.empty() && node->getName() != segment.name) {
        return false;
    }
    return !segment.hasTag || node->getTag() == segment.tag;
}

// True when the node matches the last segment and its ancestors below the root match the
// earlier ones in order.
bool matchesPath(const Node* node, const Node* root, const std::vector<Segment>& segments) {
    if (!matches(node, segments.back())) {
        return false;
    }
    std::size_t want = segments.size() - 1;
    // Taking the nearest fitting ancestor leaves the most ancestors for earlier segments. For
    // "a/b/c", want falls from 2 to 0 as b, then a, is met.
    for (const Node* p = node->getParent(); p && p != root && want > 0; p = p->getParent()) {
        if (matches(p, segments[want - 1])) {
            --want;
        }
    }
    return want == 0;
}

void collect(Node* node, Node* root, const std::vector<Segment>& segments,
             std::vector<Node*>& out) {
    const std::vector<Node*>& children = node->getChildren();
    std::size_t i = 0;
    // Stops at the first child not below zero, so the children must be sorted by z order.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        collect(children[i], root, segments, out);
    }
    if (node != root && matchesPath(node, root, segments)) {
        out.push_back(node);
    }
    for (; i < children.size(); ++i) {
        collect(children[i], root, segments, out);
    }
}

}  // namespace

std::vector<Node*> NodePath::findAll(Node* root, std::string_view path) {
    std::vector<Node*> out;
    std::vector<Segment> segments = parse(path);
    if (root && !segments.empty()) {
        collect(root, root, segments, out);
    }
    return out;
}

Node* NodePath::find(Node* root, std::string_view path) {
    std::vector<Node*> all = findAll(root, path);
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if (isShown(*it)) {
            return *it;
        }
    }
    return all.empty() ? nullptr : all.back();
}

bool NodePath::isShown(const Node* node) {
    // Climbs past any search root, so a hidden node above it counts too.
    for (const Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible()) {
            return false;
        }
    }
    return node != nullptr;
}

}  // namespace nubo
