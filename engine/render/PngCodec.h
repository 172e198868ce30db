#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace nubo {

// PNG with libdeflate, which inflates and deflates several times faster than zlib: pictures are
// decoded at every scene's start and screenshots are written while the game waits. Pictures
// large enough to pay for threads are deflated in parts side by side (SideBySideDeflate).
//
// The reader takes the layouts art is stored in (8-bit RGB or RGBA, not interlaced) and only
// sound files of them; any other layout, and any damaged file, is declined without a word so that
// a general decoder can read it or say what is wrong with it.
class PngCodec {
public:
    // How the four bytes of a pixel lie: straight RGBA, or (opaque pictures only) blue, green,
    // red and alpha, as cairo's premultiplied words lie in a little-endian machine's memory,
    // which for opaque pixels are straight already.
    enum class PixelOrder { Rgba, Bgra };

    struct Picture {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgba;  // straight alpha, rows top to bottom, no padding
    };

    // True with `out` filled (opaque RGB gains alpha 255); false when declined.
    static bool decodeCommon(std::span<const std::uint8_t> bytes, Picture& out);

    // The PNG of `width` x `height` pixels (rows top to bottom, no padding), straight RGBA or
    // (opaque only) `Bgra`: RGB when `opaque`, the alpha bytes left out. Empty only when memory
    // runs out, or for Bgra pixels that are not opaque.
    static std::vector<std::uint8_t> encode(const std::uint8_t* pixels, int width, int height,
                                            bool opaque, PixelOrder order = PixelOrder::Rgba);
    // Writes that PNG to `path` and returns why it could not ("" once written), declining pixels
    // that are not width x height; a file left half written is removed. Nothing is logged, so
    // that it may run off the game's thread.
    static std::string writeFile(const std::string& path, std::span<const std::uint8_t> pixels,
                                 int width, int height, bool opaque,
                                 PixelOrder order = PixelOrder::Rgba);
};

}  // namespace nubo
