#include "engine/render/PngCodec.h"

#include <libdeflate.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "engine/render/Image.h"
#include "engine/render/SideBySideDeflate.h"

namespace nubo {
namespace {

constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::size_t kChunkLengthSize = 4;
constexpr std::size_t kChunkTypeSize = 4;
constexpr std::size_t kChunkCrcSize = 4;
constexpr std::size_t kHeaderSize = 13;
constexpr std::uint32_t kMaxChunkLength = 0x7fffffffu;

constexpr std::uint8_t kColourRgb = 2;
constexpr std::uint8_t kColourRgba = 6;
constexpr std::uint8_t kBitDepth = 8;

enum RowFilter : std::uint8_t { kNone = 0, kSub = 1, kUp = 2, kAverage = 3, kPaeth = 4 };

// Screenshots are written while the game waits: the fastest level keeps a full-window picture
// within a frame budget or two, at about the size of zlib's level 1.
constexpr int kCompressionLevel = 1;

constexpr const char* kEmptyPicture = "the picture is empty";
constexpr const char* kPixelsMissing = "the pixels do not fill the picture";

std::uint32_t readBigEndian(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 |
           std::uint32_t{p[3]};
}

void writeBigEndian(std::uint8_t* p, std::uint32_t value) {
    p[0] = static_cast<std::uint8_t>(value >> 24);
    p[1] = static_cast<std::uint8_t>(value >> 16);
    p[2] = static_cast<std::uint8_t>(value >> 8);
    p[3] = static_cast<std::uint8_t>(value);
}

bool isType(const std::uint8_t* type, const char* name) {
    return std::memcmp(type, name, kChunkTypeSize) == 0;
}

// A chunk's type is critical when its first letter is upper case: a reader must understand it.
bool isCritical(const std::uint8_t* type) {
    return (type[0] & 0x20) == 0;
}

struct Chunk {
    const std::uint8_t* type = nullptr;
    std::span<const std::uint8_t> data;
};

// Reads the chunk at `offset` and moves past it; false when it runs past the end of the bytes or
// its CRC does not match.
bool nextChunk(std::span<const std::uint8_t> bytes, std::size_t& offset, Chunk& chunk) {
    constexpr std::size_t kFraming = kChunkLengthSize + kChunkTypeSize + kChunkCrcSize;
    if (bytes.size() - offset < kFraming) {
        return false;
    }
    const std::uint32_t length = readBigEndian(bytes.data() + offset);
    if (length > kMaxChunkLength || bytes.size() - offset - kFraming < length) {
        return false;
    }
    const std::uint8_t* type = bytes.data() + offset + kChunkLengthSize;
    const std::uint8_t* crc = type + kChunkTypeSize + length;
    if (libdeflate_crc32(0, type, kChunkTypeSize + length) != readBigEndian(crc)) {
        return false;
    }
    chunk.type = type;
    chunk.data = {type + kChunkTypeSize, length};
    offset += kFraming + length;
    return true;
}

struct Layout {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int channels = 0;

