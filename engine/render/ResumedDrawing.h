#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/render/DrawingSteps.h"
#include "engine/render/Renderer.h"

namespace nubo {

// Hands a frame's drawing on to a renderer from a given step on (see DrawingSteps), dropping
// the steps before it, whose pixels the target already holds, and calls back once the drawing
// has passed a given step. Drawing may also stop after a given step, dropping the rest.
class ResumedDrawing : public Renderer {
public:
    static constexpr std::size_t kAllSteps = static_cast<std::size_t>(-1);

    ResumedDrawing(Renderer& target, std::size_t skippedSteps, std::size_t markedStep,
                   std::function<void()> atMark, std::size_t endStep = kAllSteps);

    void renderScene(Node& scene) override;
    void drawTexture(const Texture& texture, const Rect& source, const AffineTransform& transform,
                     float opacity, Color3B tint) override;
    void drawTriangles(const Texture& texture, const TexturedTriangles& mesh,
                       const AffineTransform& transform, float opacity, Color3B tint) override;
    void drawSegment(Vec2 from, Vec2 to, float width, Color4B color,
                     const AffineTransform& transform) override;
    void fillPolygon(const std::vector<Vec2>& points, Color4B color,
                     const AffineTransform& transform) override;
    void pushClip(const Rect& rect, const AffineTransform& transform) override;
    void popClip() override;
    void setBlend(Blend blend) override;
    void drawWithGrid(const TileGrid& grid,
                      const std::function<void(Renderer&)>& drawContent) override;

private:
    bool skipping() const { return counter_.count() < skipped_ || counter_.count() >= end_; }
    void endOperation();

    Renderer& target_;
    std::size_t skipped_;
    std::size_t marked_;
    std::function<void()> atMark_;
    std::size_t end_;
    DrawingSteps counter_;
};

}  // namespace nubo
