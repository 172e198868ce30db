#include "engine/render/JpegDecoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>

// After <cstdio>: jpeglib.h uses FILE and size_t without declaring them.
#include <jpeglib.h>

#include "engine/render/Image.h"

namespace nubo {
namespace {

constexpr std::uint8_t kJpegMagic[] = {0xff, 0xd8, 0xff};

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back to
// the decoder with the message kept.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = {};
    bool damaged = false;
};

[[noreturn]] void onError(j_common_ptr info) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// A warning means damaged data that libjpeg papers over (a truncated file comes out grey at the
// bottom); such a picture is refused like any other that does not decode.
void onMessage(j_common_ptr info, int level) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    if (level < 0 && !errors->damaged) {
        (*info->err->format_message)(info, errors->message);
        errors->damaged = true;
    }
}

bool sizeAcceptable(JDIMENSION width, JDIMENSION height) {
    return width > 0 && height > 0 && width <= Image::kMaxSide && height <= Image::kMaxSide &&
           std::size_t{width} * height <= Image::kMaxPixels;
}

// Runs the decoder; kept apart from decode() so that no object with a destructor lives in the
// frame that longjmp leaves.
bool run(jpeg_decompress_struct& info, ErrorManager& errors, std::span<const std::uint8_t> bytes,
         JpegDecoder::Picture& out) {
    if (setjmp(errors.jump)) {
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (!sizeAcceptable(info.image_width, info.image_height)) {
        std::snprintf(errors.message, sizeof errors.message, "picture size out of range");
        return false;
    }
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    out.width = static_cast<int>(info.output_width);
    out.height = static_cast<int>(info.output_height);
    const std::size_t rowBytes = std::size_t{info.output_width} * Image::kBytesPerPixel;
    out.rgba.resize(rowBytes * info.output_height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out.rgba.data() + rowBytes * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    return !errors.damaged;
}

}  // namespace

bool JpegDecoder::isJpeg(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= std::size(kJpegMagic) &&
           std::equal(std::begin(kJpegMagic), std::end(kJpegMagic), bytes.begin());
}

bool JpegDecoder::decode(std::span<const std::uint8_t> bytes, Picture& out, std::string& error) {
    jpeg_decompress_struct info{};
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    errors.base.emit_message = onMessage;
    const bool ok = run(info, errors, bytes, out);
    jpeg_destroy_decompress(&info);
    if (!ok) {
        error = std::string("JPEG: ") + errors.message;
        out = Picture();
    }
    return ok;
}

}  // namespace nubo
