#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/math/Size.h"

typedef struct _cairo_surface cairo_surface_t;

namespace nubo {

class Image;

// Pixels ready to draw: a premultiplied ARGB surface made once from an image.
class Texture : public Ref {
public:
    // Straight RGBA pixels made cairo's premultiplied ARGB where they lie, for a texture to take
    // over. Making them touches nothing shared, so a decoding thread may.
    struct Premultiplied {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> argb;

        // `rgba` holds width x height pixels, rows top to bottom.
        static Premultiplied of(int width, int height, std::vector<std::uint8_t>&& rgba);
    };

    bool init(const Image& image);
    // Takes the image's pixels over and premultiplies them where they lie, so that a decoded
    // picture needs no second copy; the image is left empty.
    bool init(Image&& image);
    // Takes the pixels over as they are.
    bool init(Premultiplied&& pixels);
    // From straight RGBA rows, top to bottom.
    bool init(int width, int height, const std::uint8_t* rgba);
    // Transparent black, for drawing into (render targets, text).
    bool init(int width, int height);

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const {
        return {static_cast<float>(width_), static_cast<float>(height_)};
    }
    cairo_surface_t* surface() const { return surface_; }

    // Tells drawers that cache work derived from the pixels (tinted copies) that they changed.
    void markContentChanged() { ++version_; }
    // Unique for the life of the process, unlike the address, so caches can key on it.
    std::uint64_t id() const { return id_; }
    std::uint64_t version() const { return version_; }

    // True when every pixel is white at some opacity (particle sprites, text masks): tinting
    // it is then the tint painted through its alpha, with no tinted copy. Checked once for
    // each version of the pixels.
    bool isWhite() const;
    // True when every pixel is the same (one colour stretched over an area: a dimming layer, a
    // bar). Checked with isWhite().
    bool isUniform() const;

    // The pixels as straight RGBA, premultiplication undone with rounding.
    RefPtr<Image> toImage() const;
    // The pixels as they are, into `out`, reusing its memory.
    void copyInto(Premultiplied& out) const;
    // Premultiplied ARGB words made straight RGBA bytes where they lie, as toImage() makes them.
    // Touches nothing shared, so another thread may do it.
    static void straightenInPlace(std::vector<std::uint8_t>& pixels);
    // The same into an image of the texture's size, reusing its memory; false when the sizes
    // differ.
    bool copyInto(Image& image) const;

protected:
    ~Texture() override;

private:
    bool allocate(int width, int height);
    // Takes surface_ as the texture's pixels when it was made; false (and one log line) if not.
    bool adopted(int width, int height);
    // Looks at the pixels once for each version, for isWhite() and isUniform().
    void checkPixels() const;

    std::uint64_t id_ = 0;
    std::uint64_t version_ = 0;
    // What isWhite() and isUniform() found in the pixels, for version checkedVersion_.
    mutable std::uint64_t checkedVersion_ = ~std::uint64_t{0};
    mutable bool white_ = false;
    mutable bool uniform_ = false;
    int width_ = 0;
    int height_ = 0;
    cairo_surface_t* surface_ = nullptr;
};

}  // namespace nubo
