#pragma once

#include <functional>
#include <string_view>

#include "engine/math/Vec2.h"
#include "support/GameStage.h"

namespace nubo {
class Node;
}

namespace nubo::test {

// The game's scene on the built sample pack, for the views a player meets first: only the
// scene with its layers, or launched the way the platform does on a first start or a later one.
// Nodes are touched at the centre of their bounding box, as a finger would.
class FrontDoorStage : public GameStage {
public:
    enum class Start { SceneOnly, FirstStart, ConsentGiven };

    explicit FrontDoorStage(Start start = Start::SceneOnly);

    // The centre of the node's bounding box in window points.
    static Vec2 centreOf(const Node* node);
    // A point of the window that no button of the front-door views covers.
    static Vec2 emptySpot() { return {360, 640}; }
    void tapNode(const Node* node);

    // Steps frames and lets real time pass until `done` holds, for answers that come over real
    // sockets; false when it never did.
    bool runUntil(const std::function<bool()>& done, float realSeconds = 10);
};

}  // namespace nubo::test
