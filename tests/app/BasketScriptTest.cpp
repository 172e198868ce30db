#include <gtest/gtest.h>

#include "app/HeadlessRunner.h"
#include "app/RunSession.h"
#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "game/frame/NuboData.h"
#include "support/ScriptRunTest.h"

namespace nubo {
namespace {

// The basket script, basket.txt, run strict on the sample content.
class BasketScript : public test::ScriptRunTest {
protected:
    void SetUp() override {
        ScriptRunTest::SetUp();
        useScript("basket.txt");
        options_.settings = {{"yinsi_agree", "true"}};
    }
};

TEST_F(BasketScript, WeavesDecoratesAndLeavesWithThePictureOfTheBasket) {
    RunSession session(options_);
    ASSERT_TRUE(session.start(false));
    ASSERT_EQ(HeadlessRunner::run(session), RunSession::kPassedStatus)
        << "last line: " << Log::history().back();

    // The middle of the window is empty workshop before weaving and woven basket after.
    EXPECT_NE(shotPixel("weave_start.png", 360, 600), shotPixel("weave_woven.png", 360, 600));

    // The departure kept a window-sized picture holding the basket where it showed.
    RenderTexture* picture = NuboData::getInstance().getSaveFace();
    ASSERT_NE(picture, nullptr);
    RefPtr<Image> pixels = picture->getTexture()->toImage();
    ASSERT_EQ(pixels->width(), 720);
    ASSERT_EQ(pixels->height(), 1280);
    int x = static_cast<int>(picture->getAnchorPoint().x * 720);
    int y = static_cast<int>(picture->getAnchorPoint().y * 1280);
    EXPECT_EQ(pixels->pixelAt(x, 1279 - y).a, 255);
    EXPECT_EQ(pixels->pixelAt(5, 5).a, 0);
}

}  // namespace
}  // namespace nubo
