#pragma once

#include <deque>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/math/Color3B.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace nubo {

// A trail behind a moving point: wherever the node is placed, it leaves a point in its parent's
// space, and the ribbon through those points fades out over `fade` seconds from the tail.
// Placing it leaves a new point only once it has moved at least the minimum segment length.
class MotionStreak : public Node {
public:
    // An empty texture file draws a plain coloured ribbon; a missing one is logged and does
    // the same.
    static MotionStreak* create(float fade, float minSegment, float strokeWidth, Color3B color,
                                const std::string& textureFile) {
        return nubo::create<MotionStreak>(fade, minSegment, strokeWidth, color, textureFile);
    }

    using Node::init;
    bool init(float fade, float minSegment, float strokeWidth, Color3B color,
              const std::string& textureFile);

    // Forgets the trail.
    void reset() { points_.clear(); }
    std::size_t getPointCount() const { return points_.size(); }
    float getStrokeWidth() const { return strokeWidth_; }

    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& transform, float opacity) override;

private:
    struct Point {
        Vec2 position;
        float age = 0;
    };

    float fade_ = 1;
    float minSegment_ = 0;
    float strokeWidth_ = 1;
    RefPtr<Texture> texture_;
    std::deque<Point> points_;
};

}  // namespace nubo