    std::size_t rowBytes() const { return std::size_t{width} * channels; }
    // Every row is led by its filter byte.
    std::size_t filteredSize() const { return (rowBytes() + 1) * height; }
};

bool readHeader(const Chunk& chunk, Layout& layout) {
    if (!isType(chunk.type, "IHDR") || chunk.data.size() != kHeaderSize) {
        return false;
    }
    const std::uint8_t* p = chunk.data.data();
    layout.width = readBigEndian(p);
    layout.height = readBigEndian(p + 4);
    const std::uint8_t depth = p[8];
    const std::uint8_t colour = p[9];
    const bool plain =
        p[10] == 0 && p[11] == 0 && p[12] == 0;  // deflate, adaptive filters, not interlaced
    layout.channels = colour == kColourRgba ? 4 : colour == kColourRgb ? 3 : 0;
    return depth == kBitDepth && layout.channels != 0 && plain && layout.width > 0 &&
           layout.height > 0 && layout.width <= Image::kMaxSide &&
           layout.height <= Image::kMaxSide &&
           std::size_t{layout.width} * layout.height <= Image::kMaxPixels;
}

// The zlib stream of the consecutive IDAT chunks, or nothing when the file holds a chunk this
// reader must not pass over: an unknown critical one, or transparency that it would ignore.
bool gatherImageData(std::span<const std::uint8_t> bytes, std::size_t offset,
                     std::vector<std::uint8_t>& stream) {
    bool seenData = false;
    bool dataEnded = false;
    Chunk chunk;
    while (nextChunk(bytes, offset, chunk)) {
        if (isType(chunk.type, "IEND")) {
            return seenData;
        }
        if (isType(chunk.type, "IDAT")) {
            if (dataEnded) {
                return false;
            }
            stream.insert(stream.end(), chunk.data.begin(), chunk.data.end());
            seenData = true;
            continue;
        }
        dataEnded = seenData;
        if (isType(chunk.type, "tRNS") || (isCritical(chunk.type) && !isType(chunk.type, "PLTE"))) {
            return false;
        }
    }
    return false;
}

// What each filter predicts a sample from: the samples to its left (a), above it (b) and above
// and to the left (c), already undone.
#ifdef __SSE2__

// With SSE2 a pixel's four samples sit in a register's low four bytes and are predicted
// together: the compiler does not do that by itself, and a row's pixels cannot be undone side
// by side, each depending on the one to its left.
using Samples = __m128i;

Samples noPrediction(Samples, Samples, Samples) {
    return _mm_setzero_si128();
}

Samples leftPrediction(Samples a, Samples, Samples) {
    return a;
}

Samples upperPrediction(Samples, Samples b, Samples) {
    return b;
}

// (a + b) >> 1 for each byte: SSE2 rounds its average up, so the odd sums give their half back.
Samples averagePrediction(Samples a, Samples b, Samples) {
    const Samples odd = _mm_and_si128(_mm_xor_si128(a, b), _mm_set1_epi8(1));
    return _mm_sub_epi8(_mm_avg_epu8(a, b), odd);
}

// SSE2 has no absolute value of 16-bit lanes: the larger of v and -v.
Samples absoluteOf(Samples v) {
    return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v));
}

// a, b or c, whichever is nearest to a + b - c, in that order on ties; in 16-bit lanes, as the
// distances reach past a byte.
Samples paethPrediction(Samples left, Samples upper, Samples upperLeft) {
    const Samples zero = _mm_setzero_si128();
    const Samples a = _mm_unpacklo_epi8(left, zero);
    const Samples b = _mm_unpacklo_epi8(upper, zero);
    const Samples c = _mm_unpacklo_epi8(upperLeft, zero);
    const Samples bLessC = _mm_sub_epi16(b, c);
    const Samples aLessC = _mm_sub_epi16(a, c);
    const Samples pa = absoluteOf(bLessC);
    const Samples pb = absoluteOf(aLessC);
    const Samples pc = absoluteOf(_mm_add_epi16(bLessC, aLessC));
    const Samples notA = _mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc));
    const Samples notB = _mm_cmpgt_epi16(pb, pc);
    const Samples bOrC = _mm_or_si128(_mm_and_si128(notB, c), _mm_andnot_si128(notB, b));
    const Samples chosen = _mm_or_si128(_mm_and_si128(notA, bOrC), _mm_andnot_si128(notA, a));
    return _mm_packus_epi16(chosen, chosen);
}

// Undoes one row's filter, predicting each pixel from its neighbours already undone, and writes
// the row as RGBA. `above` is the RGBA row above (zeros above the first). `row` may lie within
// the bytes `out` is being written over, a little further on: each pixel's samples are read
// before its RGBA is written, and no pixel is written over one not yet read.
template <int Channels, typename Predictor>
void unfilterPixels(const std::uint8_t* row, const std::uint8_t* above, std::uint32_t width,
                    std::uint8_t* out, Predictor predict) {
    constexpr std::uint32_t kOpaque = Channels < Image::kBytesPerPixel ? 0xff000000u : 0;
    Samples left = _mm_setzero_si128();
    Samples upperLeft = _mm_setzero_si128();
    for (std::uint32_t x = 0; x < width; ++x) {
        std::uint32_t stored = 0;
        std::memcpy(&stored, row + std::size_t{x} * Channels, Channels);
        std::uint32_t upperPixel;
        std::memcpy(&upperPixel, above + std::size_t{x} * Image::kBytesPerPixel, sizeof upperPixel);
        const Samples upper = _mm_cvtsi32_si128(static_cast<int>(upperPixel));
        left = _mm_add_epi8(_mm_cvtsi32_si128(static_cast<int>(stored)),
                            predict(left, upper, upperLeft));
        upperLeft = upper;
        const std::uint32_t pixel = static_cast<std::uint32_t>(_mm_cvtsi128_si32(left)) | kOpaque;
        std::memcpy(out + std::size_t{x} * Image::kBytesPerPixel, &pixel, sizeof pixel);
    }
}

