/*
 * Turns a target as written in a script into a fixed point or a node path, and later into a place
 * to touch. parse() settles which of the two it is; the path is looked up anew at each call of
 * locate(), so its node need not exist while the script is read.
 */
#include "app/ScriptTarget.h"

#include <charconv>

#include "engine/scene/Node.h"
#include "engine/scene/NodePath.h"

namespace nubo {
namespace {

std::optional<float> parseFloat(std::string_view text) {
    float value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The number must fill the whole text, and from_chars skips no blanks: "10,20" is a point, but
    // "10, 20" stays a path.
    if (text.empty() || ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<ScriptTarget> ScriptTarget::parse(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    ScriptTarget target;
    target.text = std::string(text);
    std::size_t comma = text.find(',');
    if (comma != std::string_view::npos) {
        auto x = parseFloat(text.substr(0, comma));
        auto y = parseFloat(text.substr(comma + 1));
        if (x && y) {
            target.point = Vec2(*x, *y);
            return target;
        }
    }
    return target;
}

Node* ScriptTarget::findNode(Node* root) const {
    if (point || !root) {
        return nullptr;
    }
    return NodePath::find(root, text);
}

std::optional<Vec2> ScriptTarget::locate(Node* root) const {
    if (point) {
        return point;
    }
    Node* node = findNode(root);
    if (!node) {
        return std::nullopt;
    }
    const Size& size = node->getContentSize();
    // The centre is taken in the node's own coordinates, (20,10) for a size of 40 by 20, and then
    // converted.
    return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
}

}  // namespace nubo
