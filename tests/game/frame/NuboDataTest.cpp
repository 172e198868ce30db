/*
 * Checks the run-wide data record: its defaults after a reset, copying of the app list, ownership
 * of the saved face picture, and the string splitter. The record is a singleton that outlives a
 * test, so the tests that use it call reset() first.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/WeakPtr.h"
#include "game/frame/NuboData.h"

namespace nubo {
namespace {

// Two defaults break the pattern of zero and false: the banner close time flag starts true and
// DressTouFa starts at 1.
TEST(NuboData, FreshRunDefaults) {
    NuboData& data = NuboData::getInstance();
    data.reset();
    EXPECT_EQ(data.getCoinNum(), 0);
    EXPECT_EQ(data.getRewardVideoStepNum(), 0);
    EXPECT_TRUE(data.getBannerCloseTime());
    EXPECT_FALSE(data.getFirstHome() || data.getBannerVisible() || data.getBannerSuccess() ||
                 data.getBannerClose() || data.getRewardVideoSuccess() ||
                 data.getInterstitialSuccess());
    EXPECT_EQ(data.getDressTouFa(), 1);
    EXPECT_EQ(data.getDressTouShi(), 0);
    EXPECT_EQ(data.getDressBasketHuaBan(), 0);
    EXPECT_EQ(data.getOpenLock(), nullptr);
}

// Changing the list after storing it, or the list that was read, must not reach the stored one.
TEST(NuboData, AppListIsCopiedBothWays) {
    NuboData& data = NuboData::getInstance();
    data.reset();
    std::vector<std::string> list = {"a.b", "c.d"};
    data.setAppList(list);
    list.push_back("changed");
    std::vector<std::string> read = data.getAppList();
    EXPECT_EQ(read, (std::vector<std::string>{"a.b", "c.d"}));
    read.clear();
    EXPECT_EQ(data.getAppList().size(), 2u);
}

// A weak pointer watches the picture without keeping it alive. Draining the pool drops the
// reference held since creation, so from then on only the record keeps the picture.
TEST(NuboData, SaveFaceHoldsTheOnlyReferenceAndReleasesTheOldPicture) {
    NuboData& data = NuboData::getInstance();
    data.reset();
    WeakPtr<RenderTexture> first(RenderTexture::create(4, 4));
    data.setSaveFace(first.get());
    AutoreleasePool::instance().drain();
    ASSERT_TRUE(first);
    data.setSaveFace(RenderTexture::create(4, 4));
    // Checked with no further drain, so the old picture must go at the moment it is replaced.
    EXPECT_FALSE(first) << "the old picture is released when a new one is stored";
    data.reset();
    AutoreleasePool::instance().drain();
    EXPECT_EQ(data.getSaveFace(), nullptr);
}

// Each separator closes a piece, and text left after the last one adds another. So "a,b," gives
// two pieces, "," gives one empty piece and an empty text gives none.
TEST(NuboData, StringVectorSplitsKeepingInnerEmptyPieces) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"a,b,c", {"a", "b", "c"}},
        {"a,,b", {"a", "", "b"}},
        {"a,b,", {"a", "b"}},
        {",a", {"", "a"}},
        {"", {}},
        {"abc", {"abc"}},
        {",", {""}},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(NuboData::getStringVector(text, ","), expected) << "'" << text << "'";
    }
    // A separator of several characters is matched as a whole.
    EXPECT_EQ(NuboData::getStringVector("a::b::", "::"), (std::vector<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace nubo