#else

int noPrediction(int, int, int) {
    return 0;
}

int leftPrediction(int a, int, int) {
    return a;
}

int upperPrediction(int, int b, int) {
    return b;
}

int averagePrediction(int a, int b, int) {
    return (a + b) >> 1;
}

// a, b or c, whichever is nearest to a + b - c, in that order on ties.
int paethPrediction(int a, int b, int c) {
    const int pa = std::abs(b - c);
    const int pb = std::abs(a - c);
    const int pc = std::abs(a + b - 2 * c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Undoes one row's filter, predicting each sample from its neighbours already undone, and
// writes the row as RGBA. `above` is the RGBA row above (zeros above the first). `row` may lie
// within the bytes `out` is being written over, a little further on: each pixel's samples are
// read before its RGBA is written, and no pixel is written over one not yet read.
template <int Channels, typename Predictor>
void unfilterPixels(const std::uint8_t* row, const std::uint8_t* above, std::uint32_t width,
                    std::uint8_t* out, Predictor predict) {
    int left[Channels] = {};
    int upperLeft[Channels] = {};
    for (std::uint32_t x = 0; x < width; ++x) {
        std::uint8_t samples[Channels];
        std::memcpy(samples, row + std::size_t{x} * Channels, Channels);
        const std::uint8_t* upper = above + std::size_t{x} * Image::kBytesPerPixel;
        std::uint8_t* pixel = out + std::size_t{x} * Image::kBytesPerPixel;
        for (int k = 0; k < Channels; ++k) {
            left[k] =
                static_cast<std::uint8_t>(samples[k] + predict(left[k], upper[k], upperLeft[k]));
            upperLeft[k] = upper[k];
            pixel[k] = static_cast<std::uint8_t>(left[k]);
        }
        if constexpr (Channels < Image::kBytesPerPixel) {
            pixel[Channels] = 0xff;
        }
    }
}

#endif

// Rows stored as they are or against the row above (most rows of most art) carry nothing from
// pixel to pixel, so they are undone four pixels at a time, each block of samples read whole
// before its RGBA is written; the writes never reach bytes not yet read (see unfilterPixels).
// The compiler does not vectorise the plain loop, as `out` may overlap `row`. The pixels short
// of a block at the row's end are undone one by one.
template <int Channels>
bool unfilterRowInBlocks(std::uint8_t filter, const std::uint8_t* row, const std::uint8_t* above,
                         std::uint32_t width, std::uint8_t* out) {
    if (filter != kNone && filter != kUp) {
        return false;
    }
    using Block = std::uint8_t __attribute__((vector_size(16)));
    constexpr std::uint32_t kPixels = sizeof(Block) / Image::kBytesPerPixel;
    constexpr std::uint8_t kOpaque = Channels < Image::kBytesPerPixel ? 0xff : 0;
    const Block alpha = {0, 0, 0, kOpaque, 0, 0, 0, kOpaque, 0, 0, 0, kOpaque, 0, 0, 0, kOpaque};
    std::uint32_t x = 0;
    for (; std::size_t{x} * Channels + sizeof(Block) <= std::size_t{width} * Channels;
         x += kPixels) {
        Block pixels;
        if constexpr (Channels < Image::kBytesPerPixel) {
            // Four bytes from each pixel's start, the fourth the next one's red and overwritten
            // by the alpha below: plain loads, where a byte shuffle would need more than SSE2.
            std::uint32_t words[kPixels];
            for (std::uint32_t p = 0; p < kPixels; ++p) {
                std::memcpy(&words[p], row + std::size_t{x + p} * Channels, sizeof words[p]);
            }
            std::memcpy(&pixels, words, sizeof pixels);
        } else {
            std::memcpy(&pixels, row + std::size_t{x} * Channels, sizeof pixels);
        }
        if (filter == kUp) {
            Block upper;
            std::memcpy(&upper, above + std::size_t{x} * Image::kBytesPerPixel, sizeof upper);
            pixels += upper;
        }
        pixels |= alpha;
        std::memcpy(out + std::size_t{x} * Image::kBytesPerPixel, &pixels, sizeof pixels);
    }
    const std::uint8_t* rest = row + std::size_t{x} * Channels;
    const std::uint8_t* restAbove = above + std::size_t{x} * Image::kBytesPerPixel;
    std::uint8_t* restOut = out + std::size_t{x} * Image::kBytesPerPixel;
    if (filter == kUp) {
        unfilterPixels<Channels>(rest, restAbove, width - x, restOut, upperPrediction);
    } else {
        unfilterPixels<Channels>(rest, restAbove, width - x, restOut, noPrediction);
    }
    return true;
}

template <int Channels>
bool unfilterRow(std::uint8_t filter, const std::uint8_t* row, const std::uint8_t* above,
                 std::uint32_t width, std::uint8_t* out) {
    if (unfilterRowInBlocks<Channels>(filter, row, above, width, out)) {
        return true;
    }
    switch (filter) {
        case kSub:
            unfilterPixels<Channels>(row, above, width, out, leftPrediction);
            return true;
        case kAverage:
            unfilterPixels<Channels>(row, above, width, out, averagePrediction);
            return true;
        case kPaeth:
            unfilterPixels<Channels>(row, above, width, out, paethPrediction);
            return true;
        default:
            return false;
    }
}

// The inflated rows sit at the end of `pixels`, which is as large as the RGBA picture: an RGBA
// row with its filter byte is one byte longer than the RGBA it becomes, an RGB row at least as
// short, so each row is laid out as RGBA over bytes that have been read already.
template <int Channels>
bool unfilterInPlace(std::vector<std::uint8_t>& pixels, std::size_t filteredAt,
                     const Layout& layout) {
    const std::vector<std::uint8_t> zeros(std::size_t{layout.width} * Image::kBytesPerPixel, 0);
    const std::size_t outRow = zeros.size();
    const std::uint8_t* above = zeros.data();
    for (std::uint32_t y = 0; y < layout.height; ++y) {
        const std::uint8_t* row = pixels.data() + filteredAt + y * (layout.rowBytes() + 1);
        std::uint8_t* out = pixels.data() + y * outRow;
        if (!unfilterRow<Channels>(row[0], row + 1, above, layout.width, out)) {
            return false;
        }
        above = out;
    }
    return true;
}

struct DecompressorDeleter {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};
struct CompressorDeleter {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

bool inflate(const std::vector<std::uint8_t>& stream, std::uint8_t* filtered, std::size_t size) {
    std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> decompressor(
        libdeflate_alloc_decompressor());
    // Without a place for the size it produced, libdeflate insists on filling the buffer exactly.
    return decompressor &&
           libdeflate_zlib_decompress(decompressor.get(), stream.data(), stream.size(), filtered,
                                      size, nullptr) == LIBDEFLATE_SUCCESS;
}

// Flat rows (drawn screens with large even areas) deflate fastest unfiltered; rows with fine
// detail need the row-above filter to stay small and quick to deflate. More than one sample in
// eight differing from its left neighbour, on every fourth of the rows, counts as fine detail.
bool hasFineDetail(const std::uint8_t* pixels, std::uint32_t width, std::size_t height) {
    constexpr int kRowStep = 4;
    std::size_t differing = 0;
    std::size_t compared = 0;
    const std::size_t rowBytes = std::size_t(width) * Image::kBytesPerPixel;
    for (std::size_t y = 0; y < height; y += kRowStep) {
        const std::uint8_t* row = pixels + y * rowBytes;
        for (std::size_t i = Image::kBytesPerPixel; i < rowBytes; ++i) {
            differing += row[i] != row[i - Image::kBytesPerPixel];
        }
        compared += rowBytes - Image::kBytesPerPixel;
    }
    return differing * 8 > compared;
}

// A row's samples as PNG stores them, less the ones of `above` when `Subtract`: the alpha bytes
// left out when Channels is 3, red and blue taken from each other's places when the pixels are
// `Bgra`.
template <int Channels, bool Bgra, bool Subtract>
void filterSamples(const std::uint8_t* row, const std::uint8_t* above, std::uint32_t width,
                   std::uint8_t* out) {
    for (std::uint32_t x = 0; x < width; ++x, out += Channels) {
        for (int k = 0; k < Channels; ++k) {
            const int from = Bgra && k < 3 ? 2 - k : k;
            const std::size_t i = std::size_t{x} * Image::kBytesPerPixel + from;
            out[k] = static_cast<std::uint8_t>(Subtract ? row[i] - above[i] : row[i]);
        }
    }
}

// Rows [first, first + count) of the picture as PNG stores them, each led by its filter byte:
// less the row above when `up` (the first row has none above it).
template <int Channels, bool Bgra>
void filterRows(const std::uint8_t* pixels, std::uint32_t width, bool up, std::size_t first,
                std::size_t count, std::uint8_t* out) {
    const std::size_t sourceRow = std::size_t{width} * Image::kBytesPerPixel;
    for (std::size_t y = first; y < first + count; ++y, out += 1 + std::size_t{width} * Channels) {
        const std::uint8_t* row = pixels + y * sourceRow;
        if (up && y > 0) {
            out[0] = kUp;
            filterSamples<Channels, Bgra, true>(row, row - sourceRow, width, out + 1);
        } else {
            out[0] = kNone;
            filterSamples<Channels, Bgra, false>(row, row, width, out + 1);
        }
    }
}

using FilterRowsFunction = void (*)(const std::uint8_t* pixels, std::uint32_t width, bool up,
                                    std::size_t first, std::size_t count, std::uint8_t* out);

FilterRowsFunction rowsFilterFor(int channels, PngCodec::PixelOrder order) {
    const bool bgra = order == PngCodec::PixelOrder::Bgra;
    if (channels == 4) {
        return bgra ? filterRows<4, true> : filterRows<4, false>;
    }
    return bgra ? filterRows<3, true> : filterRows<3, false>;
}

// The pixels to encode and how their rows are filtered. Whether rows are filtered against the
// ones above is decided for each run of rows filled, so that a picture deflated in parts needs
// no pass over all of it first, and a flat band and a detailed one are each filtered their way.
struct Rows {
    const std::uint8_t* pixels;
    Layout layout;
    FilterRowsFunction filter;

    void fill(std::size_t first, std::size_t count, std::uint8_t* out) const {
        const std::uint8_t* start =
            pixels + first * std::size_t{layout.width} * Image::kBytesPerPixel;
        filter(pixels, layout.width, hasFineDetail(start, layout.width, count), first, count, out);
    }
};

// Appends a chunk's length and type; endChunk fills the length in and appends the CRC once the
// data has been appended after them.
std::size_t beginChunk(std::vector<std::uint8_t>& png, const char* type) {
    const std::size_t start = png.size();
    png.resize(start + kChunkLengthSize);
    png.insert(png.end(), type, type + kChunkTypeSize);
    return start;
}

void endChunk(std::vector<std::uint8_t>& png, std::size_t start) {
    const std::size_t typeAt = start + kChunkLengthSize;
    const std::size_t dataSize = png.size() - typeAt - kChunkTypeSize;
    writeBigEndian(png.data() + start, static_cast<std::uint32_t>(dataSize));
    const std::uint32_t crc = libdeflate_crc32(0, png.data() + typeAt, kChunkTypeSize + dataSize);
    png.resize(png.size() + kChunkCrcSize);
    writeBigEndian(png.data() + png.size() - kChunkCrcSize, crc);
}

void appendHeader(std::vector<std::uint8_t>& png, const Layout& layout) {
    const std::size_t start = beginChunk(png, "IHDR");
    png.resize(png.size() + kHeaderSize, 0);  // deflate, adaptive filtering, not interlaced
    std::uint8_t* p = png.data() + png.size() - kHeaderSize;
    writeBigEndian(p, layout.width);
    writeBigEndian(p + 4, layout.height);
    p[8] = kBitDepth;
    p[9] = layout.channels == 4 ? kColourRgba : kColourRgb;
    endChunk(png, start);
}

// The filtered rows are written whole and only the compressed bytes are read back, so neither
// buffer is zeroed first and most of the compressed one's pages are never touched.
bool appendDeflated(std::vector<std::uint8_t>& png, const Rows& rows) {
    std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(
        libdeflate_alloc_compressor(kCompressionLevel));
    if (!compressor) {
        return false;
    }
    const std::size_t filteredSize = rows.layout.filteredSize();
    auto filtered = std::make_unique_for_overwrite<std::uint8_t[]>(filteredSize);
    rows.fill(0, rows.layout.height, filtered.get());
    const std::size_t bound = libdeflate_zlib_compress_bound(compressor.get(), filteredSize);
    auto compressed = std::make_unique_for_overwrite<std::uint8_t[]>(bound);
    const std::size_t size = libdeflate_zlib_compress(compressor.get(), filtered.get(),
                                                      filteredSize, compressed.get(), bound);
    if (size == 0) {
        return false;
    }
    png.insert(png.end(), compressed.get(), compressed.get() + size);
    return true;
}

// libdeflate is the faster of the two on one thread; a picture large enough to be deflated in
// parts is filtered and deflated side by side instead, straight from its pixels.
bool appendImageData(std::vector<std::uint8_t>& png, const Rows& rows) {
    const std::size_t start = beginChunk(png, "IDAT");
    const std::size_t parts = SideBySideDeflate::partsFor(rows.layout.filteredSize());
    const bool deflated = parts > 1
                              ? SideBySideDeflate::append(
                                    rows.layout.height, rows.layout.rowBytes() + 1,
                                    [&rows](std::size_t first, std::size_t count,
                                            std::uint8_t* out) { rows.fill(first, count, out); },
                                    parts, png)
                              : appendDeflated(png, rows);
    if (!deflated) {
        return false;
    }
    endChunk(png, start);
    return true;
}

std::vector<std::uint8_t> startPng(const Layout& layout) {
    std::vector<std::uint8_t> png(std::begin(kSignature), std::end(kSignature));
    appendHeader(png, layout);
    return png;
}

std::vector<std::uint8_t> finishPng(std::vector<std::uint8_t>& png, bool imageDataAppended) {
    if (!imageDataAppended) {
        return {};
    }
    endChunk(png, beginChunk(png, "IEND"));
    return std::move(png);
}

Layout layoutOf(int width, int height, bool opaque) {
    return {static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), opaque ? 3 : 4};
}

std::string writePng(const std::string& path, const std::vector<std::uint8_t>& png) {
    if (png.empty()) {
        return "out of memory";
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return std::strerror(errno);
    }
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        const std::string reason = std::strerror(errno);
        std::remove(path.c_str());
        return reason;
    }
    return "";
}

}  // namespace

