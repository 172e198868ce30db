#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace nubo {

// Decodes baseline and progressive JPEG pictures (what servers send as icons) to straight RGBA,
// rows top to bottom; every pixel comes out opaque. Pictures beyond Image's size limits are
// refused before anything is allocated for them, and damaged or truncated data is refused too.
class JpegDecoder {
public:
    struct Picture {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgba;
    };

    static bool isJpeg(std::span<const std::uint8_t> bytes);
    // False with a readable reason in `error` when the bytes do not decode.
    static bool decode(std::span<const std::uint8_t> bytes, Picture& out, std::string& error);
};

}  // namespace nubo
