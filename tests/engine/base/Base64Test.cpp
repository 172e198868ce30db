#include <gtest/gtest.h>

#include <string>

#include "engine/base/Base64.h"

namespace nubo {
namespace {

struct DecodeCase {
    const char* text;
    const char* decoded;  // nullptr: the text must be refused
};

class Base64Decode : public testing::TestWithParam<DecodeCase> {};

TEST_P(Base64Decode, MatchesExpectedBytes) {
    const DecodeCase& c = GetParam();
    std::optional<std::vector<std::uint8_t>> bytes = Base64::decode(c.text);
    if (!c.decoded) {
        EXPECT_FALSE(bytes.has_value()) << c.text;
        return;
    }
    ASSERT_TRUE(bytes.has_value()) << c.text;
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), c.decoded);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Base64Decode,
    testing::Values(DecodeCase{"", ""}, DecodeCase{"Zg==", "f"}, DecodeCase{"Zm8=", "fo"},
                    DecodeCase{"Zm9v", "foo"}, DecodeCase{"Zm9vYg==", "foob"},
                    DecodeCase{"Zm9vYmFy", "foobar"},
                    // Unpadded endings and line-wrapped text as exporters write it.
                    DecodeCase{"Zm9vYg", "foob"}, DecodeCase{"\tZm9v\n  YmFy\r\n", "foobar"},
                    DecodeCase{"+/+/", "\xfb\xff\xbf"},
                    // Refused: foreign characters, a lone sextet, padding too early or too long.
                    DecodeCase{"Zm9v!", nullptr}, DecodeCase{"Zm9vY", nullptr},
                    DecodeCase{"Zg=a", nullptr}, DecodeCase{"Zg===", nullptr},
                    DecodeCase{"Zm9v=", nullptr}, DecodeCase{"Zm-_", nullptr}));

}  // namespace
}  // namespace nubo
