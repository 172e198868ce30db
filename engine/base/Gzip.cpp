#include "engine/base/Gzip.h"

#include <zlib.h>

#include <algorithm>

namespace nubo {
namespace {

// Window bits 15 plus 32 asks zlib to recognise both the gzip and the zlib header.
constexpr int kAutoDetectWindowBits = 15 + 32;
constexpr std::size_t kChunk = 64 * 1024;

}  // namespace

std::optional<std::vector<std::uint8_t>> Gzip::inflate(std::span<const std::uint8_t> data,
                                                       std::string& error, std::size_t limit) {
    z_stream stream{};
    if (inflateInit2(&stream, kAutoDetectWindowBits) != Z_OK) {
        error = "cannot start inflating";
        return std::nullopt;
    }
    // zlib's API is not const-correct; it never writes through next_in.
    stream.next_in = const_cast<Bytef*>(data.data());
    std::vector<std::uint8_t> out;
    std::size_t remainingIn = data.size();
    int status = Z_OK;
    while (status == Z_OK) {
        if (stream.avail_in == 0) {
            uInt take = static_cast<uInt>(std::min<std::size_t>(remainingIn, kChunk));
            stream.avail_in = take;
            remainingIn -= take;
        }
        // Room for one byte past the limit tells a stream that ends exactly at the limit from
        // one that goes on.
        std::size_t before = out.size();
        std::size_t room = std::min(kChunk, limit + 1 - before);
        out.resize(before + room);
        stream.next_out = out.data() + before;
        stream.avail_out = static_cast<uInt>(room);
        status = ::inflate(&stream, Z_NO_FLUSH);
        out.resize(before + room - stream.avail_out);
        if (out.size() > limit) {
            error = "inflated data exceeds " + std::to_string(limit) + " bytes";
            status = Z_BUF_ERROR;
        } else if (status == Z_BUF_ERROR && (stream.avail_in > 0 || remainingIn > 0)) {
            status = Z_OK;  // only the output buffer was full this round
        } else if (status == Z_BUF_ERROR) {
            error = "stream is truncated";
        } else if (status != Z_OK && status != Z_STREAM_END) {
            error = stream.msg ? stream.msg : "stream is corrupt";
        }
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END) {
        return std::nullopt;
    }
    return out;
}

}  // namespace nubo
