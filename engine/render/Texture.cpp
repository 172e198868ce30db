#include "engine/render/Texture.h"

#include <cairo.h>

#include "engine/base/Log.h"
#include "engine/render/Image.h"

namespace nubo {

bool Texture::init(const Image& image) {
    return init(image.width(), image.height(), image.data());
}

bool Texture::init(int width, int height, const std::uint8_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba) {
        Log::print("texture: empty image");
        return false;
    }
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        Log::print("texture: cannot allocate %d x %d", width, height);
        return false;
    }
    width_ = width;
    height_ = height;
    cairo_surface_flush(surface_);
    unsigned char* out = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* src = rgba + static_cast<std::size_t>(y) * width * 4;
        auto* dst = reinterpret_cast<std::uint32_t*>(out + static_cast<std::size_t>(y) * stride);
        for (int x = 0; x < width; ++x, src += 4) {
            std::uint32_t a = src[3];
            // Premultiply with rounding, as cairo expects.
            std::uint32_t r = (src[0] * a + 127) / 255;
            std::uint32_t g = (src[1] * a + 127) / 255;
            std::uint32_t b = (src[2] * a + 127) / 255;
            dst[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    cairo_surface_mark_dirty(surface_);
    return true;
}

Texture::~Texture() {
    if (surface_) {
        cairo_surface_destroy(surface_);
    }
}

}  // namespace nubo
