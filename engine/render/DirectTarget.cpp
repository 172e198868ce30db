/*
 * Decides whether a cairo context can be drawn into by writing its pixels directly, and gathers
 * what that takes. Opening checks the operator, both surfaces and the clip, then flushes and takes
 * raw row pointers. Pixels written through them must be followed by markDrawn, so that cairo does
 * not go on using stale contents. The pointers are borrowed, so both surfaces have to outlive the
 * result.
 */
#include "engine/render/DirectTarget.h"

#include <cairo.h>

#include <cmath>

namespace nubo {

namespace {

PixelRows pixelRows(cairo_surface_t* image) {
    return {reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(image)),
            cairo_image_surface_get_width(image), cairo_image_surface_get_height(image),
            cairo_image_surface_get_stride(image) / 4};
}

bool isArgbImage(cairo_surface_t* surface) {
    return cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE &&
           cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32 &&
           cairo_image_surface_get_data(surface);
}

// The clip as whole-pixel boxes of the target, shifted by its device offset; false when it is
// not made of such boxes (a turned or antialiased clip).
bool pixelClip(cairo_t* cr, double offsetX, double offsetY, std::vector<PixelBox>& out) {
    cairo_save(cr);
    // Cairo reports the clip in user space, so the identity matrix makes it device space; the save
    // and restore keep the caller's matrix.
    cairo_identity_matrix(cr);
    cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr);
    cairo_restore(cr);
    bool whole = list->status == CAIRO_STATUS_SUCCESS;
    for (int i = 0; whole && i < list->num_rectangles; ++i) {
        const cairo_rectangle_t& r = list->rectangles[i];
        double x0 = r.x + offsetX, y0 = r.y + offsetY;
        double x1 = x0 + r.width, y1 = y0 + r.height;
        // With an offset of -3, an edge at 10 lands on pixel 7 and passes; one at 10.5 fails and
        // ends the loop.
        whole = x0 == std::floor(x0) && y0 == std::floor(y0) && x1 == std::floor(x1) &&
                y1 == std::floor(y1);
        out.push_back({static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1),
                       static_cast<int>(y1)});
    }
    cairo_rectangle_list_destroy(list);
    return whole;
}

}  // namespace

std::optional<DirectTarget> DirectTarget::open(cairo_t* cr, cairo_surface_t* texture) {
    cairo_operator_t op = cairo_get_operator(cr);
    cairo_surface_t* surface = cairo_get_group_target(cr);
    if ((op != CAIRO_OPERATOR_OVER && op != CAIRO_OPERATOR_ADD) || !isArgbImage(surface) ||
        !isArgbImage(texture)) {
        return std::nullopt;
    }
    double offsetX = 0, offsetY = 0;
    cairo_surface_get_device_offset(surface, &offsetX, &offsetY);
    DirectTarget direct;
    if (!pixelClip(cr, offsetX, offsetY, direct.clip)) {
        return std::nullopt;
    }
    cairo_surface_flush(surface);
    cairo_surface_flush(texture);
    direct.surface = surface;
    direct.target = pixelRows(surface);
    direct.texture = pixelRows(texture);
    direct.blend = op == CAIRO_OPERATOR_ADD ? SpanFiller::Blend::Add : SpanFiller::Blend::Over;
    // With offsets (-20, -5), device point (30, 15) is pixel (10, 10).
    direct.fromDevice = {1, 0, 0, 1, static_cast<float>(offsetX), static_cast<float>(offsetY)};
    return direct;
}

void DirectTarget::useTexels(cairo_surface_t* texels) {
    cairo_surface_flush(texels);
    texture = pixelRows(texels);
}

void DirectTarget::markDrawn() const {
    cairo_surface_mark_dirty(surface);
}

}  // namespace nubo
