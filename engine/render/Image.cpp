/*
 * Turns encoded picture bytes into the straight RGBA pixels an Image holds, and gives access to
 * those pixels and a way to save them. A path is read whole into memory and passed to the byte
 * overload of init, where decode() chooses a decoder from the first bytes. Each decoder fills a
 * local Decoded, and the members are replaced only after it succeeds, so a failed init leaves the
 * earlier picture as it was. PNG tries PngCodec first and falls back to libpng, while TIFF goes
 * through libtiff with callbacks over the same memory.
 */
#include "engine/render/Image.h"

#include <png.h>
#include <tiffio.h>

#include <algorithm>
#include <csetjmp>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/MissingLookups.h"
#include "engine/render/JpegDecoder.h"
#include "engine/render/PngCodec.h"

namespace nubo {
namespace {

constexpr std::uint8_t kPngMagic[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::uint8_t kTiffLittleMagic[] = {'I', 'I', 42, 0};
constexpr std::uint8_t kTiffBigMagic[] = {'M', 'M', 0, 42};

// The size test has to come first, because std::equal reads magic.size() bytes from the input;
// data shorter than the magic simply does not match.
bool startsWith(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> magic) {
    return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
}

// When a decoder returns false, `error` holds the reason and the other fields may be half filled,
// so they must not be used.
struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    std::string error;
};

// The side limits are tested before the product, which keeps the multiplication small. 16384 x
// 1024 is exactly kMaxPixels and passes; 16384 x 1025 is refused though both sides are within
// range.
bool sizeAcceptable(std::uint32_t width, std::uint32_t height) {
    return width > 0 && height > 0 && width <= Image::kMaxSide && height <= Image::kMaxSide &&
           std::size_t{width} * height <= Image::kMaxPixels;
}

// libpng reports errors by calling back and never returning; the handler records the message
// and jumps back to the setjmp in runPngRead. Everything with a destructor lives outside that
// function, so the jump skips no C++ cleanup.
constexpr std::size_t kMessageSize = 256;

struct PngSession {
    std::span<const std::uint8_t> bytes;
    std::size_t offset = 0;
    // Pointers into Decoded::pixels, one a row. They are held here and not in runPngRead because a
    // jump out of that function would skip the vector's destructor.
    std::vector<png_bytep> rows;
    char message[kMessageSize] = {};
};

// The error pointer given to libpng is the session's message buffer.
[[noreturn]] void pngError(png_structp png, png_const_charp message) {
    // The message goes in as an argument, not as the format, so a percent sign in it is harmless;
    // longer text is cut to fit the buffer.
    std::snprintf(static_cast<char*>(png_get_error_ptr(png)), kMessageSize, "%s", message);
    png_longjmp(png, 1);
}

// Warnings (unknown chunks, odd colour profiles) do not stop decoding and are not worth a line.
void pngWarning(png_structp, png_const_charp) {}

void pngRead(png_structp png, png_bytep out, png_size_t count) {
    auto* session = static_cast<PngSession*>(png_get_io_ptr(png));
    // The offset never passes the end, so the subtraction cannot wrap. With 100 bytes and the
    // offset at 96, a request for 8 exceeds the 4 left and fails; png_error does not return, so
    // the copy below is not reached.
    if (count > session->bytes.size() - session->offset) {
        png_error(png, "data is truncated");
    }
    std::memcpy(out, session->bytes.data() + session->offset, count);
    session->offset += count;
}

bool runPngRead(PngSession& session, Decoded& out) {
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, session.message, pngError, pngWarning);
    if (!png) {
        std::snprintf(session.message, sizeof session.message, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // Errors raised by the libpng calls below land here with a nonzero value. `png` and `info`
    // must not be reassigned between this point and the final destroy, or their values after the
    // jump would be indeterminate.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &session, pngRead);
    // Makes libpng itself refuse an overlong side while it reads the header; the total pixel count
    // is checked just after, before the pixel buffer is allocated.
    png_set_user_limits(png, Image::kMaxSide, Image::kMaxSide);
    png_read_info(png, info);
    if (!sizeAcceptable(png_get_image_width(png, info), png_get_image_height(png, info))) {
        png_error(png, "picture size out of range");
    }

    // Every colour type is brought to 8-bit RGBA. Gamma is left alone on purpose: game art is
    // drawn exactly as stored.
    int colorType = png_get_color_type(png, info);
    int bitDepth = png_get_bit_depth(png, info);
    bool hasTransparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    // These requests together must leave four bytes a pixel. A 1-bit grey picture without tRNS,
    // for example, is expanded to 8 bits, then to RGB, then given a 0xff filler as alpha.
    if (bitDepth == 16) {
        png_set_scale_16(png);
    }
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(png);
    }
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) {
        png_set_expand_gray_1_2_4_to_8(png);
    }
    if (hasTransparency) {
        png_set_tRNS_to_alpha(png);
    }
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0) {
        png_set_gray_to_rgb(png);
    }
    // The filler is only for pictures with no alpha of their own and none made from tRNS;
    // otherwise the fourth byte is already there.
    if ((colorType & PNG_COLOR_MASK_ALPHA) == 0 && !hasTransparency) {
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    }
    png_set_interlace_handling(png);
    // Has to follow all the png_set calls: it applies them to `info`, so that the row size read
    // below is that of the converted rows.
    png_read_update_info(png, info);

