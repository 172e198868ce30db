#include "engine/render/CairoRenderer.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstring>
#include <optional>
#include <span>
#include <utility>

#include "engine/base/Log.h"
#include "engine/render/CairoMeshPainter.h"
#include "engine/render/DirectTarget.h"
#include "engine/render/DrawSignature.h"
#include "engine/render/QuadRasterizer.h"
#include "engine/render/RenderCaches.h"
#include "engine/render/ResumedDrawing.h"
#include "engine/render/SpanFiller.h"
#include "engine/scene/Node.h"
#include "engine/scene/TileGrid.h"

namespace nubo {

namespace {

// A node scaled to nothing (a star growing from scale 0) maps to no area; giving cairo its
// matrix would put the whole context into an error state and blank the rest of the frame.
bool mapsToArea(const AffineTransform& t) {
    return std::abs(static_cast<double>(t.a) * t.d - static_cast<double>(t.b) * t.c) > 1e-12;
}

cairo_matrix_t toCairo(const AffineTransform& t) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    return m;
}

// Texels land one on one pixel: cairo copies them, no filter shapes them.
bool placesTexelsOnPixels(const cairo_matrix_t& m) {
    return m.xy == 0 && m.yx == 0 && std::abs(m.xx) == 1 && std::abs(m.yy) == 1 &&
           m.x0 == std::floor(m.x0) && m.y0 == std::floor(m.y0);
}

void setSourceColor(cairo_t* cr, Color4B color) {
    cairo_set_source_rgba(cr, color.r / 255.0, color.g / 255.0, color.b / 255.0, color.a / 255.0);
}

cairo_operator_t cairoOperator(Renderer::Blend blend) {
    switch (blend) {
        case Renderer::Blend::Normal:
            return CAIRO_OPERATOR_OVER;
        case Renderer::Blend::Additive:
            return CAIRO_OPERATOR_ADD;
        case Renderer::Blend::Multiply:
            return CAIRO_OPERATOR_MULTIPLY;
        case Renderer::Blend::Screen:
            return CAIRO_OPERATOR_SCREEN;
        case Renderer::Blend::Darken:
            return CAIRO_OPERATOR_DARKEN;
        case Renderer::Blend::Lighten:
            return CAIRO_OPERATOR_LIGHTEN;
        case Renderer::Blend::Overlay:
            return CAIRO_OPERATOR_OVERLAY;
        case Renderer::Blend::HardLight:
            return CAIRO_OPERATOR_HARD_LIGHT;
        case Renderer::Blend::Difference:
            return CAIRO_OPERATOR_DIFFERENCE;
    }
    return CAIRO_OPERATOR_OVER;
}

// Cache keys start with what kind of copy they name, so the caches and the repeat tracking
// never mix them up.
enum class CopyKind : std::uint64_t { Tinted = 1, Resampled = 2, Bordered = 3 };

std::uint64_t rgb(Color3B color) {
    return (std::uint64_t{color.r} << 16) | (std::uint64_t{color.g} << 8) | color.b;
}

std::uint64_t kindAndColor(CopyKind kind, Color3B color) {
    return (static_cast<std::uint64_t>(kind) << 32) | rgb(color);
}

// Two floats in one key word, bit for bit.
std::uint64_t floatPair(double first, double second) {
    return (std::uint64_t{std::bit_cast<std::uint32_t>(static_cast<float>(first))} << 32) |
           std::bit_cast<std::uint32_t>(static_cast<float>(second));
}

cairo_surface_t* newSurface(int width, int height, const char* what) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        Log::print("renderer: cannot allocate %s of %d x %d", what, width, height);
        return nullptr;
    }
    return surface;
}

// Clear texels on each side of a small texture's bordered copy: a sample of a whole texture
// reaches one texel past its left and top edges and two past its right and bottom ones.
constexpr int kClearBorder = 2;
// Textures up to this many pixels (particles, stars, petals) are drawn from bordered copies
// when whole: each of their rows has two edges in a few dozen pixels.
constexpr std::size_t kMaxBorderedPixels = 128u * 128u;

cairo_surface_t* newBorderedCopy(const Texture& texture) {
    const int width = texture.getPixelsWide();
    const int height = texture.getPixelsHigh();
    cairo_surface_t* copy =
        newSurface(width + 2 * kClearBorder, height + 2 * kClearBorder, "a bordered copy");
    if (!copy) {
        return nullptr;
    }
    cairo_surface_t* source = texture.surface();
    cairo_surface_flush(source);
    const unsigned char* in = cairo_image_surface_get_data(source);
    const int inStride = cairo_image_surface_get_stride(source);
    unsigned char* out = cairo_image_surface_get_data(copy);
    const int outStride = cairo_image_surface_get_stride(copy);
    for (int y = 0; y < height; ++y) {
        std::memcpy(
            out + static_cast<std::ptrdiff_t>(y + kClearBorder) * outStride + kClearBorder * 4,
            in + static_cast<std::ptrdiff_t>(y) * inStride, static_cast<std::size_t>(width) * 4);
    }
    cairo_surface_mark_dirty(copy);
    return copy;
}

// The texels of a texture in cairo's premultiplied ARGB ringed by kClearBorder clear ones,
// kept for later frames; nullptr for a texture too large to be worth it.
cairo_surface_t* borderedTexels(const Texture& texture) {
    const std::size_t pixels = static_cast<std::size_t>(texture.getPixelsWide()) *
                               static_cast<std::size_t>(texture.getPixelsHigh());
    if (pixels == 0 || pixels > kMaxBorderedPixels) {
        return nullptr;
    }
    SurfaceCache& cache = RenderCaches::getInstance().bordered();
    const SurfaceCache::Key key{kindAndColor(CopyKind::Bordered, Color3B::white()), texture.id(),
                                texture.version()};
    if (cairo_surface_t* copy = cache.find(key)) {
        return copy;
    }
    cairo_surface_t* copy = newBorderedCopy(texture);
    if (copy && !cache.insert(key, copy)) {
        cairo_surface_destroy(copy);
        return nullptr;
    }
    return copy;
}

