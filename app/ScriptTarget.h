#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Vec2.h"

namespace nubo {

class Node;

// Where a script touches or looks: a point "X,Y" in window points, or a node path (see
// NodePath) resolved in the running scene when the command runs.
struct ScriptTarget {
    // As written in the script; the node path when there is no point.
    std::string text;
    std::optional<Vec2> point;

    // Anything that is not two numbers joined by a comma is taken as a path.
    static std::optional<ScriptTarget> parse(std::string_view text);
    // The node the path names now, nullptr for a point or when nothing matches.
    Node* findNode(Node* root) const;
    // The point to touch: the point itself, or the centre of the node in world space.
    std::optional<Vec2> locate(Node* root) const;
};

}  // namespace nubo