    std::uint32_t width = png_get_image_width(png, info);
    std::uint32_t height = png_get_image_height(png, info);
    // libpng writes rows of its own computed size into the buffer below, so that size must match:
    // a picture 100 wide needs exactly 400 bytes a row.
    if (png_get_rowbytes(png, info) != width * Image::kBytesPerPixel) {
        png_error(png, "unsupported pixel layout");
    }
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.pixels.resize(std::size_t{width} * height * Image::kBytesPerPixel);
    session.rows.resize(height);
    // The row pointers stay valid only while out.pixels is not resized again.
    for (std::uint32_t y = 0; y < height; ++y) {
        session.rows[y] = out.pixels.data() + std::size_t{y} * width * Image::kBytesPerPixel;
    }
    png_read_image(png, session.rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

bool decodePng(std::span<const std::uint8_t> bytes, Decoded& out) {
    PngCodec::Picture picture;
    // A refusal here is not an error yet: libpng gets the same bytes and has the final say. The
    // separate `picture` keeps anything partly decoded out of `out`.
    if (PngCodec::decodeCommon(bytes, picture)) {
        out.width = picture.width;
        out.height = picture.height;
        out.pixels = std::move(picture.rgba);
        return true;
    }
    PngSession session;
    session.bytes = bytes;
    if (!runPngRead(session, out)) {
        out.error = std::string("PNG: ") + session.message;
        return false;
    }
    return true;
}

// libtiff reads through these callbacks so that a TIFF held in memory needs no temporary file.
struct TiffSource {
    std::span<const std::uint8_t> bytes;
    toff_t offset = 0;
    std::string message;
};

// Unlike pngRead, a request past the end is answered with what is left: at offset 8 of 10 bytes,
// asking for 4 copies 2. At the end it returns 0.
tmsize_t tiffRead(thandle_t handle, void* buffer, tmsize_t size) {
    auto* source = static_cast<TiffSource*>(handle);
    if (size <= 0 || source->offset >= source->bytes.size()) {
        return 0;
    }
    std::size_t count =
        std::min(static_cast<std::size_t>(size), source->bytes.size() - source->offset);
    std::memcpy(buffer, source->bytes.data() + source->offset, count);
    source->offset += count;
    return static_cast<tmsize_t>(count);
}

tmsize_t tiffWrite(thandle_t, void*, tmsize_t) {
    return 0;
}

toff_t tiffSeek(thandle_t handle, toff_t offset, int whence) {
    auto* source = static_cast<TiffSource*>(handle);
    toff_t base = whence == SEEK_CUR   ? source->offset
                  : whence == SEEK_END ? source->bytes.size()
                                       : 0;
    // Written as a subtraction so that base + offset cannot overflow. In 100 bytes, moving 70 on
    // from 40 fails because 40 > 30, and the position stays put; landing exactly on the end is
    // allowed.
    if (offset > source->bytes.size() || base > source->bytes.size() - offset) {
        return static_cast<toff_t>(-1);
    }
    source->offset = base + offset;
    return source->offset;
}

int tiffClose(thandle_t) {
    return 0;
}

toff_t tiffSize(thandle_t handle) {
    return static_cast<TiffSource*>(handle)->bytes.size();
}

// Returning 0 says that no mapping is available, so libtiff reads through tiffRead.
int tiffMap(thandle_t, void**, toff_t*) {
    return 0;
}

void tiffUnmap(thandle_t, void*, toff_t) {}

// Keeps the first message only, since later ones tend to be consequences of it. The nonzero return
// stops libtiff from calling its global handler as well.
int tiffError(TIFF*, void* user, const char*, const char* format, va_list args) {
    auto* source = static_cast<TiffSource*>(user);
    if (source->message.empty()) {
        char buffer[256];
        std::vsnprintf(buffer, sizeof buffer, format, args);
        source->message = buffer;
    }
    return 1;
}

int tiffWarning(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

// Divides the alpha back out, rounding to nearest: channel 64 at alpha 128 gives (16320 + 64) /
// 128 = 128. Alpha 0 is returned early to avoid dividing by zero, and a channel larger than its
// alpha is capped at 255.
std::uint8_t unpremultiply(std::uint32_t channel, std::uint32_t alpha) {
    if (alpha == 0 || alpha == 255) {
        return static_cast<std::uint8_t>(channel);
    }
    return static_cast<std::uint8_t>(
        std::min<std::uint32_t>(255, (channel * 255 + alpha / 2) / alpha));
}

bool decodeTiff(std::span<const std::uint8_t> bytes, Decoded& out) {
    TiffSource source;
    source.bytes = bytes;
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, tiffError, &source);
    TIFFOpenOptionsSetWarningHandlerExtR(options, tiffWarning, nullptr);
    // `source` must outlive the handle, as the callbacks and the error handler point to it; every
    // path below closes the handle before returning.
    TIFF* tiff = TIFFClientOpenExt("memory", "rm", &source, tiffRead, tiffWrite, tiffSeek,
                                   tiffClose, tiffSize, tiffMap, tiffUnmap, options);
    TIFFOpenOptionsFree(options);
    auto fail = [&](const char* fallback) {
        out.error = "TIFF: " + (source.message.empty() ? std::string(fallback) : source.message);
        return false;
    };
    if (!tiff) {
        return fail("cannot open");
    }
    // Starting from zero means that a file lacking either tag is refused by the size check.
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    if (!sizeAcceptable(width, height)) {
        TIFFClose(tiff);
        return fail("picture size out of range");
    }
    std::vector<std::uint32_t> raster(std::size_t{width} * height);
    // Top-left orientation puts the first row at the top, as Image stores it; the final 1 makes
    // libtiff stop at the first error instead of carrying on with a partial picture.
    int ok = TIFFReadRGBAImageOriented(tiff, width, height, raster.data(), ORIENTATION_TOPLEFT, 1);
    TIFFClose(tiff);
    if (!ok) {
        return fail("cannot decode");
    }
    // libtiff's RGBA reader always yields premultiplied colour; images here are straight.
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.pixels.resize(raster.size() * Image::kBytesPerPixel);
    std::uint8_t* p = out.pixels.data();
    for (std::uint32_t packed : raster) {
        std::uint32_t a = TIFFGetA(packed);
        *p++ = unpremultiply(TIFFGetR(packed), a);
        *p++ = unpremultiply(TIFFGetG(packed), a);
        *p++ = unpremultiply(TIFFGetB(packed), a);
        *p++ = static_cast<std::uint8_t>(a);
    }
    return true;
}

bool decode(std::span<const std::uint8_t> bytes, Decoded& out) {
    if (startsWith(bytes, kPngMagic)) {
        return decodePng(bytes, out);
    }
    if (startsWith(bytes, kTiffLittleMagic) || startsWith(bytes, kTiffBigMagic)) {
        return decodeTiff(bytes, out);
    }
    if (JpegDecoder::isJpeg(bytes)) {
        JpegDecoder::Picture picture;
        if (!JpegDecoder::decode(bytes, picture, out.error)) {
            return false;
        }
        out.width = picture.width;
        out.height = picture.height;
        out.pixels = std::move(picture.rgba);
        return true;
    }
    out.error = "neither a PNG, a TIFF nor a JPEG";
    return false;
}

}  // namespace

bool Image::init(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        MissingLookups::report(MissingLookups::Kind::File, path);
        return false;
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                    std::istreambuf_iterator<char>());
    if (!init(bytes, path)) {
        MissingLookups::report(MissingLookups::Kind::Unreadable, path);
        return false;
    }
    return true;
}

