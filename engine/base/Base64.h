#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace nubo {

// Standard base64 (RFC 4648 alphabet) as found in exported data files. Whitespace anywhere is
// skipped because exporters wrap long values over many lines.
class Base64 {
public:
    // The decoded bytes, or nothing when the text holds a character outside the alphabet, padding
    // in the middle, or a length that cannot come from an encoder.
    static std::optional<std::vector<std::uint8_t>> decode(std::string_view text);
};

}  // namespace nubo
