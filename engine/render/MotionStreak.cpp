/*
 * Each update ages the stored points, drops the expired ones and may append the node's current
 * position; draw then joins neighbouring points, oldest first, into fading pieces. Both share one
 * queue, ordered from tail to head. With a texture each piece is a stretched quad, without one a
 * plain segment.
 */
#include "engine/render/MotionStreak.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

namespace nubo {

bool MotionStreak::init(float fade, float minSegment, float strokeWidth, Color3B color,
                        const std::string& textureFile) {
    // Written as negated comparisons so that NaN is refused too; draw divides by the fade time.
    if (!(fade > 0) || !(strokeWidth > 0)) {
        Log::print("motion streak: bad fade %g or stroke width %g", fade, strokeWidth);
        return false;
    }
    fade_ = fade;
    minSegment_ = std::max(0.0f, minSegment);
    strokeWidth_ = strokeWidth;
    setColor(color);
    if (!textureFile.empty()) {
        texture_ = TextureCache::getInstance().addImage(textureFile);
    }
    scheduleUpdate();
    return true;
}

void MotionStreak::update(float dt) {
    for (Point& p : points_) {
        p.age += dt;
    }
    // Points are appended at the back and age together, so the oldest is at the front and the loop
    // can stop at the first live one.
    while (!points_.empty() && points_.front().age >= fade_) {
        points_.pop_front();
    }
    Vec2 here = getPosition();
    if (points_.empty()) {
        points_.push_back({here, 0});
        return;
    }
    Vec2 offset = here - points_.back().position;
    // The small floor keeps a resting node from adding a point every update when the minimum
    // segment is 0.
    if (std::hypot(offset.x, offset.y) >= std::max(minSegment_, 1e-3f)) {
        points_.push_back({here, 0});
    }
}

void MotionStreak::draw(Renderer& renderer, const AffineTransform& transform, float opacity) {
    if (points_.size() < 2 || opacity <= 0) {
        return;
    }
    // The points are in the parent's space: undo the node's own placement.
    AffineTransform parent = transform * getNodeToParentTransform().inverted();
    Color3B color = getColor();
    for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
        Vec2 from = points_[i].position;
        Vec2 to = points_[i + 1].position;
        // The older end's age sets the whole piece's alpha: with a fade of 2, age 0.5 gives 0.75
        // of the opacity.
        float alpha = opacity * std::clamp(1.0f - points_[i].age / fade_, 0.0f, 1.0f);
        if (!texture_) {
            renderer.drawSegment(from, to, strokeWidth_,
                                 {color, static_cast<std::uint8_t>(std::lround(alpha * 255))},
                                 parent);
            continue;
        }
        // The texture is stretched along the segment, its height across the stroke.
        float length = std::hypot(to.x - from.x, to.y - from.y);
        if (length <= 0) {
            continue;
        }
        float cos = (to.x - from.x) / length;
        float sin = (to.y - from.y) / length;
        Size size = texture_->getContentSize();
        float along = length / size.width;
        float across = strokeWidth_ / size.height;
        // Turns and scales the texture onto the segment, shifted half a stroke sideways to centre
        // it: a stroke of 10 running along x from (0, 0) starts at (0, -5).
        AffineTransform quad{cos * along,
                             sin * along,
                             -sin * across,
                             cos * across,
                             from.x + sin * strokeWidth_ / 2,
                             from.y - cos * strokeWidth_ / 2};
        renderer.drawTexture(*texture_, Rect({0, 0}, size), parent * quad, alpha, color);
    }
}

}  // namespace nubo
