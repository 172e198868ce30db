#pragma once

#include <vector>

#include "engine/math/Color4B.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Node.h"

namespace nubo {

// Straight segments with round caps in the node's own space, drawn in the order added.
class LineNode : public Node {
public:
    struct Segment {
        Vec2 from;
        Vec2 to;
        float width = 1;
        Color4B color;
    };

    static LineNode* create() { return nubo::create<LineNode>(); }

    void addSegment(Vec2 from, Vec2 to, float width, Color4B color);
    void clear() { segments_.clear(); }
    const std::vector<Segment>& getSegments() const { return segments_; }

    void draw(Renderer& renderer, const AffineTransform& transform, float opacity) override;

private:
    std::vector<Segment> segments_;
};

}  // namespace nubo
