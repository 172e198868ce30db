/*
 * Folds a stream of drawing calls into one 64-bit value without drawing anything, so that two
 * drawings can be compared by number. A scene visits it as it would any renderer; each call mixes
 * in a tag for its kind and then its arguments, in order. The running value is never reset here,
 * so it stands for everything drawn so far. When the counter closes a step, that value is stored
 * with the blend mode then in force.
 */
#include "engine/render/DrawSignature.h"

#include <bit>

#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/TileGrid.h"

namespace nubo {

DrawSignature::DrawSignature(Blend blend) : blend_(blend) {
    // The starting blend counts too, so the same calls under another mode give another value.
    add(Operation::Blend);
    add(static_cast<std::uint64_t>(blend));
}

void DrawSignature::renderScene(Node& scene) {
    scene.visit(*this, AffineTransform::identity(), 1.0f);
}

void DrawSignature::drawTexture(const Texture& texture, const Rect& source,
                                const AffineTransform& transform, float opacity, Color3B tint) {
    add(Operation::Texture);
    add(texture);
    add(source);
    add(transform);
    add(opacity);
    add(tint);
    endOperation();
}

void DrawSignature::drawTriangles(const Texture& texture, const TexturedTriangles& mesh,
                                  const AffineTransform& transform, float opacity, Color3B tint) {
    add(Operation::Triangles);
    add(texture);
    // Each list's length goes in before its items, so that items moving from one list to the next
    // change the sequence of words.
    add(mesh.positions.size());
    for (Vec2 p : mesh.positions) {
        add(p);
    }
    add(mesh.texCoords.size());
    for (Vec2 p : mesh.texCoords) {
        add(p);
    }
    add(mesh.indices.size());
    for (std::uint16_t i : mesh.indices) {
        add(static_cast<std::uint64_t>(i));
    }
    add(transform);
    add(opacity);
    add(tint);
    endOperation();
}

void DrawSignature::drawSegment(Vec2 from, Vec2 to, float width, Color4B color,
                                const AffineTransform& transform) {
    add(Operation::Segment);
    add(from);
    add(to);
    add(width);
    add(color);
    add(transform);
    endOperation();
}

void DrawSignature::fillPolygon(const std::vector<Vec2>& points, Color4B color,
                                const AffineTransform& transform) {
    add(Operation::Polygon);
    add(points.size());
    for (Vec2 p : points) {
        add(p);
    }
    add(color);
    add(transform);
    endOperation();
}

void DrawSignature::pushClip(const Rect& rect, const AffineTransform& transform) {
    add(Operation::PushClip);
    add(rect);
    add(transform);
    // Opened before the operation ends, so the push already counts as inside the clip; popClip
    // closes first, so the pop counts as outside.
    counter_.open();
    endOperation();
}

void DrawSignature::popClip() {
    add(Operation::PopClip);
    counter_.close();
    endOperation();
}

void DrawSignature::setBlend(Blend blend) {
    // Set before endOperation, so a step ending here carries the new mode.
    blend_ = blend;
    add(Operation::Blend);
    add(static_cast<std::uint64_t>(blend));
    endOperation();
}

void DrawSignature::drawWithGrid(const TileGrid& grid,
                                 const std::function<void(Renderer&)>& drawContent) {
    add(Operation::GridStart);
    add(static_cast<std::uint64_t>(grid.columns()));
    add(static_cast<std::uint64_t>(grid.rows()));
    for (int c = 0; c < grid.columns(); ++c) {
        for (int r = 0; r < grid.rows(); ++r) {
            add(grid.tileScale(c, r));
        }
    }
    counter_.open();
    // The content's calls go into this same value, between the start and end tags, so a change in
    // the content or in one tile's scale changes the result.
    drawContent(*this);
    counter_.close();
    add(Operation::GridEnd);
    endOperation();
}

void DrawSignature::endOperation() {
    if (counter_.end()) {
        steps_.push_back({value_, blend_});
    }
}

void DrawSignature::add(std::uint64_t word) {
    // One multiply-xorshift round per word: every bit of the word reaches every bit of the value.
    value_ = (value_ ^ word) * 0x9e3779b97f4a7c15u;
    value_ ^= value_ >> 29;
}

void DrawSignature::add(Operation operation) {
    add(static_cast<std::uint64_t>(operation));
}

void DrawSignature::add(float number) {
    // The exact bits are used, with no tolerance: 1.0 goes in as 0x3f800000, and 0.0 and -0.0
    // count as different.
    add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(number)));
}

void DrawSignature::add(Vec2 point) {
    add(point.x);
    add(point.y);
}

void DrawSignature::add(const Rect& rect) {
    add(rect.origin);
    add(rect.size.width);
    add(rect.size.height);
}

void DrawSignature::add(const AffineTransform& t) {
    for (float f : {t.a, t.b, t.c, t.d, t.tx, t.ty}) {
        add(f);
    }
}

void DrawSignature::add(Color3B color) {
    // One byte a channel, so colours cannot overlap: (255, 128, 0) becomes 0xff8000.
    add(static_cast<std::uint64_t>(color.r) << 16 | static_cast<std::uint64_t>(color.g) << 8 |
        color.b);
}

void DrawSignature::add(Color4B color) {
    add(static_cast<std::uint64_t>(color.r) << 24 | static_cast<std::uint64_t>(color.g) << 16 |
        static_cast<std::uint64_t>(color.b) << 8 | color.a);
}

void DrawSignature::add(const Texture& texture) {
    // The pixels are not read; the id and version stand for them, so new contents show up here
    // only through a new version.
    add(texture.id());
    add(texture.version());
}

}  // namespace nubo
