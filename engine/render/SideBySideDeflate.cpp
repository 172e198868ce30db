#include "engine/render/SideBySideDeflate.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <new>
#include <thread>

#include "engine/base/SideBySide.h"

namespace nubo {
namespace {

constexpr int kFastestLevel = 1;
// Negative: a raw deflate stream, the zlib header and check value being written here once.
constexpr int kRawWindowBits = -15;
constexpr int kMemLevel = 8;
// Deflate with a 32 KB window at the fastest level; the second byte makes the pair a multiple
// of 31, as the format checks.
constexpr std::uint8_t kZlibHeader[] = {0x78, 0x01};
// A sync flush ends a part with an empty stored block, which the bound for a finished stream
// does not count.
constexpr std::size_t kSyncFlushBytes = 16;

// Rows are made and deflated this many bytes at a time: few enough to stay in the core's cache
// between being made and being read.
constexpr std::size_t kBlockBytes = 64 * 1024;

struct Part {
    std::size_t firstRow = 0;
    std::size_t rows = 0;
    std::unique_ptr<std::uint8_t[]> out;
    std::size_t size = 0;  // of `out`, once deflated
    std::uint32_t adler = 1;
    bool deflated = false;
};

// Deflates the part's rows a block at a time, each block's Adler-32 added to the part's, and
// ends the part: the last one ends the stream, the others end on a byte boundary with the
// stream going on. False when memory runs out. Throws nothing.
bool deflateRows(Part& part, std::size_t rowBytes, const SideBySideDeflate::RowSource& source,
                 bool last, z_stream& stream) {
    const std::size_t blockRows =
        std::max<std::size_t>(1, kBlockBytes / std::max<std::size_t>(rowBytes, 1));
    std::unique_ptr<std::uint8_t[]> block(new (std::nothrow) std::uint8_t[blockRows * rowBytes]);
    const std::size_t bound = deflateBound(&stream, part.rows * rowBytes) + kSyncFlushBytes;
    part.out.reset(new (std::nothrow) std::uint8_t[bound]);
    if (!block || !part.out || bound > std::numeric_limits<uInt>::max()) {
        return false;
    }
    stream.next_out = part.out.get();
    stream.avail_out = static_cast<uInt>(bound);
    for (std::size_t row = 0; row < part.rows; row += blockRows) {
        const std::size_t count = std::min(blockRows, part.rows - row);
        source(part.firstRow + row, count, block.get());
        part.adler = libdeflate_adler32(part.adler, block.get(), count * rowBytes);
        stream.next_in = block.get();
        stream.avail_in = static_cast<uInt>(count * rowBytes);
        if (deflate(&stream, Z_NO_FLUSH) != Z_OK || stream.avail_in != 0) {
            return false;
        }
    }
    const int result = deflate(&stream, last ? Z_FINISH : Z_SYNC_FLUSH);
    part.size = bound - stream.avail_out;
    return (last ? result == Z_STREAM_END : result == Z_OK) && stream.avail_out > 0;
}

void deflatePart(Part& part, std::size_t rowBytes, const SideBySideDeflate::RowSource& source,
                 bool last) {
    z_stream stream{};
    if (deflateInit2(&stream, kFastestLevel, Z_DEFLATED, kRawWindowBits, kMemLevel,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
        return;
    }
    part.deflated = deflateRows(part, rowBytes, source, last, stream);
    deflateEnd(&stream);
}

void appendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

}  // namespace

std::size_t SideBySideDeflate::partsFor(std::size_t size) {
    const std::size_t threads = std::max(1u, std::thread::hardware_concurrency());
    return std::clamp<std::size_t>(size / kBytesPerPart, 1,
                                   std::min<std::size_t>(threads, kMaxParts));
}

bool SideBySideDeflate::append(std::size_t rows, std::size_t rowBytes, const RowSource& source,
                               std::size_t parts, std::vector<std::uint8_t>& out) {
    parts = std::max<std::size_t>(parts, 1);
    std::vector<Part> deflated(parts);
    for (std::size_t i = 0; i < parts; ++i) {
        deflated[i].firstRow = rows * i / parts;
        deflated[i].rows = rows * (i + 1) / parts - deflated[i].firstRow;
    }
    SideBySide::run(parts, static_cast<unsigned>(parts), [&](std::size_t i) {
        deflatePart(deflated[i], rowBytes, source, i + 1 == parts);
    });
    std::size_t total = sizeof kZlibHeader + sizeof(std::uint32_t);
    std::uint32_t adler = 1;
    for (const Part& part : deflated) {
        if (!part.deflated) {
            return false;
        }
        total += part.size;
        adler = static_cast<std::uint32_t>(
            adler32_combine(adler, part.adler, static_cast<z_off_t>(part.rows * rowBytes)));
    }
    try {
        out.reserve(out.size() + total);
    } catch (const std::bad_alloc&) {
        return false;
    }
    out.insert(out.end(), std::begin(kZlibHeader), std::end(kZlibHeader));
    for (const Part& part : deflated) {
        out.insert(out.end(), part.out.get(), part.out.get() + part.size);
    }
    appendBigEndian(out, adler);
    return true;
}

}  // namespace nubo
