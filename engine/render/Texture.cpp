#include "engine/render/Texture.h"

#include <cairo.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/Image.h"

namespace nubo {

namespace {

std::uint64_t nextTextureId() {
    static std::uint64_t next = 0;
    return ++next;
}

}  // namespace

bool Texture::init(const Image& image) {
    return init(image.width(), image.height(), image.data());
}

bool Texture::allocate(int width, int height) {
    if (width <= 0 || height <= 0 || width > Image::kMaxSide || height > Image::kMaxSide) {
        Log::print("texture: bad size %d x %d", width, height);
        return false;
    }
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        Log::print("texture: cannot allocate %d x %d", width, height);
        return false;
    }
    width_ = width;
    height_ = height;
    id_ = nextTextureId();
    return true;
}

bool Texture::init(int width, int height) {
    // A new image surface is already cleared to transparent black.
    return allocate(width, height);
}

bool Texture::init(int width, int height, const std::uint8_t* rgba) {
    if (!rgba) {
        Log::print("texture: empty image");
        return false;
    }
    if (!allocate(width, height)) {
        return false;
    }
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

RefPtr<Image> Texture::toImage() const {
    RefPtr<Image> image = create<Image>(width_, height_);
    if (!image) {
        return nullptr;
    }
    cairo_surface_flush(surface_);
    const unsigned char* in = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    std::uint8_t* out = image->data();
    for (int y = 0; y < height_; ++y) {
        const auto* src =
            reinterpret_cast<const std::uint32_t*>(in + static_cast<std::size_t>(y) * stride);
        for (int x = 0; x < width_; ++x, out += 4) {
            std::uint32_t p = src[x];
            std::uint32_t a = p >> 24;
            out[3] = static_cast<std::uint8_t>(a);
            if (a == 0) {
                out[0] = out[1] = out[2] = 0;
                continue;
            }
            // Undo premultiplication to the nearest straight value.
            auto straight = [a](std::uint32_t c) {
                return static_cast<std::uint8_t>(
                    std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
            };
            out[0] = straight((p >> 16) & 0xff);
            out[1] = straight((p >> 8) & 0xff);
            out[2] = straight(p & 0xff);
        }
    }
    return image;
}

Texture::~Texture() {
    if (surface_) {
        cairo_surface_destroy(surface_);
    }
}

}  // namespace nubo
