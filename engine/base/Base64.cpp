/*
 * Decodes base64 text in one pass, using a table built at compile time to sort characters into
 * sextet values, whitespace and errors. Sextets are gathered four at a time into 24 bits and
 * written out as three bytes; a shorter last group is handled after the loop. An error gives no
 * result at all, while empty text gives an empty vector.
 */
#include "engine/base/Base64.h"

#include <array>

namespace nubo {
namespace {

// Both markers are negative, so neither can be mistaken for a sextet of 0 to 63.
constexpr std::int8_t kInvalid = -1;
constexpr std::int8_t kSkip = -2;

constexpr std::array<std::int8_t, 256> makeTable() {
    std::array<std::int8_t, 256> table{};
    table.fill(kInvalid);
    constexpr std::string_view alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::size_t i = 0; i < alphabet.size(); ++i) {
        table[static_cast<unsigned char>(alphabet[i])] = static_cast<std::int8_t>(i);
    }
    for (char c : std::string_view(" \t\r\n\f\v")) {
        table[static_cast<unsigned char>(c)] = kSkip;
    }
    return table;
}

constexpr std::array<std::int8_t, 256> kTable = makeTable();

}  // namespace

std::optional<std::vector<std::uint8_t>> Base64::decode(std::string_view text) {
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    std::uint32_t accumulator = 0;
    int pending = 0;  // sextets gathered for the current quantum
    int padding = 0;
    for (char c : text) {
        if (c == '=') {
            ++padding;
            continue;
        }
        // Without the cast, a byte above 127 would be a negative index where char is signed.
        std::int8_t value = kTable[static_cast<unsigned char>(c)];
        if (value == kSkip) {
            continue;
        }
        if (value == kInvalid || padding > 0) {
            return std::nullopt;
        }
        accumulator = (accumulator << 6) | static_cast<std::uint32_t>(value);
        if (++pending == 4) {
            // TWFu gives sextets 19, 22, 5 and 46, which come out as the bytes 77, 97 and 110.
            out.push_back(static_cast<std::uint8_t>(accumulator >> 16));
            out.push_back(static_cast<std::uint8_t>(accumulator >> 8));
            out.push_back(static_cast<std::uint8_t>(accumulator));
            accumulator = 0;
            pending = 0;
        }
    }
    // A final quantum of two or three sextets carries one or two bytes; a single sextet cannot
    // come from any encoder, and padding must fill exactly the missing places when present.
    if (pending == 1 || padding > 2 || (padding > 0 && pending + padding != 4)) {
        return std::nullopt;
    }
    if (pending == 2) {
        // Two sextets hold 12 bits, so the low 4 are dropped: TQ== gathers 1232, which shifts to
        // 77.
        out.push_back(static_cast<std::uint8_t>(accumulator >> 4));
    } else if (pending == 3) {
        out.push_back(static_cast<std::uint8_t>(accumulator >> 10));
        out.push_back(static_cast<std::uint8_t>(accumulator >> 2));
    }
    return out;
}

}  // namespace nubo
