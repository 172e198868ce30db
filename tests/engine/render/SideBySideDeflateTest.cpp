#include "engine/render/SideBySideDeflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

namespace nubo {
namespace {

// Runs, repeats further apart than a part and noise, so that parts meet in the middle of a
// match and the window each part gives up would have mattered.
std::vector<std::uint8_t> mixedBytes(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    std::uint32_t noise = 12345;
    for (std::size_t i = 0; i < size; ++i) {
        noise = noise * 1664525u + 1013904223u;
        const std::size_t block = i / 4096;
        bytes[i] = block % 3 == 0   ? static_cast<std::uint8_t>(i / 64)
                   : block % 3 == 1 ? static_cast<std::uint8_t>(noise >> 24)
                                    : static_cast<std::uint8_t>("flower girl"[i % 11]);
    }
    return bytes;
}

std::vector<std::uint8_t> inflated(const std::vector<std::uint8_t>& stream, std::size_t size) {
    std::vector<std::uint8_t> out(size + 1);
    uLongf outSize = out.size();
    // uncompress checks the stream's end and its Adler-32 of everything.
    if (uncompress(out.data(), &outSize, stream.data(), stream.size()) != Z_OK) {
        return {};
    }
    out.resize(outSize);
    return out;
}

// However many parts the rows are deflated in, they join as one zlib stream of exactly those
// rows after whatever the output held; no rows, more parts than rows, and rows longer than the
// blocks they are asked for in included.
TEST(SideBySideDeflateTest, PartsJoinAsOneStreamOfTheWholeInput) {
    struct Case {
        std::size_t rows;
        std::size_t rowBytes;
        std::size_t parts;
    };
    for (const Case& c : {Case{0, 1, 1}, Case{5, 1, 3}, Case{300000, 1, 1}, Case{300000, 1, 2},
                          Case{1000003, 1, 7}, Case{463, 2161, 8}, Case{9, 70001, 4}}) {
        SCOPED_TRACE(testing::Message()
                     << c.rows << " rows of " << c.rowBytes << " bytes in " << c.parts << " parts");
        const std::size_t size = c.rows * c.rowBytes;
        const std::vector<std::uint8_t> bytes = mixedBytes(size);
        const auto source = [&](std::size_t first, std::size_t count, std::uint8_t* out) {
            std::copy_n(bytes.begin() + first * c.rowBytes, count * c.rowBytes, out);
        };
        const std::vector<std::uint8_t> before = {1, 2, 3};
        std::vector<std::uint8_t> out = before;
        ASSERT_TRUE(SideBySideDeflate::append(c.rows, c.rowBytes, source, c.parts, out));
        ASSERT_EQ(std::vector(out.begin(), out.begin() + 3), before);
        EXPECT_EQ(inflated(std::vector(out.begin() + 3, out.end()), size), bytes);
    }
}

// Small inputs stay in one part; large ones are split no finer than a part's worth of bytes and
// never into more parts than the cap or the machine's threads.
TEST(SideBySideDeflateTest, SplitsOnlyWhatIsWorthSplitting) {
    EXPECT_EQ(SideBySideDeflate::partsFor(0), 1u);
    EXPECT_EQ(SideBySideDeflate::partsFor(SideBySideDeflate::kBytesPerPart * 2 - 1), 1u);
    const std::size_t parts = SideBySideDeflate::partsFor(std::size_t{1} << 40);
    EXPECT_GE(parts, 1u);
    EXPECT_LE(parts, SideBySideDeflate::kMaxParts);
    EXPECT_LE(parts, std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace
}  // namespace nubo
