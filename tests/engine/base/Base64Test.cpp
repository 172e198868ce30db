/*
 * Runs the Base64 decoder over a table of texts, each paired with the bytes it must give or with a
 * mark that it must be refused. One parameterised test handles both outcomes.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Base64.h"
#include "support/CaseNames.h"

namespace nubo {
namespace {

struct DecodeCase {
    // Becomes part of the test's name, so it must be unique and made of characters gtest accepts
    // there.
    const char* name;
    const char* text;
    const char* decoded;  // nullptr: the text must be refused
};

class Base64Decode : public testing::TestWithParam<DecodeCase> {};

TEST_P(Base64Decode, MatchesExpectedBytes) {
    const DecodeCase& c = GetParam();
    std::optional<std::vector<std::uint8_t>> bytes = Base64::decode(c.text);
    // Refusal is an empty optional, which differs from the empty byte list that the empty text
    // decodes to.
    if (!c.decoded) {
        EXPECT_FALSE(bytes.has_value()) << c.text;
        return;
    }
    ASSERT_TRUE(bytes.has_value()) << c.text;
    // The expected text ends at its first zero byte, so a case whose output contains one cannot be
    // written in this table.
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), c.decoded);
}

// "+/+/" is the sextets 62, 63, 62, 63, whose 24 bits regroup to fb ff bf. A lone sextet has 6
// bits, too few for a byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, Base64Decode,
    testing::Values(DecodeCase{"Empty", "", ""}, DecodeCase{"TwoPads", "Zg==", "f"},
                    DecodeCase{"OnePad", "Zm8=", "fo"}, DecodeCase{"ThreeBytes", "Zm9v", "foo"},
                    DecodeCase{"FourBytes", "Zm9vYg==", "foob"},
                    DecodeCase{"SixBytes", "Zm9vYmFy", "foobar"},
                    // Unpadded endings and line-wrapped text as exporters write it.
                    DecodeCase{"Unpadded", "Zm9vYg", "foob"},
                    DecodeCase{"LineWrapped", "\tZm9v\n  YmFy\r\n", "foobar"},
                    DecodeCase{"PlusAndSlash", "+/+/", "\xfb\xff\xbf"},
                    // Refused: foreign characters, a lone sextet, padding too early or too long.
                    DecodeCase{"ForeignCharacter", "Zm9v!", nullptr},
                    DecodeCase{"LoneSextet", "Zm9vY", nullptr},
                    DecodeCase{"PadBeforeData", "Zg=a", nullptr},
                    DecodeCase{"ThreePads", "Zg===", nullptr},
                    DecodeCase{"PadAfterWholeGroup", "Zm9v=", nullptr},
                    DecodeCase{"UrlAlphabet", "Zm-_", nullptr}),
    test::namedBy(&DecodeCase::name));

}  // namespace
}  // namespace nubo
