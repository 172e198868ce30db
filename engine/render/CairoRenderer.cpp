#include "engine/render/CairoRenderer.h"

#include <cairo.h>

#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/CairoMeshPainter.h"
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

std::uint64_t tintKey(const Texture& texture, Color3B tint) {
    return (texture.id() << 24) | (std::uint64_t{tint.r} << 16) | (std::uint64_t{tint.g} << 8) |
           tint.b;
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
    dropTintedCopies();
}

void CairoRenderer::clear(Color4B color) {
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

void CairoRenderer::renderScene(Node& scene) {
    clear({0, 0, 0, 255});
    setBlend(Blend::Normal);
    scene.visit(*this, AffineTransform::identity(), 1.0f);
    finish();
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
    if (opacity <= 0 || source.size.width <= 0 || source.size.height <= 0 ||
        !mapsToArea(transform)) {
        return;
    }
    cairo_surface_t* pixels = tint == Color3B::white() ? texture.surface() : tinted(texture, tint);
    if (!pixels) {
        return;
    }
    cairo_save(cr_);
    // The quad's top-left texture pixel sits at the node-space top-left corner of the quad.
    setTransform(transform * AffineTransform{1, 0, 0, -1, 0, source.size.height});
    cairo_set_source_surface(cr_, pixels, -source.origin.x, -source.origin.y);
    cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_BILINEAR);
    bool whole = source.origin.x <= 0 && source.origin.y <= 0 &&
                 source.maxX() >= static_cast<float>(texture.getPixelsWide()) &&
                 source.maxY() >= static_cast<float>(texture.getPixelsHigh());
    if (!whole) {
        cairo_rectangle(cr_, 0, 0, source.size.width, source.size.height);
        cairo_clip(cr_);
    }
    if (opacity >= 1) {
        cairo_paint(cr_);
    } else {
        cairo_paint_with_alpha(cr_, opacity);
    }
    cairo_restore(cr_);
}

void CairoRenderer::drawTriangles(const Texture& texture, const TexturedTriangles& mesh,
                                  const AffineTransform& transform, float opacity, Color3B tint) {
    if (opacity <= 0 || !mapsToArea(transform)) {
        return;
    }
    AffineTransform toDevice = base_ * transform;
    if (CairoMeshPainter::paintDirectly(cr_, texture.surface(), toDevice, mesh, opacity, tint)) {
        return;
    }
    cairo_surface_t* pixels = tint == Color3B::white() ? texture.surface() : tinted(texture, tint);
    if (pixels) {
        CairoMeshPainter::paint(cr_, pixels, toDevice, mesh, opacity);
    }
}

cairo_surface_t* CairoRenderer::tinted(const Texture& texture, Color3B tint) {
    std::uint64_t key = tintKey(texture, tint);
    if (auto it = tintedCopies_.find(key); it != tintedCopies_.end()) {
        if (it->second.version == texture.version()) {
            return it->second.surface;
        }
        tintedBytes_ -=
            static_cast<std::size_t>(cairo_image_surface_get_stride(it->second.surface)) *
            cairo_image_surface_get_height(it->second.surface);
        cairo_surface_destroy(it->second.surface);
        tintedCopies_.erase(it);
    }
    const int width = texture.getPixelsWide();
    const int height = texture.getPixelsHigh();
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(copy) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(copy);
        Log::print("renderer: cannot allocate a tinted copy of %d x %d", width, height);
        return nullptr;
    }
    cairo_surface_flush(texture.surface());
    const unsigned char* in = cairo_image_surface_get_data(texture.surface());
    const int inStride = cairo_image_surface_get_stride(texture.surface());
    unsigned char* out = cairo_image_surface_get_data(copy);
    const int outStride = cairo_image_surface_get_stride(copy);
    // Multiplying premultiplied channels by the tint is the same as tinting the straight colour
    // and premultiplying again, so alpha stays as it is.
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
    std::size_t bytes = static_cast<std::size_t>(outStride) * height;
    if (tintedBytes_ + bytes > kTintCacheBytes) {
        dropTintedCopies();
    }
    tintedBytes_ += bytes;
    tintedCopies_[key] = {texture.version(), copy};
    return copy;
}

void CairoRenderer::dropTintedCopies() {
    for (auto& [key, copy] : tintedCopies_) {
        cairo_surface_destroy(copy.surface);
    }
    tintedCopies_.clear();
    tintedBytes_ = 0;
}

void CairoRenderer::drawSegment(Vec2 from, Vec2 to, float width, Color4B color,
                                const AffineTransform& transform) {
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
    if (clipDepth_ == 0) {
        Log::print("renderer: popClip without pushClip");
        return;
    }
    cairo_restore(cr_);
    --clipDepth_;
    // Restoring brings back the operator of the push; the blend set since still holds.
    applyBlend();
}

void CairoRenderer::drawWithGrid(const TileGrid& grid, const std::function<void()>& drawContent) {
    const int width = target_->getPixelsWide();
    const int height = target_->getPixelsHigh();
    cairo_surface_t* layer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(layer) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(layer);
        Log::print("renderer: cannot allocate a grid layer of %d x %d", width, height);
        return;
    }
    cairo_t* outer = cr_;
    const int outerClips = clipDepth_;
    cr_ = cairo_create(layer);
    clipDepth_ = 0;
    applyBlend();
    drawContent();
    cairo_destroy(cr_);
    cr_ = outer;
    clipDepth_ = outerClips;
    cairo_surface_flush(layer);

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
            cairo_rectangle(cr_, x0, y0, x1 - x0, y1 - y0);
            cairo_fill(cr_);
            cairo_restore(cr_);
        }
    }
    cairo_restore(cr_);
    applyBlend();
    cairo_surface_destroy(layer);
}

}  // namespace nubo
