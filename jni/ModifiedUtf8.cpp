/*
 * Converts between standard UTF-8 and the form JNI uses, which differs in two places: U+0000 takes
 * two bytes, and a character past U+FFFF is written as two surrogates of three bytes each. Both
 * directions decode one code point at a time with decodeAt() and write it out again, so malformed
 * input comes out as U+FFFD and the output is well-formed. The machineForm flag selects which
 * input is accepted.
 */
#include "jni/ModifiedUtf8.h"

#include <optional>

namespace nubo {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kFirstHighSurrogate = 0xD800;
constexpr char32_t kFirstLowSurrogate = 0xDC00;
constexpr char32_t kPastLowSurrogates = 0xE000;
constexpr char32_t kFirstSupplementary = 0x10000;

// What a lead byte starts: the sequence's length, the range its second byte must lie in (which
// rules out overlong forms, surrogates and code points past U+10FFFF) and its own payload bits.
struct Lead {
    int length;
    // Not used when the length is 1.
    unsigned char secondLow, secondHigh;
    char32_t bits;
};

// The machine's form also has C0 80 for U+0000 and three-byte surrogate halves.
std::optional<Lead> leadOf(unsigned char byte, bool machineForm) {
    if (byte < 0x80) {
        return Lead{1, 0, 0, byte};
    }
    if (byte == 0xC0 && machineForm) {
        return Lead{2, 0x80, 0x80, 0};
    }
    // C0 and C1 could start only overlong forms of ASCII, so the range begins at C2.
    if (byte >= 0xC2 && byte <= 0xDF) {
        return Lead{2, 0x80, 0xBF, byte & 0x1Fu};
    }
    if (byte == 0xE0) {
        return Lead{3, 0xA0, 0xBF, 0};
    }
    if (byte == 0xED) {
        // ED A0 to ED BF would encode U+D800 to U+DFFF: halves of a pair in the machine's form,
        // errors in standard UTF-8.
        return Lead{3, 0x80, static_cast<unsigned char>(machineForm ? 0xBF : 0x9F), 0x0D};
    }
    if (byte >= 0xE1 && byte <= 0xEF) {
        return Lead{3, 0x80, 0xBF, byte & 0x0Fu};
    }
    if (byte == 0xF0) {
        return Lead{4, 0x90, 0xBF, 0};
    }
    if (byte >= 0xF1 && byte <= 0xF3) {
        return Lead{4, 0x80, 0xBF, byte & 0x07u};
    }
    if (byte == 0xF4) {
        // F4 8F BF BF is U+10FFFF, the last code point, so a second byte above 8F is refused.
        return Lead{4, 0x80, 0x8F, 4};
    }
    return std::nullopt;
}

// Decodes the character at pos and moves past it. A malformed sequence gives U+FFFD and is
// skipped as far as it was well-formed, so that the byte which broke it starts the next one.
char32_t decodeAt(std::string_view text, std::size_t& pos, bool machineForm) {
    // pos must lie inside the text. It moves by at least one byte per call, which is what ends the
    // callers' loops.
    std::optional<Lead> lead = leadOf(static_cast<unsigned char>(text[pos]), machineForm);
    ++pos;
    if (!lead) {
        return kReplacement;
    }
    char32_t code = lead->bits;
    for (int i = 1; i < lead->length; ++i) {
        if (pos >= text.size()) {
            return kReplacement;
        }
        auto byte = static_cast<unsigned char>(text[pos]);
        // Just the second byte has a special range; later ones are plain continuation bytes.
        unsigned char low = i == 1 ? lead->secondLow : 0x80;
        unsigned char high = i == 1 ? lead->secondHigh : 0xBF;
        if (byte < low || byte > high) {
            // pos still points at the offending byte: E2 41 gives U+FFFD, and the next call reads
            // 41 as "A".
            return kReplacement;
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC, the euro
        // sign.
        code = (code << 6) | (byte & 0x3Fu);
        ++pos;
    }
    return code;
}

// Surrogates are not refused here, since appendMachineForm relies on getting their three-byte
// form.
void appendUtf8(std::string& out, char32_t code) {
    auto put = [&](char32_t byte) { out.push_back(static_cast<char>(byte)); };
    if (code < 0x80) {
        put(code);
    } else if (code < 0x800) {
        put(0xC0 | (code >> 6));
        put(0x80 | (code & 0x3F));
    } else if (code < kFirstSupplementary) {
        put(0xE0 | (code >> 12));
        put(0x80 | ((code >> 6) & 0x3F));
        put(0x80 | (code & 0x3F));
    } else {
        put(0xF0 | (code >> 18));
        put(0x80 | ((code >> 12) & 0x3F));
        put(0x80 | ((code >> 6) & 0x3F));
        put(0x80 | (code & 0x3F));
    }
}

void appendMachineForm(std::string& out, char32_t code) {
    if (code == 0) {
        out += "\xC0\x80";
    } else if (code >= kFirstSupplementary) {
        // For U+1F600 the offset is 0xF600. Its upper bits, 0x3D, give D83D and its lower ten,
        // 0x200, give DE00, written as ED A0 BD ED B8 80.
        char32_t offset = code - kFirstSupplementary;
        appendUtf8(out, kFirstHighSurrogate + (offset >> 10));
        appendUtf8(out, kFirstLowSurrogate + (offset & 0x3FF));
    } else {
        appendUtf8(out, code);
    }
}

bool isHighSurrogate(char32_t code) {
    return code >= kFirstHighSurrogate && code < kFirstLowSurrogate;
}

bool isLowSurrogate(char32_t code) {
    return code >= kFirstLowSurrogate && code < kPastLowSurrogates;
}

}  // namespace

std::string ModifiedUtf8::fromUtf8(std::string_view text) {
    std::string out;
    // A first estimate: U+0000, a four-byte character or a replaced byte makes the output longer
    // than the input.
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        // Strict decoding turns surrogates in the input into U+FFFD, so the surrogates in the
        // output come in pairs.
        appendMachineForm(out, decodeAt(text, pos, false));
    }
    return out;
}

std::string ModifiedUtf8::toUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t code = decodeAt(text, pos, true);
        if (isHighSurrogate(code)) {
            // Looks ahead with a separate position, so that a character which does not complete
            // the pair is decoded again in its own right.
            std::size_t next = pos;
            char32_t low = next < text.size() ? decodeAt(text, next, true) : kReplacement;
            if (isLowSurrogate(low)) {
                // The reverse of the split: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
                code = kFirstSupplementary + ((code - kFirstHighSurrogate) << 10) +
                       (low - kFirstLowSurrogate);
                pos = next;
            } else {
                code = kReplacement;
            }
        } else if (isLowSurrogate(code)) {
            // A low half reached here had no high half before it, and standard UTF-8 cannot hold
            // it.
            code = kReplacement;
        }
        appendUtf8(out, code);
    }
    return out;
}

}  // namespace nubo