// Multiplying premultiplied channels by the tint is the same as tinting the straight colour
// and premultiplying again, so alpha stays as it is.
void tintInto(const Texture& texture, Color3B tint, cairo_surface_t* copy) {
    const int width = texture.getPixelsWide();
    const int height = texture.getPixelsHigh();
    cairo_surface_flush(texture.surface());
    cairo_surface_flush(copy);
    const unsigned char* in = cairo_image_surface_get_data(texture.surface());
    const int inStride = cairo_image_surface_get_stride(texture.surface());
    unsigned char* out = cairo_image_surface_get_data(copy);
    const int outStride = cairo_image_surface_get_stride(copy);
    const std::uint32_t tr = tint.r, tg = tint.g, tb = tint.b;
    for (int y = 0; y < height; ++y) {
        const auto* src =
            reinterpret_cast<const std::uint32_t*>(in + static_cast<std::size_t>(y) * inStride);
        auto* dst = reinterpret_cast<std::uint32_t*>(out + static_cast<std::size_t>(y) * outStride);
        for (int x = 0; x < width; ++x) {
            std::uint32_t p = src[x];
            std::uint32_t r = (((p >> 16) & 0xff) * tr + 127) / 255;
            std::uint32_t g = (((p >> 8) & 0xff) * tg + 127) / 255;
            std::uint32_t b = ((p & 0xff) * tb + 127) / 255;
            dst[x] = (p & 0xff000000u) | (r << 16) | (g << 8) | b;
        }
    }
    cairo_surface_mark_dirty(copy);
}

// The boxes of a width x height area around the box inside it.
std::array<PixelBox, 4> aroundBox(const PixelBox& box, int width, int height) {
    return {PixelBox{0, 0, width, box.y0}, PixelBox{0, box.y1, width, height},
            PixelBox{0, box.y0, box.x0, box.y1}, PixelBox{box.x1, box.y0, width, box.y1}};
}

// A box of a width x height copy with its mirror image through the copy's centre. Cairo fits
// the fixed-point transform it samples with to the middle of the area it draws, so resampling
// within these two samples every pixel of the box as resampling the whole copy does.
std::array<PixelBox, 2> centredOn(const PixelBox& box, int width, int height) {
    return {box, PixelBox{width - box.x1, height - box.y1, width - box.x0, height - box.y0}};
}

// The pixels of a copy resampled under `placed` (texture pixels to the copy's) whose bilinear
// samples take texels of the texture alone, with a pixel to spare against rounding; the
// filter mixes in the clear outside everywhere else.
PixelBox unmixedInterior(const cairo_matrix_t& placed, const Texture& texture, int width,
                         int height) {
    // Texel centres lie from 0.5 to size - 0.5; pixel i's centre is at i + 0.5.
    auto span = [](double scale, double offset, int size, int limit) {
        double a = offset + 0.5 * scale, b = offset + (size - 0.5) * scale;
        const int first = static_cast<int>(std::ceil(std::min(a, b) - 0.5)) + 1;
        const int end = static_cast<int>(std::floor(std::max(a, b) - 0.5));
        return std::pair{std::clamp(first, 0, limit), std::clamp(end, 0, limit)};
    };
    const auto [x0, x1] = span(placed.xx, placed.x0, texture.getPixelsWide(), width);
    const auto [y0, y1] = span(placed.yy, placed.y0, texture.getPixelsHigh(), height);
    return {x0, y0, x1, y1};
}

// Of a texture in one colour, a resampled copy's rows across the inside are all alike, and so
// is every pixel of a row between the inside's columns: the filter mixes in the clear outside
// along one direction only. These are the pixels that tell the rest: the bands above and
// below the inside as far as its first column and from its last, and its first row.
std::array<PixelBox, 5> uniformProfiles(const PixelBox& inner, int width, int height) {
    return {PixelBox{0, 0, inner.x0 + 1, inner.y0}, PixelBox{inner.x1, 0, width, inner.y0},
            PixelBox{0, inner.y1, inner.x0 + 1, height},
            PixelBox{inner.x1, inner.y1, width, height},
            PixelBox{0, inner.y0, width, inner.y0 + 1}};
}

// Fills the rest of a copy within `needed` from the pixels uniformProfiles() names; without
// `interiorToo`, all but the inside, which is then never laid down.
void extendUniformProfiles(cairo_surface_t* copy, const PixelBox& inner, const PixelBox& needed,
                           int width, bool interiorToo) {
    unsigned char* data = cairo_image_surface_get_data(copy);
    const int stride = cairo_image_surface_get_stride(copy);
    auto row = [&](int y) {
        return reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
    };
    const std::uint32_t* first = row(inner.y0);
    auto copyFirst = [&](std::uint32_t* pixels, int from, int to) {
        from = std::max(from, needed.x0);
        to = std::min(to, needed.x1);
        if (from < to) {
            std::copy(first + from, first + to, pixels + from);
        }
    };
    const int fillFrom = std::max(inner.x0 + 1, needed.x0);
    const int fillTo = std::min(inner.x1, needed.x1);
    for (int y = needed.y0; y < needed.y1; ++y) {
        std::uint32_t* pixels = row(y);
        if (y > inner.y0 && y < inner.y1 && interiorToo) {
            copyFirst(pixels, 0, width);
        } else if (y > inner.y0 && y < inner.y1) {
            copyFirst(pixels, 0, inner.x0);
            copyFirst(pixels, inner.x1, width);
        } else if (y != inner.y0 && fillFrom < fillTo) {
            std::fill(pixels + fillFrom, pixels + fillTo, pixels[inner.x0]);
        }
    }
    cairo_surface_mark_dirty(copy);
}

// Where a kept copy is opaque, in its pixels: laid down normally there, it replaces what is
// under it, which copying does at half the memory traffic of blending.
const cairo_user_data_key_t kOpaqueInterior{};

