/*
 * Checks inflating of gzip and zlib data by packing known bytes with zlib itself and comparing
 * what comes back. Damaged or empty input has to give no result plus an error text, and output
 * above a given limit is refused.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "engine/base/Gzip.h"

namespace nubo {
namespace {

// In zlib, 15 selects the largest window, and adding 16 asks for a gzip wrapper instead of the
// zlib one.
constexpr int kGzipWindowBits = 15 + 16;
constexpr int kZlibWindowBits = 15;

// Packs the whole input with a single deflate() call, in the format chosen by windowBits.
std::vector<std::uint8_t> compress(const std::vector<std::uint8_t>& input, int windowBits) {
    z_stream stream{};
    EXPECT_EQ(
        deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY),
        Z_OK);
    // The bound covers the worst case for this stream's settings, so it is asked for after the
    // init. With that much room, one Z_FINISH call reaches the end of the stream.
    std::vector<std::uint8_t> out(deflateBound(&stream, input.size()));
    stream.next_in = const_cast<Bytef*>(input.data());
    stream.avail_in = static_cast<uInt>(input.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    // The buffer was sized for the worst case. Left uncut, it would carry unused bytes after the
    // stream.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// Gives the same varied bytes on each run, by keeping the low 8 bits: index 1 gives 7919 mod 256 =
// 239.
std::vector<std::uint8_t> sample(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>((i * 7919) ^ (i >> 5));
    }
    return bytes;
}

TEST(Gzip, InflatesGzipAndZlibStreams) {
    std::vector<std::uint8_t> original = sample(300000);
    for (int windowBits : {kGzipWindowBits, kZlibWindowBits}) {
        std::string error;
        std::optional<std::vector<std::uint8_t>> out =
            Gzip::inflate(compress(original, windowBits), error);
        ASSERT_TRUE(out.has_value()) << error;
        EXPECT_EQ(*out, original);
    }
}

TEST(Gzip, InflatesAnEmptyPayload) {
    std::string error;
    std::optional<std::vector<std::uint8_t>> out =
        Gzip::inflate(compress({}, kGzipWindowBits), error);
    ASSERT_TRUE(out.has_value()) << error;
    EXPECT_TRUE(out->empty());
}

TEST(Gzip, RefusesTruncatedCorruptAndEmptyInput) {
    std::vector<std::uint8_t> stream = compress(sample(5000), kGzipWindowBits);
    // The first half keeps a valid header, so the fault shows only when the data runs out before
    // the end of the stream.
    std::vector<std::uint8_t> truncated(stream.begin(), stream.begin() + stream.size() / 2);
    std::vector<std::uint8_t> corrupt = stream;
    corrupt[2] = 0x55;  // not the deflate method
    std::vector<std::uint8_t> garbage = {'n', 'o', 't', ' ', 'g', 'z', 'i', 'p'};
    for (const auto& input : {truncated, corrupt, garbage, std::vector<std::uint8_t>{}}) {
        // Declared inside the loop so that text from one input cannot satisfy the check for the
        // next.
        std::string error;
        EXPECT_FALSE(Gzip::inflate(input, error).has_value());
        EXPECT_FALSE(error.empty());
    }
}

TEST(Gzip, StopsAtTheLimitInsteadOfExpandingABomb) {
    std::vector<std::uint8_t> zeros(8u * 1024u * 1024u, 0);
    std::vector<std::uint8_t> bomb = compress(zeros, kGzipWindowBits);
    // Makes sure the input really is a bomb: 8 MiB packed into less than 64 KiB is a ratio above
    // 128 to 1.
    ASSERT_LT(bomb.size(), 64u * 1024u);
    std::string error;
    EXPECT_FALSE(Gzip::inflate(bomb, error, 1024 * 1024).has_value());
    EXPECT_NE(error.find("exceeds"), std::string::npos) << error;
    // Exactly at the limit is still accepted.
    error.clear();
    std::optional<std::vector<std::uint8_t>> out = Gzip::inflate(bomb, error, zeros.size());
    ASSERT_TRUE(out.has_value()) << error;
    EXPECT_EQ(out->size(), zeros.size());
}

}  // namespace
}  // namespace nubo