bool Image::init(std::span<const std::uint8_t> bytes, std::string_view label) {
    Decoded decoded;
    if (!decode(bytes, decoded)) {
        // The label is a string_view and need not end in a null, hence the explicit length.
        Log::print("Image: cannot decode %.*s: %s", static_cast<int>(label.size()), label.data(),
                   decoded.error.c_str());
        return false;
    }
    width_ = decoded.width;
    height_ = decoded.height;
    pixels_ = std::move(decoded.pixels);
    return true;
}

bool Image::init(int width, int height) {
    // A negative size turns into a huge unsigned one, -1 into 4294967295, and so fails the upper
    // limit.
    if (!sizeAcceptable(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height))) {
        Log::print("Image: refused size %dx%d", width, height);
        return false;
    }
    width_ = width;
    height_ = height;
    pixels_.assign(std::size_t(width) * std::size_t(height) * kBytesPerPixel, 0);
    return true;
}

// Zeroing the size along with the pixels keeps contains() false everywhere, so later pixel reads
// and writes touch nothing.
std::vector<std::uint8_t> Image::releasePixels() {
    width_ = 0;
    height_ = 0;
    return std::exchange(pixels_, {});
}

bool Image::isOpaque(std::span<const std::uint8_t> pixels) {
    // Without an early exit the loop vectorises, and opaque pictures are the ones asked about.
    std::uint8_t all = 255;
    // ANDing the alphas leaves 255 only if each one is 255; a single 254 clears a bit for good. An
    // empty span counts as opaque.
    for (std::size_t i = 3; i < pixels.size(); i += kBytesPerPixel) {
        all &= pixels[i];
    }
    return all == 255;
}

Color4B Image::pixelAt(int x, int y) const {
    if (!contains(x, y)) {
        return {};
    }
    // Widened before multiplying; in a picture 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3) *
    // 4 = 92.
    const std::uint8_t* p = pixels_.data() + (std::size_t(y) * width_ + x) * kBytesPerPixel;
    return {p[0], p[1], p[2], p[3]};
}

void Image::setPixel(int x, int y, Color4B color) {
    if (!contains(x, y)) {
        return;
    }
    std::uint8_t* p = pixels_.data() + (std::size_t(y) * width_ + x) * kBytesPerPixel;
    p[0] = color.r;
    p[1] = color.g;
    p[2] = color.b;
    p[3] = color.a;
}

bool Image::saveToPNG(const std::string& path) const {
    return reportWritten(path, PngCodec::writeFile(path, pixels_, width_, height_, isOpaque()));
}

// An empty `failure` means that the write succeeded.
bool Image::reportWritten(const std::string& path, const std::string& failure) {
    if (!failure.empty()) {
        Log::print("Image: cannot write %s: %s", path.c_str(), failure.c_str());
        return false;
    }
    return true;
}

}  // namespace nubo