// Below this many pixels across, a copy is laid down in one blend.
constexpr int kMinOpaqueSide = 64;

// Remembers the box of the copy as its opaque interior if every pixel in it is opaque.
void markOpaqueInterior(cairo_surface_t* copy, const PixelBox& box) {
    if (box.x1 - box.x0 < kMinOpaqueSide || box.y1 - box.y0 < kMinOpaqueSide) {
        return;
    }
    const unsigned char* data = cairo_image_surface_get_data(copy);
    const int stride = cairo_image_surface_get_stride(copy);
    std::uint32_t all = 0xff000000u;
    for (int y = box.y0; y < box.y1; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        for (int x = box.x0; x < box.x1; ++x) {
            all &= row[x];
        }
    }
    if ((all & 0xff000000u) != 0xff000000u) {
        return;
    }
    cairo_surface_set_user_data(copy, &kOpaqueInterior, new PixelBox(box),
                                [](void* kept) { delete static_cast<PixelBox*>(kept); });
}

const PixelBox* opaqueInterior(cairo_surface_t* copy) {
    return static_cast<const PixelBox*>(cairo_surface_get_user_data(copy, &kOpaqueInterior));
}

// Where a kept copy of a texture in one colour is that colour throughout, in its pixels.
const cairo_user_data_key_t kUniformInterior{};

void markUniformInterior(cairo_surface_t* copy, const PixelBox& box) {
    cairo_surface_set_user_data(copy, &kUniformInterior, new PixelBox(box),
                                [](void* kept) { delete static_cast<PixelBox*>(kept); });
}

const PixelBox* uniformInterior(cairo_surface_t* copy) {
    return static_cast<const PixelBox*>(cairo_surface_get_user_data(copy, &kUniformInterior));
}

bool isEmpty(const PixelBox& box) {
    return box.x0 >= box.x1 || box.y0 >= box.y1;
}

// Paints the copy's pixels within the boxes (in its pixels) with the operator, the copy's
// top-left at (x, y) on the target.
void paintCopy(cairo_t* cr, cairo_surface_t* copy, double x, double y,
               std::span<const PixelBox> boxes, cairo_operator_t op, float opacity) {
    cairo_save(cr);
    cairo_identity_matrix(cr);
    for (const PixelBox& box : boxes) {
        cairo_rectangle(cr, x + box.x0, y + box.y0, box.x1 - box.x0, box.y1 - box.y0);
    }
    cairo_clip(cr);
    cairo_set_operator(cr, op);
    cairo_set_source_surface(cr, copy, x, y);
    if (opacity >= 1) {
        cairo_paint(cr);
    } else {
        cairo_paint_with_alpha(cr, opacity);
    }
    cairo_restore(cr);
}

// Paints the box (in the copy's pixels, its top-left at (x, y) on the target) in the copy's
// pixel at the box's top-left corner, with the operator: what painting the copy there does
// where all its pixels are that one, without reading them. A one-pixel repeating source is
// what cairo and pixman composite as a solid colour.
void paintColourOf(cairo_t* cr, cairo_surface_t* copy, double x, double y, const PixelBox& box,
                   cairo_operator_t op) {
    const unsigned char* data = cairo_image_surface_get_data(copy);
    const int stride = cairo_image_surface_get_stride(copy);
    std::uint32_t pixel;
    std::memcpy(&pixel, data + static_cast<std::size_t>(box.y0) * stride + box.x0 * 4,
                sizeof pixel);
    cairo_surface_t* colour = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    if (cairo_surface_status(colour) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(colour);
        const PixelBox boxes[] = {box};
        paintCopy(cr, copy, x, y, boxes, op, 1);
        return;
    }
    cairo_surface_flush(colour);
    std::memcpy(cairo_image_surface_get_data(colour), &pixel, sizeof pixel);
    cairo_surface_mark_dirty(colour);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_rectangle(cr, x + box.x0, y + box.y0, box.x1 - box.x0, box.y1 - box.y0);
    cairo_clip(cr);
    cairo_set_operator(cr, op);
    cairo_set_source_surface(cr, colour, 0, 0);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(colour);
}

// Paints the pixels with the context's matrix and operator, their top-left pixel at `origin`
// in user space, clipped to `clip` (user space) when given, faded by opacity.
void paintPixels(cairo_t* cr, cairo_surface_t* surface, bool masked, Color3B color, Vec2 origin,
                 const Size* clip, float opacity) {
    if (clip) {
        cairo_rectangle(cr, 0, 0, clip->width, clip->height);
        cairo_clip(cr);
    }
    if (!masked) {
        cairo_set_source_surface(cr, surface, origin.x, origin.y);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
        if (opacity >= 1) {
            cairo_paint(cr);
        } else {
            cairo_paint_with_alpha(cr, opacity);
        }
        return;
    }
    cairo_set_source_rgba(cr, color.r / 255.0, color.g / 255.0, color.b / 255.0,
                          std::min(opacity, 1.0f));
    cairo_pattern_t* mask = cairo_pattern_create_for_surface(surface);
    cairo_matrix_t placed;
    cairo_matrix_init_translate(&placed, -origin.x, -origin.y);
    cairo_pattern_set_matrix(mask, &placed);
    cairo_pattern_set_filter(mask, CAIRO_FILTER_BILINEAR);
    cairo_mask(cr, mask);
    cairo_pattern_destroy(mask);
}

}  // namespace

std::unique_ptr<CairoRenderer> CairoRenderer::create(Size window, float pixelScale) {
    if (!(pixelScale > 0)) {
        Log::print("renderer: bad pixel scale %g", pixelScale);
        return nullptr;
    }
    int width = static_cast<int>(std::lround(window.width * pixelScale));
    int height = static_cast<int>(std::lround(window.height * pixelScale));
    RefPtr<Texture> target = nubo::create<Texture>(width, height);
    if (!target) {
        return nullptr;
    }
    auto renderer = std::unique_ptr<CairoRenderer>(new CairoRenderer(target, pixelScale));
    renderer->clear({0, 0, 0, 255});
    return renderer;
}

