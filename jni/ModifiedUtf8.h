#pragma once

#include <string>
#include <string_view>

namespace nubo {

// The virtual machine's string encoding at its native boundary: UTF-8 in which U+0000 is the two
// bytes C0 80 and a character outside the Basic Multilingual Plane is its UTF-16 surrogate pair,
// each half encoded as three bytes. Text handed to the machine must be exactly this, or a checking
// machine aborts; the game's text is ordinary UTF-8 that may be broken (server names and links).
class ModifiedUtf8 {
public:
    // Replaces each malformed sequence (stray continuation byte, truncated or overlong sequence,
    // surrogate, code point past U+10FFFF) with U+FFFD, then encodes the result for the machine.
    static std::string fromUtf8(std::string_view text);
    // Back to ordinary UTF-8: surrogate pairs are joined, C0 80 becomes U+0000 and whatever does
    // not decode (a lone surrogate, a broken sequence) becomes U+FFFD.
    static std::string toUtf8(std::string_view text);
};

}  // namespace nubo
