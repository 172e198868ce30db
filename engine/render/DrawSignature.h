#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/render/DrawingSteps.h"
#include "engine/render/Renderer.h"

namespace nubo {

// A renderer that draws nothing: it folds every drawing operation it is handed, with all that
// shapes its pixels, into one value. Two passes that would draw the same pixels on the same
// target give the same value, so a picture drawn once can stand in for drawing it again
// (textures count by identity and version, so new pixels in a texture change the value).
class DrawSignature : public Renderer {
public:
    // `blend` is the blending in force where the pass starts.
    explicit DrawSignature(Blend blend = Blend::Normal);

    // The signature so far, and the blending in force after it, as the drawing it stands for
    // would leave it.
    struct Step {
        std::uint64_t value;
        Blend blend;
    };

    std::uint64_t value() const { return value_; }
    Blend blend() const { return blend_; }
    // Where the pass stood after each of its steps (see DrawingSteps), in order.
    const std::vector<Step>& steps() const { return steps_; }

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
    enum class Operation : std::uint64_t {
        Texture = 1,
        Triangles,
        Segment,
        Polygon,
        PushClip,
        PopClip,
        Blend,
        GridStart,
        GridEnd
    };

    void add(std::uint64_t word);
    void add(Operation operation);
    void add(float number);
    void add(Vec2 point);
    void add(const Rect& rect);
    void add(const AffineTransform& transform);
    void add(Color3B color);
    void add(Color4B color);
    void add(const Texture& texture);
    void endOperation();

    std::uint64_t value_ = 0;
    Blend blend_ = Blend::Normal;
    DrawingSteps counter_;
    std::vector<Step> steps_;
};

}  // namespace nubo
