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

struct Part {
    std::span<const std::uint8_t> in;
    std::unique_ptr<std::uint8_t[]> out;
    std::size_t size = 0;  // of `out`, once deflated
    std::uint32_t adler = 0;
    bool deflated = false;
};

// Deflates the part; the last one ends the stream, the others end on a byte boundary with the
// stream going on. Throws nothing.
void deflatePart(Part& part, bool last) {
    if (part.in.size() > std::numeric_limits<uInt>::max()) {
        return;
    }
    z_stream stream{};
    if (deflateInit2(&stream, kFastestLevel, Z_DEFLATED, kRawWindowBits, kMemLevel,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
        return;
    }
    const std::size_t bound = deflateBound(&stream, part.in.size()) + kSyncFlushBytes;
    part.out.reset(new (std::nothrow) std::uint8_t[bound]);
    if (part.out && bound <= std::numeric_limits<uInt>::max()) {
        stream.next_in = const_cast<Bytef*>(part.in.data());
        stream.avail_in = static_cast<uInt>(part.in.size());
        stream.next_out = part.out.get();
        stream.avail_out = static_cast<uInt>(bound);
        const int result = deflate(&stream, last ? Z_FINISH : Z_SYNC_FLUSH);
        part.deflated = (last ? result == Z_STREAM_END : result == Z_OK) && stream.avail_in == 0 &&
                        stream.avail_out > 0;
        part.size = bound - stream.avail_out;
        part.adler = libdeflate_adler32(1, part.in.data(), part.in.size());
    }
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

bool SideBySideDeflate::append(std::span<const std::uint8_t> data, std::size_t parts,
                               std::vector<std::uint8_t>& out) {
    parts = std::max<std::size_t>(parts, 1);
    std::vector<Part> deflated(parts);
    for (std::size_t i = 0; i < parts; ++i) {
        const std::size_t begin = data.size() * i / parts;
        const std::size_t end = data.size() * (i + 1) / parts;
        deflated[i].in = data.subspan(begin, end - begin);
    }
    SideBySide::run(parts, static_cast<unsigned>(parts),
                    [&](std::size_t i) { deflatePart(deflated[i], i + 1 == parts); });
    std::size_t total = sizeof kZlibHeader + sizeof(std::uint32_t);
    std::uint32_t adler = 1;
    for (const Part& part : deflated) {
        if (!part.deflated) {
            return false;
        }
        total += part.size;
        adler = static_cast<std::uint32_t>(
            adler32_combine(adler, part.adler, static_cast<z_off_t>(part.in.size())));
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
