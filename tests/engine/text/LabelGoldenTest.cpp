#include <gtest/gtest.h>

#include <string>

#include "../render/RenderTestSupport.h"
#include "engine/text/Label.h"
#include "support/Stage.h"

namespace nubo {
namespace {

using test::countNonBlack;
using test::expectMatchesGolden;
using test::renderNode;

// "The flower girl carries the petal basket" and the wedding, in Chinese.
const std::string kChinese =
    "\xe8\x8a\xb1\xe7\xab\xa5\xe6\x8f\x90\xe7\x9d\x80\xe8\x8a\xb1\xe7\x93\xa3\xe7\xaf\xae"
    "\xe8\xb5\xb0\xe8\xbf\x87\xe5\xa9\x9a\xe7\xa4\xbc\xe7\x9a\x84\xe9\x80\x9a\xe9\x81\x93"
    "\xef\xbc\x8c\xe5\x90\x91\xe6\xaf\x8f\xe4\xbd\x8d\xe5\xae\xbe\xe5\xae\xa2\xe5\xbe\xae"
    "\xe7\xac\x91\xe3\x80\x82";

struct GoldenCase {
    const char* golden;
    std::string text;
    Label::Alignment alignment;
};

class LabelGolden : public ::testing::TestWithParam<GoldenCase> {};

// Wrapped at the label's width; the Chinese characters come from the installed font with
// Chinese coverage, so they show as glyphs, not boxes.
TEST_P(LabelGolden, WrapsAtItsWidthAndDrawsEveryScript) {
    constexpr int kWidth = 200;
    constexpr int kHeight = 150;
    test::Stage stage({kWidth, kHeight});
    Label* label = Label::createWithSystemFont(GetParam().text, Label::kDefaultFamily, 18);
    label->setMaxLineWidth(180);
    label->setAlignment(GetParam().alignment);
    label->setTextColor({255, 255, 255, 255});
    label->setAnchorPoint({0, 1});
    label->setPosition({10, kHeight - 6});
    stage.scene()->addChild(label);
    EXPECT_GT(label->getLines().size(), 2u);
    EXPECT_LE(label->getContentSize().width, 180);
    expectMatchesGolden(*renderNode(*stage.scene(), kWidth, kHeight), GetParam().golden, 8);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, LabelGolden,
    ::testing::Values(
        GoldenCase{"label_latin",
                   "The flower girl carries the petal basket down the aisle, smiling at every "
                   "guest.",
                   Label::Alignment::Left},
        GoldenCase{"label_chinese", kChinese, Label::Alignment::Left},
        GoldenCase{"label_mixed",
                   "Privacy \xe9\x9a\x90\xe7\xa7\x81\xe6\x94\xbf\xe7\xad\x96 v2: " + kChinese +
                       " support@example.com",
                   Label::Alignment::Center}),
    [](const ::testing::TestParamInfo<GoldenCase>& info) {
        return std::string(info.param.golden);
    });

// A text much taller than one texture (a long policy) is drawn in tiles that meet without a
// gap: the picture across a seam between two tiles is a golden, and the last lines show too.
TEST(LabelTiles, ATextTallerThanOneTextureShowsEveryPartIncludingTheSeams) {
    std::string text;
    for (int i = 1; i <= 400; ++i) {
        text += (i == 1 ? "" : "\n") + std::string("Line ") + std::to_string(i) + " of the policy";
    }
    constexpr int kSide = 160;
    test::Stage stage({kSide, kSide});
    Label* label = Label::createWithSystemFont(text, Label::kDefaultFamily, 16);
    label->setTextColor({255, 255, 255, 255});
    label->setAnchorPoint({0, 1});
    stage.scene()->addChild(label);
    const float height = label->getContentSize().height;
    ASSERT_GT(height, 3 * Label::kTileHeight);
    EXPECT_EQ(label->getTileCount(),
              static_cast<std::size_t>((static_cast<int>(height) + Label::kTileHeight - 1) /
                                       Label::kTileHeight));

    // The first seam in the middle of the window.
    label->setPosition({4, kSide / 2 + static_cast<float>(Label::kTileHeight)});
    expectMatchesGolden(*renderNode(*stage.scene(), kSide, kSide), "label_tile_seam", 8);

    // The end of the text at the bottom of the window.
    label->setPosition({4, height});
    EXPECT_GT(countNonBlack(*renderNode(*stage.scene(), kSide, kSide)), 200);
    EXPECT_EQ(label->getLines().back(), "Line 400 of the policy");
}

}  // namespace
}  // namespace nubo