std::unique_ptr<CairoRenderer> CairoRenderer::createForTexture(Texture* target) {
    if (!target) {
        Log::print("renderer: no texture to draw into");
        return nullptr;
    }
    return std::unique_ptr<CairoRenderer>(new CairoRenderer(target, 1));
}

CairoRenderer::CairoRenderer(RefPtr<Texture> target, float pixelScale)
    : target_(std::move(target)), pixelScale_(pixelScale) {
    // Node space is y up in points; the surface is rows from the top in pixels.
    base_ = {pixelScale_, 0, 0, -pixelScale_, 0, static_cast<float>(target_->getPixelsHigh())};
    cr_ = cairo_create(target_->surface());
}

CairoRenderer::~CairoRenderer() {
    cairo_destroy(cr_);
    for (cairo_surface_t* surface : {scratch_, resampleScratch_, gridLayer_}) {
        if (surface) {
            cairo_surface_destroy(surface);
        }
    }
}

void CairoRenderer::clear(Color4B color) {
    shown_.reset();
    cairo_save(cr_);
    cairo_reset_clip(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
    setSourceColor(cr_, color);
    cairo_paint(cr_);
    cairo_restore(cr_);
}

void CairoRenderer::finish() {
    cairo_surface_flush(target_->surface());
    target_->markContentChanged();
}

RefPtr<Image> CairoRenderer::readPixels() {
    if (!readBack_ || readBack_->referenceCount() > 1) {
        readBack_ = target_->toImage();
        return readBack_;
    }
    target_->copyInto(*readBack_);
    return readBack_;
}

void CairoRenderer::beginFrame() {
    setBlend(Blend::Normal);
    repeats_.startFrame();
    drawnThisFrame_.clear();
}

void CairoRenderer::skipFrame() {
    repeats_.startFrame();
    keptPrefix_.skipFrame();
}

void CairoRenderer::renderScene(Node& scene) {
    DrawSignature signature;
    signature.renderScene(scene);
    if (holdsFrame(signature.value())) {
        return;
    }
    const KeptPrefix::Steps& steps = signature.steps();
    const auto start = std::chrono::steady_clock::now();
    beginFrame();
    std::size_t held = keptPrefix_.heldSteps(steps, surface());
    if (held > 0) {
        keptPrefix_.layDown(surface());
    } else if (layDownMovedPrefix(scene, steps)) {
        held = keptPrefix_.steps();
    } else {
        clear({0, 0, 0, 255});
    }
    if (held > 0) {
        setBlend(steps[held - 1].blend);
    }
    lastHeldSteps_ = held;
    const std::size_t mark = keptPrefix_.stepToKeep(steps, held);
    ResumedDrawing drawing(*this, held, mark, [&] {
        const std::chrono::duration<double, std::milli> drawn =
            std::chrono::steady_clock::now() - start;
        DrawnOperations kept = held > 0 ? keptPrefix_.drawn() : DrawnOperations{};
        kept.insert(kept.end(), drawnThisFrame_.begin(), drawnThisFrame_.end());
        keptPrefix_.keep(surface(), steps, mark, drawn.count(), std::move(kept));
    });
    recording_ = true;
    scene.visit(drawing, AffineTransform::identity(), 1.0f);
    recording_ = false;
    finish();
    keptPrefix_.endFrame(steps);
    shown_ = Shown{signature.value(), target_->version()};
}

// Goes through drawing operations without drawing, noting what each would lay down on the
// renderer's target.
class CairoRenderer::Probe : public Renderer {
public:
    explicit Probe(const CairoRenderer& renderer) : renderer_(renderer) {}

    DrawnOperations& drawn() { return drawn_; }

    void renderScene(Node&) override {}
    void drawTexture(const Texture& texture, const Rect& source, const AffineTransform& transform,
                     float opacity, Color3B tint) override {
        const std::optional<TexturePlacement> placed =
            renderer_.placeTexture(texture, source, transform, opacity);
        if (placed) {
            drawn_.push_back(placed->area
                                 ? std::optional(laidCopy(texture, tint, *placed, opacity, blend_))
                                 : std::nullopt);
        }
    }
    void drawTriangles(const Texture&, const TexturedTriangles&, const AffineTransform&, float,
                       Color3B) override {
        drawn_.push_back(std::nullopt);
    }
    void drawSegment(Vec2, Vec2, float, Color4B, const AffineTransform&) override {
        drawn_.push_back(std::nullopt);
    }
    void fillPolygon(const std::vector<Vec2>&, Color4B, const AffineTransform&) override {
        drawn_.push_back(std::nullopt);
    }
    void pushClip(const Rect&, const AffineTransform&) override { drawn_.push_back(std::nullopt); }
    void popClip() override { drawn_.push_back(std::nullopt); }
    void setBlend(Blend blend) override { blend_ = blend; }
    void drawWithGrid(const TileGrid&, const std::function<void(Renderer&)>&) override {
        drawn_.push_back(std::nullopt);
    }

private:
    const CairoRenderer& renderer_;
    Blend blend_ = Blend::Normal;
    DrawnOperations drawn_;
};

bool CairoRenderer::layDownMovedPrefix(Node& scene, const KeptPrefix::Steps& steps) {
    const std::size_t kept = keptPrefix_.steps();
    if (!keptPrefix_.movable() || kept > steps.size()) {
        return false;
    }
    Probe probe(*this);
    ResumedDrawing firstSteps(probe, 0, 0, {}, kept);
    scene.visit(firstSteps, AffineTransform::identity(), 1.0f);
    const std::optional<KeptPrefix::Shift> shift = keptPrefix_.shiftFor(probe.drawn(), surface());
    if (!shift) {
        return false;
    }
    keptPrefix_.layDownShifted(surface(), *shift);
    drawWhereNothingCame(scene, kept, *shift);
    keptPrefix_.replace(surface(), steps, kept, std::move(probe.drawn()));
    return true;
}

void CairoRenderer::drawWhereNothingCame(Node& scene, std::size_t steps, KeptPrefix::Shift shift) {
    if (shift.dx == 0 && shift.dy == 0) {
        return;
    }
    // The rows and columns that moved in from past the target's edges; laid copies are the
    // same pixels inside a clip of whole pixels as without it.
    const int width = target_->getPixelsWide();
    const int height = target_->getPixelsHigh();
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    if (shift.dy != 0) {
        cairo_rectangle(cr_, 0, shift.dy > 0 ? 0 : height + shift.dy, width, std::abs(shift.dy));
    }
    if (shift.dx != 0) {
        cairo_rectangle(cr_, shift.dx > 0 ? 0 : width + shift.dx, 0, std::abs(shift.dx), height);
    }
    cairo_clip(cr_);
    ResumedDrawing firstSteps(*this, 0, 0, {}, steps);
    scene.visit(firstSteps, AffineTransform::identity(), 1.0f);
    cairo_restore(cr_);
    applyBlend();
}

bool CairoRenderer::holdsFrame(std::uint64_t signature) const {
    return shown_ && shown_->signature == signature && shown_->version == target_->version();
}

void CairoRenderer::setTransform(const AffineTransform& transform) {
    cairo_matrix_t m = toCairo(base_ * transform);
    cairo_set_matrix(cr_, &m);
}

void CairoRenderer::applyBlend() {
    cairo_set_operator(cr_, cairoOperator(blend_));
}

void CairoRenderer::setBlend(Blend blend) {
    blend_ = blend;
    applyBlend();
}

void CairoRenderer::drawTexture(const Texture& texture, const Rect& source,
                                const AffineTransform& transform, float opacity, Color3B tint) {
    if (const std::optional<TexturePlacement> placed =
            placeTexture(texture, source, transform, opacity)) {
        noteDrawn(drawPlaced(texture, source, *placed, opacity, tint));
    }
}

std::optional<CairoRenderer::TexturePlacement> CairoRenderer::placeTexture(
    const Texture& texture, const Rect& source, const AffineTransform& transform,
    float opacity) const {
    if (opacity <= 0 || source.size.width <= 0 || source.size.height <= 0 ||
        !mapsToArea(transform)) {
        return std::nullopt;
    }
    TexturePlacement placed;
    // The quad's top-left texture pixel sits at the node-space top-left corner of the quad.
    const AffineTransform toDevice =
        base_ * transform * AffineTransform{1, 0, 0, -1, 0, source.size.height};
    placed.textureToDevice =
        toDevice * AffineTransform{1, 0, 0, 1, -source.origin.x, -source.origin.y};
    placed.matrix = toCairo(toDevice);
    placed.whole = source.origin.x <= 0 && source.origin.y <= 0 &&
                   source.maxX() >= static_cast<float>(texture.getPixelsWide()) &&
                   source.maxY() >= static_cast<float>(texture.getPixelsHigh());
    if (placed.whole) {
        placed.area = resampledArea(texture, placed.matrix);
    }
    return placed;
}

std::optional<LaidCopy> CairoRenderer::drawPlaced(const Texture& texture, const Rect& source,
                                                  const TexturePlacement& placed, float opacity,
                                                  Color3B tint) {
    const cairo_matrix_t& matrix = placed.matrix;
    const bool whole = placed.whole;
    // A whole texture is painted where the filter reaches, half a texel past its edges, as
    // cairo paints it; one laid texel on pixel is a plain copy that cairo does as fast.
    const Rect drawn = whole ? Rect(-0.5f, -0.5f, static_cast<float>(texture.getPixelsWide()) + 1,
                                    static_cast<float>(texture.getPixelsHigh()) + 1)
                             : source;
    if (!placed.area && !(whole && placesTexelsOnPixels(matrix)) &&
        drawQuadDirectly(texture, drawn, placed.textureToDevice, opacity, tint,
                         whole ? &QuadRasterizer::fillSampled : &QuadRasterizer::fill)) {
        return std::nullopt;
    }
    Pixels pixels = pixelsFor(texture, tint);
    if (!pixels.surface) {
        return std::nullopt;
    }
    if (placed.area && drawResampled(texture, tint, pixels, matrix, *placed.area, opacity)) {
        return laidCopy(texture, tint, placed, opacity, blend_);
    }
    cairo_save(cr_);
    cairo_set_matrix(cr_, &matrix);
    paintPixels(cr_, pixels.surface, pixels.masked, pixels.color,
                {-source.origin.x, -source.origin.y}, whole ? nullptr : &source.size, opacity);
    cairo_restore(cr_);
    return std::nullopt;
}

LaidCopy CairoRenderer::laidCopy(const Texture& texture, Color3B tint,
                                 const TexturePlacement& placed, float opacity, Blend blend) {
    const ResampledArea& area = *placed.area;
    return {resampledKey(texture, tint, placed.matrix, area), opacity, blend, area.left + area.x0,
            area.top + area.y0};
}

SurfaceCache::Key CairoRenderer::resampledKey(const Texture& texture, Color3B tint,
                                              const cairo_matrix_t& matrix,
                                              const ResampledArea& area) {
    return {kindAndColor(CopyKind::Resampled, tint), texture.id(), texture.version(),
            floatPair(matrix.xx, matrix.yy), floatPair(area.fx, area.fy)};
}

void CairoRenderer::noteDrawn(std::optional<LaidCopy> laid) {
    if (recording_) {
        drawnThisFrame_.push_back(std::move(laid));
    }
}

bool CairoRenderer::drawQuadDirectly(const Texture& texture, const Rect& source,
                                     const AffineTransform& textureToDevice, float opacity,
                                     Color3B tint, QuadFill fill) {
    std::optional<DirectTarget> direct = DirectTarget::open(cr_, texture.surface());
    if (!direct) {
        return false;
    }
    if (direct->clip.empty()) {
        return true;
    }
    int border = 0;
    if (fill == &QuadRasterizer::fillSampled) {
        if (cairo_surface_t* bordered = borderedTexels(texture)) {
            direct->useTexels(bordered);
            border = kClearBorder;
        }
    }
    QuadRasterizer quad(direct->target, direct->texture, std::move(direct->clip), direct->blend,
                        std::min(opacity, 1.0f), tint, SpanFiller::kFastest, border);
    (quad.*fill)(source, direct->fromDevice * textureToDevice);
    direct->markDrawn();
    return true;
}

CairoRenderer::Pixels CairoRenderer::pixelsFor(const Texture& texture, Color3B tint) {
    if (tint == Color3B::white()) {
        return Pixels(texture.surface());
    }
    const std::size_t pixels = static_cast<std::size_t>(texture.getPixelsWide()) *
                               static_cast<std::size_t>(texture.getPixelsHigh());
    if (texture.isWhite() && pixels <= kMaxMaskedPixels) {
        return Pixels(texture.surface(), tint);
    }
    SurfaceCache& cache = RenderCaches::getInstance().tinted();
    const SurfaceCache::Key key{kindAndColor(CopyKind::Tinted, tint), texture.id(),
                                texture.version()};
    if (cairo_surface_t* copy = cache.find(key)) {
        return Pixels(copy);
    }
    if (!repeats_.repeated(key)) {
        return Pixels(scratchTinted(texture, tint));
    }
    cairo_surface_t* copy =
        newSurface(texture.getPixelsWide(), texture.getPixelsHigh(), "a tinted copy");
    if (!copy) {
        return {};
    }
    tintInto(texture, tint, copy);
    if (!cache.insert(key, copy)) {
        cairo_surface_destroy(copy);
        return Pixels(scratchTinted(texture, tint));
    }
    return Pixels(copy);
}

cairo_surface_t* CairoRenderer::scratchTinted(const Texture& texture, Color3B tint) {
    const int width = texture.getPixelsWide();
    const int height = texture.getPixelsHigh();
    if (scratch_ && (cairo_image_surface_get_width(scratch_) != width ||
                     cairo_image_surface_get_height(scratch_) != height)) {
        cairo_surface_destroy(scratch_);
        scratch_ = nullptr;
    }
    if (!scratch_) {
        scratch_ = newSurface(width, height, "a tint scratch surface");
        if (!scratch_) {
            return nullptr;
        }
    }
    tintInto(texture, tint, scratch_);
    return scratch_;
}

std::optional<CairoRenderer::ResampledArea> CairoRenderer::resampledArea(
    const Texture& texture, const cairo_matrix_t& matrix) {
    if (matrix.xy != 0 || matrix.yx != 0 || placesTexelsOnPixels(matrix)) {
        return std::nullopt;
    }
    // Only the placement within a pixel shapes the resampled pixels; whole pixels of it
    // just move them, so a copy serves wherever the draw lands on the pixel grid.
    ResampledArea area;
    area.left = std::floor(matrix.x0);
    area.top = std::floor(matrix.y0);
    area.fx = matrix.x0 - area.left;
    area.fy = matrix.y0 - area.top;
    // Bilinear sampling bleeds half a texel past the texture's edges: a pixel when it is
    // shrunk, many when it is stretched.
    const double spanX = matrix.xx * texture.getPixelsWide();
    const double spanY = matrix.yy * texture.getPixelsHigh();
    // A draw zoomed past any copy's size (or placed absurdly far) is not worked out in ints.
    if (!(std::abs(spanX) < kFarTexturePosition && std::abs(spanY) < kFarTexturePosition &&
          std::abs(matrix.x0) < kFarTexturePosition && std::abs(matrix.y0) < kFarTexturePosition)) {
        return std::nullopt;
    }
    const int bleedX = std::max(1, static_cast<int>(std::ceil(std::abs(matrix.xx) / 2)));
    const int bleedY = std::max(1, static_cast<int>(std::ceil(std::abs(matrix.yy) / 2)));
    area.x0 = static_cast<int>(std::floor(area.fx + std::min(0.0, spanX))) - bleedX;
    area.y0 = static_cast<int>(std::floor(area.fy + std::min(0.0, spanY))) - bleedY;
    area.width = static_cast<int>(std::ceil(area.fx + std::max(0.0, spanX))) + bleedX - area.x0;
    area.height = static_cast<int>(std::ceil(area.fy + std::max(0.0, spanY))) + bleedY - area.y0;
    const std::size_t pixels =
        static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height);
    if (pixels < kMinResampledPixels || pixels > kMaxResampledPixels) {
        return std::nullopt;
    }
    return area;
}

