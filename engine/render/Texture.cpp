#include "engine/render/Texture.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Image.h"

namespace nubo {

namespace {

std::uint64_t nextTextureId() {
    static std::uint64_t next = 0;
    return ++next;
}

// A channel's value under every alpha, indexed alpha * 256 + channel, so that converting a
// picture needs no division a pixel.
using ChannelTable = std::array<std::uint8_t, 256 * 256>;

template <class Convert>
ChannelTable channelTable(Convert convert) {
    ChannelTable table{};
    for (std::uint32_t a = 1; a < 256; ++a) {
        for (std::uint32_t c = 0; c < 256; ++c) {
            table[a * 256 + c] = static_cast<std::uint8_t>(convert(c, a));
        }
    }
    return table;
}

// Premultiplied with rounding, as cairo expects.
const ChannelTable& premultipliedTable() {
    static const ChannelTable table =
        channelTable([](std::uint32_t c, std::uint32_t a) { return (c * a + 127) / 255; });
    return table;
}

// Premultiplication undone to the nearest straight value.
const ChannelTable& straightTable() {
    static const ChannelTable table = channelTable([](std::uint32_t c, std::uint32_t a) {
        return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a);
    });
    return table;
}

// Straight RGBA bytes and cairo's ARGB words differ, where a pixel is opaque, only in the order
// of red and blue, so opaque pixels cross either way by the same swap. Four at a time it is a few
// vector instructions; a block with any pixel not opaque goes through the tables pixel by pixel.
using FourPixels = std::uint32_t __attribute__((vector_size(16)));
constexpr int kBlockPixels = sizeof(FourPixels) / sizeof(std::uint32_t);

// Swaps red and blue in the four pixels at `in` into `out` (which may be `in`) when all four are
// opaque; false, with nothing written, when one is not.
inline bool swapOpaqueBlock(const void* in, void* out) {
    FourPixels pixels;
    std::memcpy(&pixels, in, sizeof pixels);
    if ((pixels[0] & pixels[1] & pixels[2] & pixels[3]) < 0xff000000u) {
        return false;
    }
    const FourPixels swapped =
        (pixels & 0xff00ff00u) | ((pixels >> 16) & 0xffu) | ((pixels & 0xffu) << 16);
    std::memcpy(out, &swapped, sizeof swapped);
    return true;
}

// Runs `convert(first, count)` over a row of `width` pixels in blocks, skipping the opaque blocks
// `swap` has already converted.
template <class Swap, class Convert>
void convertRow(int width, Swap swap, Convert convert) {
    int x = 0;
    for (; x + kBlockPixels <= width; x += kBlockPixels) {
        if (!swap(x)) {
            convert(x, kBlockPixels);
        }
    }
    convert(x, width - x);
}

// Straight RGBA to cairo's premultiplied ARGB, `count` pixels.
void premultiplyPixels(const std::uint8_t* src, std::uint32_t* out, int count) {
    const ChannelTable& premultiplied = premultipliedTable();
    for (int x = 0; x < count; ++x, src += 4) {
        const std::uint32_t a = src[3];
        std::uint32_t r = src[0];
        std::uint32_t g = src[1];
        std::uint32_t b = src[2];
        if (a != 255) {
            const std::uint8_t* row = premultiplied.data() + a * 256;
            r = row[r];
            g = row[g];
            b = row[b];
        }
        out[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
}

// One row of them; `out` may be the row itself, each pixel being read before it is written.
void premultiplyRow(const std::uint8_t* src, std::uint32_t* out, int width) {
    convertRow(
        width, [&](int x) { return swapOpaqueBlock(src + x * 4, out + x); },
        [&](int x, int count) { premultiplyPixels(src + x * 4, out + x, count); });
}

// Cairo's premultiplied ARGB back to straight RGBA, `count` pixels.
void unpremultiplyPixels(const std::uint32_t* src, std::uint8_t* out, int count) {
    const ChannelTable& straight = straightTable();
    for (int x = 0; x < count; ++x, out += 4) {
        const std::uint32_t p = src[x];
        const std::uint32_t a = p >> 24;
        std::uint32_t r = (p >> 16) & 0xff;
        std::uint32_t g = (p >> 8) & 0xff;
        std::uint32_t b = p & 0xff;
        if (a != 255) {
            const std::uint8_t* row = straight.data() + a * 256;
            r = row[r];
            g = row[g];
            b = row[b];
        }
        const std::uint32_t rgba = r | (g << 8) | (b << 16) | (a << 24);
        std::memcpy(out, &rgba, sizeof rgba);
    }
}

void unpremultiplyRow(const std::uint32_t* src, std::uint8_t* out, int width) {
    convertRow(
        width, [&](int x) { return swapOpaqueBlock(src + x, out + x * 4); },
        [&](int x, int count) { unpremultiplyPixels(src + x, out + x * 4, count); });
}

const cairo_user_data_key_t kOwnedPixels{};

void deletePixels(void* pixels) {
    delete static_cast<std::vector<std::uint8_t>*>(pixels);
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
    return adopted(width, height);
}

bool Texture::adopted(int width, int height) {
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
        premultiplyRow(rgba + static_cast<std::size_t>(y) * width * 4,
                       reinterpret_cast<std::uint32_t*>(out + static_cast<std::size_t>(y) * stride),
                       width);
    }
    cairo_surface_mark_dirty(surface_);
    return true;
}

Texture::Premultiplied Texture::Premultiplied::of(int width, int height,
                                                  std::vector<std::uint8_t>&& rgba) {
    Premultiplied pixels{width, height, std::move(rgba)};
    if (pixels.argb.size() != std::size_t(width) * std::size_t(height) * 4) {
        return {};
    }
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = pixels.argb.data() + static_cast<std::size_t>(y) * width * 4;
        premultiplyRow(row, reinterpret_cast<std::uint32_t*>(row), width);
    }
    return pixels;
}

bool Texture::init(Image&& image) {
    const int width = image.width();
    const int height = image.height();
    return init(Premultiplied::of(width, height, image.releasePixels()));
}

bool Texture::init(Premultiplied&& pixels) {
    const int width = pixels.width;
    const int height = pixels.height;
    if (pixels.argb.empty() || width <= 0 || height <= 0 ||
        pixels.argb.size() != std::size_t(width) * std::size_t(height) * 4) {
        Log::print("texture: empty image");
        return false;
    }
    // The surface keeps the pixels alive for as long as anything holds it.
    auto* kept = new std::vector<std::uint8_t>(std::move(pixels.argb));
    surface_ = cairo_image_surface_create_for_data(kept->data(), CAIRO_FORMAT_ARGB32, width, height,
                                                   width * 4);
    if (cairo_surface_set_user_data(surface_, &kOwnedPixels, kept, deletePixels) !=
        CAIRO_STATUS_SUCCESS) {
        delete kept;
        Log::print("texture: cannot allocate %d x %d", width, height);
        return false;
    }
    return adopted(width, height);
}

bool Texture::isWhite() const {
    checkPixels();
    return white_;
}

bool Texture::isUniform() const {
    checkPixels();
    return uniform_;
}

void Texture::checkPixels() const {
    if (checkedVersion_ == version_) {
        return;
    }
    checkedVersion_ = version_;
    cairo_surface_flush(surface_);
    const unsigned char* in = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    white_ = true;
    uniform_ = true;
    const std::uint32_t first =
        width_ > 0 && height_ > 0 ? *reinterpret_cast<const std::uint32_t*>(in) : 0;
    for (int y = 0; y < height_ && (white_ || uniform_); ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(in + static_cast<std::size_t>(y) * stride);
        for (int x = 0; x < width_; ++x) {
            // Premultiplied white has every colour channel equal to alpha.
            std::uint32_t a = row[x] >> 24;
            white_ = white_ && row[x] == ((a << 24) | (a << 16) | (a << 8) | a);
            uniform_ = uniform_ && row[x] == first;
        }
    }
}

RefPtr<Image> Texture::toImage() const {
    RefPtr<Image> image = create<Image>(width_, height_);
    if (!image || !copyInto(*image)) {
        return nullptr;
    }
    return image;
}

void Texture::copyInto(Premultiplied& out) const {
    cairo_surface_flush(surface_);
    const unsigned char* in = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    const std::size_t rowBytes = static_cast<std::size_t>(width_) * 4;
    out.width = width_;
    out.height = height_;
    // Appended row by row rather than resized and overwritten: zeroing a full window's pixels
    // first would cost as much again as copying them.
    out.argb.clear();
    out.argb.reserve(rowBytes * height_);
    for (int y = 0; y < height_; ++y) {
        const unsigned char* row = in + static_cast<std::size_t>(y) * stride;
        out.argb.insert(out.argb.end(), row, row + rowBytes);
    }
}

void Texture::straightenInPlace(std::vector<std::uint8_t>& pixels) {
    // A piece at a time through words of its own, the bytes being no words.
    constexpr std::size_t kPiece = 1024;
    std::uint32_t words[kPiece];
    const std::size_t count = pixels.size() / 4;
    for (std::size_t first = 0; first < count; first += kPiece) {
        const std::size_t n = std::min(kPiece, count - first);
        std::uint8_t* at = pixels.data() + first * 4;
        std::memcpy(words, at, n * 4);
        unpremultiplyRow(words, at, static_cast<int>(n));
    }
}

bool Texture::copyInto(Image& image) const {
    if (image.width() != width_ || image.height() != height_) {
        return false;
    }
    cairo_surface_flush(surface_);
    const unsigned char* in = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    for (int y = 0; y < height_; ++y) {
        unpremultiplyRow(
            reinterpret_cast<const std::uint32_t*>(in + static_cast<std::size_t>(y) * stride),
            image.data() + static_cast<std::size_t>(y) * width_ * Image::kBytesPerPixel, width_);
    }
    return true;
}

Texture::~Texture() {
    if (surface_) {
        cairo_surface_destroy(surface_);
    }
}

}  // namespace nubo
