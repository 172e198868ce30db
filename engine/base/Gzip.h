#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace nubo {

// Inflates gzip or zlib streams (the header tells which). Output is bounded so that a small
// hostile input cannot expand into gigabytes.
class Gzip {
public:
    static constexpr std::size_t kDefaultLimit = 64u * 1024u * 1024u;

    // The inflated bytes of the first complete stream in `data`, or nothing when the stream is
    // corrupt, truncated or would exceed `limit` bytes; `error` then says why.
    static std::optional<std::vector<std::uint8_t>> inflate(std::span<const std::uint8_t> data,
                                                            std::string& error,
                                                            std::size_t limit = kDefaultLimit);
};

}  // namespace nubo
