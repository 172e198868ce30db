#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/math/Color4B.h"

namespace nubo {

// A decoded picture: straight (not premultiplied) 8-bit RGBA, four bytes a pixel, rows from top
// to bottom with no padding, so a renderer can upload or wrap data() as it is.
// Made with nubo::create<Image>(path), create<Image>(bytes) or create<Image>(width, height).
class Image : public Ref {
public:
    static constexpr int kBytesPerPixel = 4;
    // Larger pictures are refused rather than allocated: no texture of ours comes near this.
    static constexpr int kMaxSide = 16384;
    // And at most this many pixels (64 MiB of RGBA), so a tiny hostile header cannot ask for
    // gigabytes.
    static constexpr std::size_t kMaxPixels = 16u * 1024u * 1024u;

    // Reads and decodes a PNG, TIFF or JPEG file, recognised by its first bytes whatever its name.
    bool init(const std::string& path);
    // Decodes a PNG, TIFF or JPEG held in memory; `label` names the source in the log line on
    // failure.
    bool init(std::span<const std::uint8_t> bytes, std::string_view label = "image data");
    // A transparent black picture of the given size.
    bool init(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::uint8_t* data() const { return pixels_.data(); }
    std::uint8_t* data() { return pixels_.data(); }
    std::size_t dataSize() const { return pixels_.size(); }
    // Hands the pixels over and leaves an empty 0 x 0 picture.
    std::vector<std::uint8_t> releasePixels();

    // Outside the picture reads transparent black and writes nothing.
    Color4B pixelAt(int x, int y) const;
    void setPixel(int x, int y, Color4B color);

    // True when every pixel is fully opaque.
    bool isOpaque() const { return isOpaque(pixels_); }
    // The same of four-byte pixels with alpha in the fourth byte: straight RGBA, or cairo's
    // premultiplied words as they lie in memory.
    static bool isOpaque(std::span<const std::uint8_t> pixels);

    // Writes an 8-bit PNG with straight alpha, or without alpha when the picture is opaque;
    // false (and one log line) on failure.
    bool saveToPNG(const std::string& path) const;

private:
    // True once written; else one log line with the reason.
    static bool reportWritten(const std::string& path, const std::string& failure);
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace nubo
