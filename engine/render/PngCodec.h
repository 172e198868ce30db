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

    // The PNG of straight RGBA pixels (rows top to bottom, no padding): RGB when `opaque`, the
    // alpha bytes left out. Empty only when memory runs out.
    static std::vector<std::uint8_t> encode(const std::uint8_t* rgba, int width, int height,
                                            bool opaque);
    // The same from pixels the caller is done with (width x height of them): the rows are
    // filtered where they lie, so that no second picture-sized buffer is touched, and `rgba` no
    // longer holds the picture afterwards. A picture with alpha grows it by a byte a row, and
    // is filtered into a copy instead where its memory has no room for that.
    static std::vector<std::uint8_t> encodeInPlace(std::vector<std::uint8_t>& rgba, int width,
                                                   int height, bool opaque,
                                                   PixelOrder order = PixelOrder::Rgba);
    // Writes that PNG to `path` and returns why it could not ("" once written); a file left
    // half written is removed. Nothing is logged, so that it may run off the game's thread.
    static std::string writeFile(const std::string& path, const std::uint8_t* rgba, int width,
                                 int height, bool opaque);
    // Writes the PNG encodeInPlace makes, declining pixels that are not width x height.
    static std::string writeFileInPlace(const std::string& path, std::vector<std::uint8_t>& rgba,
                                        int width, int height, bool opaque,
                                        PixelOrder order = PixelOrder::Rgba);
};

}  // namespace nubo
