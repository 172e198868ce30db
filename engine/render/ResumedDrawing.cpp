/*
 * Filters a scene's drawing by step count. The scene draws into this object, and each operation
 * reaches the target only while the counter lies in a half-open range: with 3 skipped and an end
 * of 5, at counts 3 and 4. Dropped operations are counted too, so the mark can be reached outside
 * that range.
 */
#include "engine/render/ResumedDrawing.h"

#include <utility>

#include "engine/scene/Node.h"

namespace nubo {

// Keeps a reference to `target`, which must outlive this object.
ResumedDrawing::ResumedDrawing(Renderer& target, std::size_t skippedSteps, std::size_t markedStep,
                               std::function<void()> atMark, std::size_t endStep)
    : target_(target),
      skipped_(skippedSteps),
      marked_(markedStep),
      atMark_(std::move(atMark)),
      end_(endStep) {}

void ResumedDrawing::renderScene(Node& scene) {
    // Passing itself rather than `target_` brings the scene's calls back through the overrides
    // below.
    scene.visit(*this, AffineTransform::identity(), 1.0f);
}

void ResumedDrawing::drawTexture(const Texture& texture, const Rect& source,
                                 const AffineTransform& transform, float opacity, Color3B tint) {
    if (!skipping()) {
        target_.drawTexture(texture, source, transform, opacity, tint);
    }
    endOperation();
}

void ResumedDrawing::drawTriangles(const Texture& texture, const TexturedTriangles& mesh,
                                   const AffineTransform& transform, float opacity, Color3B tint) {
    if (!skipping()) {
        target_.drawTriangles(texture, mesh, transform, opacity, tint);
    }
    endOperation();
}

void ResumedDrawing::drawSegment(Vec2 from, Vec2 to, float width, Color4B color,
                                 const AffineTransform& transform) {
    if (!skipping()) {
        target_.drawSegment(from, to, width, color, transform);
    }
    endOperation();
}

void ResumedDrawing::fillPolygon(const std::vector<Vec2>& points, Color4B color,
                                 const AffineTransform& transform) {
    if (!skipping()) {
        target_.fillPolygon(points, color, transform);
    }
    endOperation();
}

void ResumedDrawing::pushClip(const Rect& rect, const AffineTransform& transform) {
    if (!skipping()) {
        target_.pushClip(rect, transform);
    }
    // Opened after the skipping test, so the push is judged by the count before it.
    counter_.open();
    endOperation();
}

void ResumedDrawing::popClip() {
    if (!skipping()) {
        target_.popClip();
    }
    counter_.close();
    endOperation();
}

void ResumedDrawing::setBlend(Blend blend) {
    if (!skipping()) {
        target_.setBlend(blend);
    }
    endOperation();
}

void ResumedDrawing::drawWithGrid(const TileGrid& grid,
                                  const std::function<void(Renderer&)>& drawContent) {
    if (!skipping()) {
        // `drawContent` goes to the target whole, so the grid is one operation here, whatever it
        // draws.
        target_.drawWithGrid(grid, drawContent);
    }
    endOperation();
}

void ResumedDrawing::endOperation() {
    // `end()` comes first so the counter advances even without a callback; calling an empty
    // `atMark_` would throw.
    if (counter_.end() && counter_.count() == marked_ && atMark_) {
        atMark_();
    }
}

}  // namespace nubo
