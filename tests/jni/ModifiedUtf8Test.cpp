#include "jni/ModifiedUtf8.h"

#include <gtest/gtest.h>

#include <string>

namespace nubo {
namespace {

struct Encoding {
    const char* name;
    std::string utf8;
    std::string machine;
    // Valid text comes back exactly; broken text comes back as its repaired form.
    bool valid = false;
};

// The game's text, ordinary and broken, and what the machine must be given for it.
const Encoding kEncodings[] = {
    {"Ascii", "market://details?id=a.b", "market://details?id=a.b", true},
    {"Chinese", "\xE5\xBE\xAE\xE4\xBF\xA1", "\xE5\xBE\xAE\xE4\xBF\xA1", true},
    {"EmojiBecomesASurrogatePair", "\xF0\x9F\x98\x80", "\xED\xA0\xBD\xED\xB8\x80", true},
    {"LastCodePoint", "\xF4\x8F\xBF\xBF", "\xED\xAF\xBF\xED\xBF\xBF", true},
    {"NulBecomesTwoBytes", std::string("a\0b", 3), std::string("a\xC0\x80") + "b", true},
    {"StrayContinuation", "a\x80z", "a\xEF\xBF\xBDz"},
    {"LeadWithoutContinuation", "\xC3(", "\xEF\xBF\xBD("},
    {"Overlong", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
    {"EncodedSurrogate", "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    {"PastLastCodePoint", "\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    {"TruncatedAtEnd", "ok\xE4\xB8", "ok\xEF\xBF\xBD"},
    {"ByteNeverInUtf8", "\xFF", "\xEF\xBF\xBD"},
};

class ModifiedUtf8Encoding : public ::testing::TestWithParam<Encoding> {};

TEST_P(ModifiedUtf8Encoding, GivesTheMachineItsOwnForm) {
    EXPECT_EQ(ModifiedUtf8::fromUtf8(GetParam().utf8), GetParam().machine);
}

TEST_P(ModifiedUtf8Encoding, ComesBackAsValidUtf8) {
    std::string back = ModifiedUtf8::toUtf8(GetParam().machine);
    EXPECT_EQ(ModifiedUtf8::fromUtf8(back), GetParam().machine) << "the repair is stable";
    if (GetParam().valid) {
        EXPECT_EQ(back, GetParam().utf8);
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, ModifiedUtf8Encoding, ::testing::ValuesIn(kEncodings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ModifiedUtf8, MachineTextThatDoesNotDecodeBecomesReplacementCharacters) {
    const std::pair<std::string, std::string> cases[] = {
        {"\xED\xA0\xBD", "\xEF\xBF\xBD"},    // a high half alone
        {"\xED\xB8\x80x", "\xEF\xBF\xBDx"},  // a low half alone
        {"\xED\xA0\xBD"
         "a",
         "\xEF\xBF\xBD"
         "a"},                                     // a high half before a letter
        {"\xC0\x80", std::string(1, '\0')},        // the machine's NUL
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},  // four bytes, read leniently
    };
    for (const auto& [machine, utf8] : cases) {
        EXPECT_EQ(ModifiedUtf8::toUtf8(machine), utf8);
    }
}

}  // namespace
}  // namespace nubo