bool CairoRenderer::drawResampled(const Texture& texture, Color3B tint, const Pixels& pixels,
                                  const cairo_matrix_t& matrix, const ResampledArea& area,
                                  float opacity) {
    SurfaceCache& cache = RenderCaches::getInstance().resampled();
    const SurfaceCache::Key key = resampledKey(texture, tint, matrix, area);
    const double x = area.left + area.x0;
    const double y = area.top + area.y0;
    cairo_surface_t* copy = cache.find(key);
    if (copy) {
        layDown(copy, x, y, area.width, area.height, opacity, uniformInterior(copy));
        return true;
    }
    // A draw that does not repeat is resampled the same way into scratch space, so that a frame
    // comes out byte for byte the same whether its copies were kept or not, but only where it
    // shows: a pop-up sliding in from off the target resamples the part of it already in.
    const bool keep = repeats_.repeated(key);
    const PixelBox needed =
        keep ? PixelBox{0, 0, area.width, area.height} : shownPart(x, y, area.width, area.height);
    if (isEmpty(needed)) {
        return true;
    }
    copy = keep ? newSurface(area.width, area.height, "a resampled copy")
                : scratchCopy(area.width, area.height);
    if (!copy) {
        return false;
    }
    cairo_matrix_t placed = matrix;
    placed.x0 = area.fx - area.x0;
    placed.y0 = area.fy - area.y0;
    const PixelBox interior = unmixedInterior(placed, texture, area.width, area.height);
    const bool oneColour = texture.isUniform() && !pixels.masked && !isEmpty(interior);
    // Laid down at full opacity, a copy in one colour takes its inside from that colour alone,
    // so a copy used once needs only its fringe; a kept one may be faded next time.
    const bool interiorNeeded = keep || opacity < 1;
    resampleInto(copy, area.width, area.height, needed, oneColour ? interior : PixelBox{}, pixels,
                 placed, interiorNeeded);
    // Where a copy in one colour is laid down at full opacity, its colour is, so knowing where
    // it is opaque would not be used.
    if (keep && oneColour) {
        markUniformInterior(copy, interior);
    } else if (keep) {
        markOpaqueInterior(copy, interior);
    }
    layDown(copy, x, y, area.width, area.height, opacity, oneColour ? &interior : nullptr);
    if (keep && !cache.insert(key, copy)) {
        cairo_surface_destroy(copy);
    }
    return true;
}

