#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/base/RefPtr.h"
#include "engine/math/Size.h"
#include "engine/render/Image.h"
#include "engine/render/KeptPrefix.h"
#include "engine/render/LaidCopy.h"
#include "engine/render/PixelClip.h"
#include "engine/render/QuadRasterizer.h"
#include "engine/render/Renderer.h"
#include "engine/render/RepeatedDraws.h"
#include "engine/render/Texture.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_matrix cairo_matrix_t;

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
    // The pixels as straight RGBA rows from the top, for screenshots and tests. The picture's
    // memory is reused by the next call once nobody holds the last one: a fresh window-sized
    // allocation per shot costs more in page faults than reading the pixels.
    RefPtr<Image> readPixels();
    // The same pixels as they are drawn, premultiplied, into `out` (reusing its memory): all a
    // screenshot needs from the frame's thread.
    void readPremultiplied(Texture::Premultiplied& out) const { target_->copyInto(out); }
    float pixelScale() const { return pixelScale_; }

    // Replaces every pixel of the target with the colour.
    void clear(Color4B color);
    // Starts a frame of drawing: normal blending, and the frame before becomes the one whose
    // draws tell which derived copies are worth keeping.
    void beginFrame();
    // Makes the drawing so far visible to readers of the target's pixels.
    void finish();
    // A frame of the game that is not drawn (a headless run draws only its shots): the draws
    // of the frame before it no longer count as repeating in the next one drawn, so copies
    // are kept only for draws that repeat from one frame of the game to the next, and the
    // next frame keeps no still start (see KeptPrefix::skipFrame).
    void skipFrame();

    void renderScene(Node& scene) override;
    // How many of the last frame's first steps came from kept pixels, laid down as they were
    // or moved (see KeptPrefix): the rest of it was drawn.
    std::size_t lastHeldSteps() const { return lastHeldSteps_; }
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
    // Copies resampled for a draw are not made past this many pixels (a texture zoomed far
    // beyond the window); such draws resample every frame as before.
    static constexpr std::size_t kMaxResampledPixels = 4u * 1024u * 1024u;
    // Nor for small draws (a particle, an icon), which cost little to resample each time.
    static constexpr std::size_t kMinResampledPixels = 64u * 64u;
    // A white texture (a particle, a line of text) is tinted by painting the tint through its
    // alpha, with no tinted copy, up to this many pixels. Cairo samples a colour through a scaled
    // picture several times slower than the picture itself, so a larger one (a page of text) is
    // tinted once into a copy, which its draws then sample: a page scrolled a fraction of a pixel
    // every frame costs a quarter of what it did. Which way a texture goes depends on its size
    // alone, so a frame comes out the same whichever frames came before it.
    static constexpr std::size_t kMaxMaskedPixels = 256u * 256u;

    // What a texture draw paints: a surface as it is, or a colour through a surface's alpha.
    struct Pixels {
        Pixels() = default;
        explicit Pixels(cairo_surface_t* plain) : surface(plain) {}
        Pixels(cairo_surface_t* alpha, Color3B through)
            : surface(alpha), masked(true), color(through) {}

        cairo_surface_t* surface = nullptr;
        bool masked = false;
        Color3B color;
    };

    CairoRenderer(RefPtr<Texture> target, float pixelScale);

    // Whether the target still holds the frame a scene with that signature draws, untouched
    // since it was drawn: a frame that stands still then costs no drawing at all.
    bool holdsFrame(std::uint64_t signature) const;
    void setTransform(const AffineTransform& transform);
    void applyBlend();
    // Where a whole texture drawn at a scale without turning is resampled once and kept, on
    // the device's pixel grid.
    struct ResampledArea {
        double left = 0, top = 0;  // the whole pixels of the draw's placement
        double fx = 0, fy = 0;     // and what is left of it within a pixel
        int x0 = 0, y0 = 0;        // the copy's top-left from (left, top)
        int width = 0, height = 0;
    };

    // Where a texture draw lands: its maps to the device and, for a whole texture drawn at a
    // scale without turning, where its kept resampled copy goes.
    struct TexturePlacement {
        AffineTransform textureToDevice;
        cairo_matrix_t matrix;
        bool whole = false;
        std::optional<ResampledArea> area;
    };
    class Probe;

    using QuadFill = void (QuadRasterizer::*)(const Rect&, const AffineTransform&) const;

    // None for a draw that draws nothing.
    std::optional<TexturePlacement> placeTexture(const Texture& texture, const Rect& source,
                                                 const AffineTransform& transform,
                                                 float opacity) const;
    // Draws it; the copy laid down, when it was drawn as one.
    std::optional<LaidCopy> drawPlaced(const Texture& texture, const Rect& source,
                                       const TexturePlacement& placed, float opacity, Color3B tint);
    // For a placement with a resampled area.
    static LaidCopy laidCopy(const Texture& texture, Color3B tint, const TexturePlacement& placed,
                             float opacity, Blend blend);
    static SurfaceCache::Key resampledKey(const Texture& texture, Color3B tint,
                                          const cairo_matrix_t& matrix, const ResampledArea& area);
    // Notes a drawing operation of the frame's scene on the target.
    void noteDrawn(std::optional<LaidCopy> laid);
    // For a frame whose first steps the kept pixels do not hold as they are: when they hold them
    // moved, lays them down moved, draws those steps where the move left no pixels and keeps
    // the result; false, with nothing done, when they do not.
    bool layDownMovedPrefix(Node& scene, const KeptPrefix::Steps& steps);
    void drawWhereNothingCame(Node& scene, std::size_t steps, KeptPrefix::Shift shift);

    // Draws the rectangle of the texture (in its pixels) straight into the target's pixels
    // where the context allows, the way `fill` draws; false, with nothing drawn, where it does
    // not.
    bool drawQuadDirectly(const Texture& texture, const Rect& source,
                          const AffineTransform& textureToDevice, float opacity, Color3B tint,
                          QuadFill fill);
    Pixels pixelsFor(const Texture& texture, Color3B tint);
    cairo_surface_t* scratchTinted(const Texture& texture, Color3B tint);
    // None for draws that are not worth a kept copy (turned, too small or too large, or
    // texels laid on pixels).
    static std::optional<ResampledArea> resampledArea(const Texture& texture,
                                                      const cairo_matrix_t& matrix);
    bool drawResampled(const Texture& texture, Color3B tint, const Pixels& pixels,
                       const cairo_matrix_t& matrix, const ResampledArea& area, float opacity);
    // Resamples into the copy's top-left width x height pixels, of which those in `needed` are
    // all that will be used (the others may be left as they were). `uniform`, unless empty, is
    // where the samples of a texture in one colour take texels of it alone and are all that
    // colour: only the rest is filtered, and the inside is filled from it when needed.
    void resampleInto(cairo_surface_t* copy, int width, int height, const PixelBox& needed,
                      const PixelBox& uniform, const Pixels& pixels, const cairo_matrix_t& placed,
                      bool interiorNeeded);
    // Draws the top-left width x height pixels of a copy with their top-left at (x, y) on the
    // target, in whole pixels; within `uniform` (when given) the copy is one colour, which
    // is laid there at full opacity without reading the copy.
    void layDown(cairo_surface_t* copy, double x, double y, int width, int height, float opacity,
                 const PixelBox* uniform);
    // The pixels of a width x height copy laid down with its top-left at (x, y) that can show
    // through the clip on the target, in the copy's pixels; empty when none can.
    PixelBox shownPart(double x, double y, int width, int height) const;
    // Scratch space of at least that size, holding whatever was drawn into it last.
    cairo_surface_t* scratchCopy(int width, int height);
    // The kept grid layer holding what `drawContent` draws, drawn afresh only when that differs
    // from what it holds; nullptr when there is no memory for it.
    cairo_surface_t* keptGridLayer(const std::function<void(Renderer&)>& drawContent);
    // The kept grid layer, transparent.
    cairo_surface_t* clearedGridLayer();
    void drawIntoLayer(cairo_surface_t* layer, const std::function<void(Renderer&)>& drawContent);
    // The layer cut into the grid's tiles, each scaled about its centre, over the target.
    void drawTiles(const TileGrid& grid, cairo_surface_t* layer);

    RefPtr<Texture> target_;
    float pixelScale_ = 1;
    AffineTransform base_;
    cairo_t* cr_ = nullptr;
    int clipDepth_ = 0;
    Blend blend_ = Blend::Normal;
    RepeatedDraws repeats_;
    // Tints that change from frame to frame are made here, in place, instead of in new copies.
    cairo_surface_t* scratch_ = nullptr;
    // Draws that would be resampled but do not repeat are resampled here.
    cairo_surface_t* resampleScratch_ = nullptr;
    // The full-size layer that grid effects draw their content into, kept between frames.
    cairo_surface_t* gridLayer_ = nullptr;
    // What the kept layer holds: the signature of the drawing that made it.
    std::optional<std::uint64_t> gridLayerContent_;
    bool gridLayerInUse_ = false;
    RefPtr<Image> readBack_;
    KeptPrefix keptPrefix_;
    // The operations the scene's drawing has handed the target this frame, while recording.
    DrawnOperations drawnThisFrame_;
    bool recording_ = false;
    std::size_t lastHeldSteps_ = 0;
    // The last frame drawn by renderScene and the target's version right after it.
    struct Shown {
        std::uint64_t signature;
        std::uint64_t version;
    };
    std::optional<Shown> shown_;
};

}  // namespace nubo
