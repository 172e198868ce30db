#include <gtest/gtest.h>

#include "app/HeadlessRunner.h"
#include "app/RunSession.h"
#include "engine/base/Log.h"
#include "engine/platform/TestTempDir.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/storage/SettingsStore.h"
#include "game/frame/NuboData.h"
#include "game/frame/NuboScreenManager.h"
#include "game/promo/AppManager.h"

namespace nubo {
namespace {

// `nubo --headless --strict --set yinsi_agree=true --script content/scripts/basket.txt` on the
// built sample content, with the shots in a temporary folder.
class BasketScript : public ::testing::Test {
protected:
    void SetUp() override {
        NuboData::getInstance().reset();
        NuboScreenManager::getInstance().reset();
        AppManager::getInstance()->reset();
        options_.contentDir = NUBO_CONTENT_DIR;
        options_.dataDir = dir_.file("data");
        options_.shots = dir_.file("shots");
        options_.script = std::string(NUBO_CONTENT_SOURCE_DIR) + "/scripts/basket.txt";
        options_.settings = {{"yinsi_agree", "true"}};
        options_.headless = true;
        options_.strict = true;
        Log::clearHistory();
    }
    void TearDown() override {
        SettingsStore::getInstance().close();
        NuboData::getInstance().reset();
    }

    // A pixel of a shot, y counted up from the bottom as the game counts it.
    Color4B shotPixel(const std::string& shot, int x, int y) const {
        RefPtr<Image> image = create<Image>(dir_.file("shots/" + shot));
        EXPECT_TRUE(image) << shot;
        return image ? image->pixelAt(x, image->height() - 1 - y) : Color4B{};
    }

    TestTempDir dir_;
    RunnerOptions options_;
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
