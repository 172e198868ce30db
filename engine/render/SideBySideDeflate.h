#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace nubo {

// One zlib stream deflated in parts side by side. A full-window screenshot takes several times
// longer to deflate than to draw, and its parts can be deflated independently once each gives
// up the window of bytes before it. zlib is used because it can end a part on a byte boundary
// without ending the stream (a sync flush), which is what lets parts join; its fastest level
// writes a little more than libdeflate's, so screenshots come out 6-20 % larger.
class SideBySideDeflate {
public:
    // A part this large takes several times longer to deflate than its thread takes to start
    // and join, and loses little to the window it gives up.
    static constexpr std::size_t kBytesPerPart = 256 * 1024;
    static constexpr unsigned kMaxParts = 8;

    // How many parts `size` bytes are deflated in on this machine: 1 means that deflating them
    // side by side gains nothing.
    static std::size_t partsFor(std::size_t size);
    // Appends the zlib stream of `data`, at the fastest level, deflated in `parts` parts (at
    // least one) on as many threads; false, with `out` as it was, when memory runs out.
    static bool append(std::span<const std::uint8_t> data, std::size_t parts,
                       std::vector<std::uint8_t>& out);
};

}  // namespace nubo