void CairoRenderer::resampleInto(cairo_surface_t* copy, int width, int height,
                                 const PixelBox& needed, const PixelBox& uniform,
                                 const Pixels& pixels, const cairo_matrix_t& placed,
                                 bool interiorNeeded) {
    // The copy's top-left width x height pixels become exactly the pixels the draw lays down:
    // the samples themselves, or the colour through them over nothing. Of a texture in one
    // colour, only the fringe needs the filter.
    cairo_t* cr = cairo_create(copy);
    if (!isEmpty(uniform)) {
        for (const PixelBox& box : uniformProfiles(uniform, width, height)) {
            cairo_rectangle(cr, box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
        }
    } else if (pixels.masked) {
        cairo_rectangle(cr, 0, 0, width, height);
    } else {
        for (const PixelBox& box : centredOn(needed, width, height)) {
            cairo_rectangle(cr, box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
        }
    }
    cairo_clip(cr);
    if (pixels.masked) {
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    } else {
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    }
    cairo_set_matrix(cr, &placed);
    paintPixels(cr, pixels.surface, pixels.masked, pixels.color, {0, 0}, nullptr, 1);
    cairo_destroy(cr);
    cairo_surface_flush(copy);
    if (!isEmpty(uniform)) {
        extendUniformProfiles(copy, uniform, needed, width, interiorNeeded);
    }
}

void CairoRenderer::layDown(cairo_surface_t* copy, double x, double y, int width, int height,
                            float opacity, const PixelBox* uniform) {
    if (uniform && opacity >= 1) {
        const cairo_operator_t op = cairo_get_operator(cr_);
        paintColourOf(cr_, copy, x, y, *uniform, op);
        paintCopy(cr_, copy, x, y, aroundBox(*uniform, width, height), op, 1);
        return;
    }
    const PixelBox* opaque = opacity >= 1 ? opaqueInterior(copy) : nullptr;
    // Copying stands in for blending only where the clip is whole pixels and the blend normal.
    std::optional<DirectTarget> direct;
    if (opaque) {
        direct = DirectTarget::open(cr_, copy);
    }
    if (!direct || direct->blend != SpanFiller::Blend::Over) {
        const PixelBox whole{0, 0, width, height};
        paintCopy(cr_, copy, x, y, std::span(&whole, 1), cairo_get_operator(cr_), opacity);
        return;
    }
    paintCopy(cr_, copy, x, y, std::span(opaque, 1), CAIRO_OPERATOR_SOURCE, 1);
    paintCopy(cr_, copy, x, y, aroundBox(*opaque, width, height), CAIRO_OPERATOR_OVER, 1);
}

void CairoRenderer::drawTriangles(const Texture& texture, const TexturedTriangles& mesh,
                                  const AffineTransform& transform, float opacity, Color3B tint) {
    noteDrawn(std::nullopt);
    if (opacity <= 0 || !mapsToArea(transform)) {
        return;
    }
    AffineTransform toDevice = base_ * transform;
    if (CairoMeshPainter::paintDirectly(cr_, texture.surface(), toDevice, mesh, opacity, tint)) {
        return;
    }
    // The painter samples the tinted pixels themselves, not a colour through an alpha mask.
    Pixels pixels = pixelsFor(texture, tint);
    cairo_surface_t* surface = pixels.masked ? scratchTinted(texture, tint) : pixels.surface;
    if (surface) {
        CairoMeshPainter::paint(cr_, surface, toDevice, mesh, opacity);
    }
}

PixelBox CairoRenderer::shownPart(double x, double y, int width, int height) const {
    double x0, y0, x1, y1;
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    cairo_clip_extents(cr_, &x0, &y0, &x1, &y1);
    cairo_restore(cr_);
    // The clip lies within the target; whole pixels of it, less the copy's place, are the copy's.
    const int left = static_cast<int>(std::floor(x0 - x));
    const int top = static_cast<int>(std::floor(y0 - y));
    const int right = static_cast<int>(std::ceil(x1 - x));
    const int bottom = static_cast<int>(std::ceil(y1 - y));
    return {std::max(left, 0), std::max(top, 0), std::min(right, width), std::min(bottom, height)};
}

cairo_surface_t* CairoRenderer::scratchCopy(int width, int height) {
    if (resampleScratch_ && (cairo_image_surface_get_width(resampleScratch_) < width ||
                             cairo_image_surface_get_height(resampleScratch_) < height)) {
        width = std::max(width, cairo_image_surface_get_width(resampleScratch_));
        height = std::max(height, cairo_image_surface_get_height(resampleScratch_));
        cairo_surface_destroy(resampleScratch_);
        resampleScratch_ = nullptr;
    }
    if (!resampleScratch_) {
        resampleScratch_ = newSurface(width, height, "a resampling scratch surface");
    }
    return resampleScratch_;
}

void CairoRenderer::drawSegment(Vec2 from, Vec2 to, float width, Color4B color,
                                const AffineTransform& transform) {
    noteDrawn(std::nullopt);
    if (width <= 0 || color.a == 0 || !mapsToArea(transform)) {
        return;
    }
    cairo_save(cr_);
    setTransform(transform);
    cairo_move_to(cr_, from.x, from.y);
    cairo_line_to(cr_, to.x, to.y);
    cairo_set_line_width(cr_, width);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    setSourceColor(cr_, color);
    cairo_stroke(cr_);
    cairo_restore(cr_);
}

void CairoRenderer::fillPolygon(const std::vector<Vec2>& points, Color4B color,
                                const AffineTransform& transform) {
    noteDrawn(std::nullopt);
    if (points.size() < 3 || color.a == 0 || !mapsToArea(transform)) {
        return;
    }
    cairo_save(cr_);
    setTransform(transform);
    cairo_move_to(cr_, points[0].x, points[0].y);
    for (std::size_t i = 1; i < points.size(); ++i) {
        cairo_line_to(cr_, points[i].x, points[i].y);
    }
    cairo_close_path(cr_);
    setSourceColor(cr_, color);
    cairo_fill(cr_);
    cairo_restore(cr_);
}

void CairoRenderer::pushClip(const Rect& rect, const AffineTransform& transform) {
    noteDrawn(std::nullopt);
    cairo_save(cr_);
    if (mapsToArea(transform)) {
        setTransform(transform);
        cairo_rectangle(cr_, rect.minX(), rect.minY(), rect.size.width, rect.size.height);
    } else {
        cairo_identity_matrix(cr_);
        cairo_rectangle(cr_, 0, 0, 0, 0);
    }
    cairo_clip(cr_);
    ++clipDepth_;
}

void CairoRenderer::popClip() {
    noteDrawn(std::nullopt);
    if (clipDepth_ == 0) {
        Log::print("renderer: popClip without pushClip");
        return;
    }
    cairo_restore(cr_);
    --clipDepth_;
    // Restoring brings back the operator of the push; the blend set since still holds.
    applyBlend();
}

void CairoRenderer::drawWithGrid(const TileGrid& grid,
                                 const std::function<void(Renderer&)>& drawContent) {
    noteDrawn(std::nullopt);
    // A grid inside a grid's content cannot share the kept layer.
    if (gridLayerInUse_) {
        cairo_surface_t* layer =
            newSurface(target_->getPixelsWide(), target_->getPixelsHigh(), "a grid layer");
        if (layer) {
            drawIntoLayer(layer, drawContent);
            drawTiles(grid, layer);
            cairo_surface_destroy(layer);
        }
        return;
    }
    if (cairo_surface_t* layer = keptGridLayer(drawContent)) {
        drawTiles(grid, layer);
    }
}

cairo_surface_t* CairoRenderer::keptGridLayer(const std::function<void(Renderer&)>& drawContent) {
    // The content under a grid (a cover breaking up) mostly stands still while its tiles move:
    // when it would be drawn as it was the last time, the layer already holds its pixels.
    DrawSignature content(blend_);
    drawContent(content);
    if (gridLayer_ && gridLayerContent_ == content.value()) {
        blend_ = content.blend();
        return gridLayer_;
    }
    gridLayerContent_.reset();
    cairo_surface_t* layer = clearedGridLayer();
    if (!layer) {
        return nullptr;
    }
    gridLayerInUse_ = true;
    drawIntoLayer(layer, drawContent);
    gridLayerInUse_ = false;
    gridLayerContent_ = content.value();
    return layer;
}

void CairoRenderer::drawIntoLayer(cairo_surface_t* layer,
                                  const std::function<void(Renderer&)>& drawContent) {
    cairo_t* outer = cr_;
    const int outerClips = clipDepth_;
    cr_ = cairo_create(layer);
    clipDepth_ = 0;
    applyBlend();
    drawContent(*this);
    cairo_destroy(cr_);
    cr_ = outer;
    clipDepth_ = outerClips;
    cairo_surface_flush(layer);
}

void CairoRenderer::drawTiles(const TileGrid& grid, cairo_surface_t* layer) {
    const int width = target_->getPixelsWide();
    const int height = target_->getPixelsHigh();
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
    const int columns = grid.columns();
    const int rows = grid.rows();
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < rows; ++r) {
            double scale = grid.tileScale(c, r);
            if (scale <= 0) {
                continue;
            }
            // Whole-pixel tile edges keep untouched neighbours from showing seams.
            double x0 = std::floor(static_cast<double>(c) * width / columns);
            double x1 = std::floor(static_cast<double>(c + 1) * width / columns);
            double y0 = height - std::floor(static_cast<double>(r + 1) * height / rows);
            double y1 = height - std::floor(static_cast<double>(r) * height / rows);
            double cx = (x0 + x1) / 2;
            double cy = (y0 + y1) / 2;
            cairo_save(cr_);
            cairo_translate(cr_, cx, cy);
            cairo_scale(cr_, scale, scale);
            cairo_translate(cr_, -cx, -cy);
            cairo_set_source_surface(cr_, layer, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_BILINEAR);
            cairo_rectangle(cr_, x0, y0, x1 - x0, y1 - y0);
            cairo_fill(cr_);
            cairo_restore(cr_);
        }
    }
    cairo_restore(cr_);
    applyBlend();
}

cairo_surface_t* CairoRenderer::clearedGridLayer() {
    if (!gridLayer_) {
        gridLayer_ = newSurface(target_->getPixelsWide(), target_->getPixelsHigh(), "a grid layer");
        return gridLayer_;
    }
    // A new surface starts transparent; the kept one is cleared to match.
    cairo_t* cr = cairo_create(gridLayer_);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_destroy(cr);
    return gridLayer_;
}

}  // namespace nubo
