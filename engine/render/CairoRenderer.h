#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/base/RefPtr.h"
#include "engine/math/Size.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

typedef struct _cairo cairo_t;

namespace nubo {

// The software renderer: draws into a premultiplied ARGB image surface, either a window-sized
// target it owns or a texture it is pointed at (render-to-texture). Node space is y up in
// points; the flip to the surface's rows from the top, and the pixel scale, are applied once in
// the base transform.
class CairoRenderer : public Renderer {
public:
    // A black target of the window's size in points, pixelScale pixels a point; nullptr (logged)
    // when the size is unusable.
    static std::unique_ptr<CairoRenderer> create(Size window, float pixelScale = 1);
    // Draws into `target` at one pixel a point, keeping what is already there.
    static std::unique_ptr<CairoRenderer> createForTexture(Texture* target);

    ~CairoRenderer() override;
    CairoRenderer(const CairoRenderer&) = delete;
    CairoRenderer& operator=(const CairoRenderer&) = delete;

    // The pixels of the last frame, for the runner's window.
    cairo_surface_t* surface() const { return target_->surface(); }
    // The pixels as straight RGBA rows from the top, for screenshots and tests.
    RefPtr<Image> readPixels() const { return target_->toImage(); }
    float pixelScale() const { return pixelScale_; }

    // Replaces every pixel of the target with the colour.
    void clear(Color4B color);
    // Makes the drawing so far visible to readers of the target's pixels.
    void finish();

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
    void drawWithGrid(const TileGrid& grid, const std::function<void()>& drawContent) override;

private:
    // Tinted copies are kept up to this many bytes in all, then dropped together.
    static constexpr std::size_t kTintCacheBytes = 64u * 1024u * 1024u;

    struct TintedCopy {
        std::uint64_t version = 0;
        cairo_surface_t* surface = nullptr;
    };

    CairoRenderer(RefPtr<Texture> target, float pixelScale);

    void setTransform(const AffineTransform& transform);
    void applyBlend();
    cairo_surface_t* tinted(const Texture& texture, Color3B tint);
    void dropTintedCopies();

    RefPtr<Texture> target_;
    float pixelScale_ = 1;
    AffineTransform base_;
    cairo_t* cr_ = nullptr;
    int clipDepth_ = 0;
    Blend blend_ = Blend::Normal;
    std::unordered_map<std::uint64_t, TintedCopy> tintedCopies_;
    std::size_t tintedBytes_ = 0;
};

}  // namespace nubo
