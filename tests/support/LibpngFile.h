#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace nubo::test {

// A PNG in any layout, written with libpng itself so that decoders meet what real encoders
// produce. `rows` are the packed sample bytes of each row.
struct PngLayout {
    int width;
    int height;
    int colorType;
    int bitDepth;
    std::vector<std::vector<std::uint8_t>> rows;
    std::vector<png_color> palette;
    std::vector<std::uint8_t> paletteAlpha;
};

// How libpng writes it.
struct PngWriting {
    int filters = PNG_ALL_FILTERS;
    int interlace = PNG_INTERLACE_NONE;
    // The colour an RGB picture marks as transparent, when it marks one.
    std::vector<png_color_16> transparentColour;
    // A small zlib buffer splits the pixel data over many IDAT chunks.
    std::size_t zlibBufferSize = 8192;
};

inline void writeLibpngFile(const std::string& path, const PngLayout& layout,
                            const PngWriting& writing = {}) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, out);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, writing.filters);
    png_set_compression_buffer_size(png, writing.zlibBufferSize);
    png_set_IHDR(png, info, layout.width, layout.height, layout.bitDepth, layout.colorType,
                 writing.interlace, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!layout.palette.empty()) {
        png_set_PLTE(png, info, layout.palette.data(), int(layout.palette.size()));
    }
    if (!layout.paletteAlpha.empty() || !writing.transparentColour.empty()) {
        png_set_tRNS(
            png, info, layout.paletteAlpha.data(), int(layout.paletteAlpha.size()),
            writing.transparentColour.empty() ? nullptr : writing.transparentColour.data());
    }
    png_write_info(png, info);
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass) {
        for (const auto& row : layout.rows) {
            png_write_row(png, row.data());
        }
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
}

}  // namespace nubo::test
