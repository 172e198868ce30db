#include <fuzzer/FuzzedDataProvider.h>
#include <libdeflate.h>
#include <png.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/PngCodec.h"
#include "fuzz/QuietFuzzLog.h"

namespace {

void appendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

void appendChunk(std::vector<std::uint8_t>& png, const char* type,
                 const std::vector<std::uint8_t>& data) {
    appendBigEndian(png, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    appendBigEndian(png, libdeflate_crc32(0, png.data() + typeAt, png.size() - typeAt));
}

// A PNG with sound framing around arbitrary rows: size, colour type, filter bytes and samples
// come from the input, and the rows may be short or long for the size; only the checksums are
// right, so that the fuzzer reaches the unfiltering instead of stopping at a CRC.
std::vector<std::uint8_t> framedPng(FuzzedDataProvider& input) {
    const auto width = input.ConsumeIntegralInRange<std::uint32_t>(1, 64);
    const auto height = input.ConsumeIntegralInRange<std::uint32_t>(1, 64);
    const bool alpha = input.ConsumeBool();
    const std::vector<std::uint8_t> rows = input.ConsumeRemainingBytes<std::uint8_t>();
    std::vector<std::uint8_t> header;
    appendBigEndian(header, width);
    appendBigEndian(header, height);
    header.insert(header.end(), {8, std::uint8_t(alpha ? 6 : 2), 0, 0, 0});
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(1);
    std::vector<std::uint8_t> data(libdeflate_zlib_compress_bound(compressor, rows.size()));
    data.resize(
        libdeflate_zlib_compress(compressor, rows.data(), rows.size(), data.data(), data.size()));
    libdeflate_free_compressor(compressor);
    const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> png(std::begin(signature), std::end(signature));
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", data);
    appendChunk(png, "IEND", {});
    return png;
}

// Whatever our reader accepts, libpng reads to the same pixels.
void compareWithLibpng(const std::vector<std::uint8_t>& png) {
    nubo::PngCodec::Picture ours;
    if (!nubo::PngCodec::decodeCommon(png, ours)) {
        return;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    std::vector<std::uint8_t> theirs;
    if (png_image_begin_read_from_memory(&image, png.data(), png.size())) {
        image.format = PNG_FORMAT_RGBA;
        theirs.resize(PNG_IMAGE_SIZE(image));
        if (!png_image_finish_read(&image, nullptr, theirs.data(), 0, nullptr)) {
            theirs.clear();
        }
    }
    png_image_free(&image);
    if (theirs != ours.rgba) {
        __builtin_trap();
    }
}

// A picture that decodes has the buffer its size says, and what the encoder writes of it reads
// back exactly.
void checkDecoded(std::span<const std::uint8_t> bytes) {
    nubo::RefPtr<nubo::Image> image = nubo::create<nubo::Image>(bytes);
    if (!image) {
        return;
    }
    const std::size_t expected =
        std::size_t(image->width()) * std::size_t(image->height()) * nubo::Image::kBytesPerPixel;
    const std::vector<std::uint8_t> png =
        nubo::PngCodec::encode(image->data(), image->width(), image->height(), image->isOpaque());
    nubo::PngCodec::Picture again;
    if (image->dataSize() != expected || !nubo::PngCodec::decodeCommon(png, again) ||
        !std::equal(again.rgba.begin(), again.rgba.end(), image->data(),
                    image->data() + image->dataSize())) {
        __builtin_trap();
    }
}

}  // namespace

// Arbitrary bytes go to the picture decoders as a server's icon reaches them (PNG, TIFF, JPEG);
// or, when the first byte is odd, the rest become the rows of a framed PNG that our reader and
// libpng must agree on.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QuietFuzzLog quiet;
    if (size > 0 && (data[0] & 1) != 0) {
        FuzzedDataProvider input(data + 1, size - 1);
        const std::vector<std::uint8_t> png = framedPng(input);
        compareWithLibpng(png);
        checkDecoded(png);
    } else {
        checkDecoded(std::span(data, size));
    }
    nubo::AutoreleasePool::instance().drain();
    return 0;
}
