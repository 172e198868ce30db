#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace nubo {

// One zlib stream deflated in parts side by side. A full-window screenshot takes several times
// longer to deflate than to draw, and its parts can be deflated independently once each gives
// up the window of bytes before it. zlib is used because it can end a part on a byte boundary
// without ending the stream (a sync flush), which is what lets parts join; its fastest level
// writes a little more than libdeflate's, so screenshots come out about a tenth larger.
//
// The bytes are asked for a few rows at a time, on the thread deflating them, so that making
// them (filtering a picture's rows) is shared out with the deflating and no buffer holds them
// all.
class SideBySideDeflate {
public:
    // A part this large takes several times longer to deflate than its thread takes to start
    // and join, and loses little to the window it gives up.
    static constexpr std::size_t kBytesPerPart = 256 * 1024;
    static constexpr unsigned kMaxParts = 8;

    // Writes rows [first, first + count) of the stream's bytes to `out`, `rowBytes` each. Called
    // from several threads at once, for rows no other call asks for; must not throw.
    using RowSource = std::function<void(std::size_t first, std::size_t count, std::uint8_t* out)>;

    // How many parts `size` bytes are deflated in on this machine: 1 means that deflating them
    // side by side gains nothing.
    static std::size_t partsFor(std::size_t size);
    // Appends the zlib stream of `rows` rows of `rowBytes` bytes each, at the fastest level,
    // deflated in `parts` parts (at least one, split between rows) on as many threads; false,
    // with `out` as it was, when memory runs out.
    static bool append(std::size_t rows, std::size_t rowBytes, const RowSource& source,
                       std::size_t parts, std::vector<std::uint8_t>& out);
};

}  // namespace nubo