bool PngCodec::decodeCommon(std::span<const std::uint8_t> bytes, Picture& out) {
    if (bytes.size() < sizeof kSignature ||
        !std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin())) {
        return false;
    }
    std::size_t offset = sizeof kSignature;
    Chunk header;
    Layout layout;
    std::vector<std::uint8_t> stream;
    if (!nextChunk(bytes, offset, header) || !readHeader(header, layout) ||
        !gatherImageData(bytes, offset, stream)) {
        return false;
    }
    // An RGBA row is one byte longer filtered than unfiltered: the picture's buffer gets that
    // byte a row more and gives it back once the rows are laid out.
    const std::size_t pictureSize =
        std::size_t{layout.width} * layout.height * Image::kBytesPerPixel;
    const std::size_t filteredSize = layout.filteredSize();
    std::vector<std::uint8_t>& pixels = out.rgba;
    pixels.resize(std::max(pictureSize, filteredSize));
    const std::size_t filteredAt = pixels.size() - filteredSize;
    if (!inflate(stream, pixels.data() + filteredAt, filteredSize)) {
        return false;
    }
    const bool unfiltered = layout.channels == 4 ? unfilterInPlace<4>(pixels, filteredAt, layout)
                                                 : unfilterInPlace<3>(pixels, filteredAt, layout);
    if (!unfiltered) {
        return false;
    }
    pixels.resize(pictureSize);
    out.width = static_cast<int>(layout.width);
    out.height = static_cast<int>(layout.height);
    return true;
}

std::vector<std::uint8_t> PngCodec::encode(const std::uint8_t* pixels, int width, int height,
                                           bool opaque, PixelOrder order) {
    if (order == PixelOrder::Bgra && !opaque) {
        return {};
    }
    const Layout layout = layoutOf(width, height, opaque);
    const Rows rows{pixels, layout, rowsFilterFor(layout.channels, order)};
    std::vector<std::uint8_t> png = startPng(layout);
    return finishPng(png, appendImageData(png, rows));
}

std::string PngCodec::writeFile(const std::string& path, std::span<const std::uint8_t> pixels,
                                int width, int height, bool opaque, PixelOrder order) {
    if (width <= 0 || height <= 0) {
        return kEmptyPicture;
    }
    if (pixels.size() != std::size_t(width) * height * Image::kBytesPerPixel) {
        return kPixelsMissing;
    }
    return writePng(path, encode(pixels.data(), width, height, opaque, order));
}

}  // namespace nubo
