#include <gtest/gtest.h>

#include "app/HeadlessRunner.h"
#include "app/RunSession.h"
#include "engine/base/Log.h"
#include "engine/platform/TestTempDir.h"
#include "engine/render/Image.h"
#include "engine/storage/SettingsStore.h"
#include "game/frame/NuboData.h"
#include "game/frame/NuboScreenManager.h"
#include "game/promo/AppManager.h"

namespace nubo {
namespace {

// `nubo --headless --strict --set yinsi_agree=true --script content/scripts/promo.txt` on the
// built sample content and its embedded server, with the shots in a temporary folder.
class PromoScript : public ::testing::Test {
protected:
    void SetUp() override {
        NuboData::getInstance().reset();
        NuboScreenManager::getInstance().reset();
        AppManager::getInstance()->reset();
        options_.contentDir = NUBO_CONTENT_DIR;
        options_.dataDir = dir_.file("data");
        options_.shots = dir_.file("shots");
        options_.script = std::string(NUBO_CONTENT_SOURCE_DIR) + "/scripts/promo.txt";
        options_.settings = {{"yinsi_agree", "true"}};
        options_.headless = true;
        options_.strict = true;
        Log::clearHistory();
    }
    void TearDown() override { SettingsStore::getInstance().close(); }

    // A pixel of a shot, y counted up from the bottom as the game counts it.
    Color4B shotPixel(const std::string& shot, int x, int y) const {
        RefPtr<Image> image = create<Image>(dir_.file("shots/" + shot));
        EXPECT_TRUE(image) << shot;
        return image ? image->pixelAt(x, image->height() - 1 - y) : Color4B{};
    }
    static int brightness(Color4B c) { return c.r + c.g + c.b; }
    // How much darker, summed over the three channels, the pop-up's backdrop makes the game.
    static constexpr int kDimmed = 150;

    TestTempDir dir_;
    RunnerOptions options_;
};

TEST_F(PromoScript, BackKeyOpensTheExitDialogItsWallOpensAnAppAndBothClose) {
    RunSession session(options_);
    ASSERT_TRUE(session.start(false));
    ASSERT_EQ(HeadlessRunner::run(session), RunSession::kPassedStatus)
        << "last line: " << Log::history().back();

    // The dialog's pale panel in the middle, the home screen dimmed round it; the wall's
    // backdrop covers the whole window; after closing, the home screen undimmed again.
    const Color4B panel = shotPixel("promo_exit_dialog.png", 360, 400);
    EXPECT_GT(panel.r, 230);
    EXPECT_GT(panel.g, 230);
    const Color4B wall = shotPixel("promo_app_wall.png", 10, 10);
    EXPECT_EQ(wall.r, 0xff);
    EXPECT_EQ(wall.g, 0xf4);
    EXPECT_EQ(wall.b, 0xe0);
    EXPECT_LT(brightness(shotPixel("promo_exit_dialog.png", 10, 10)) + kDimmed,
              brightness(shotPixel("promo_closed.png", 10, 10)));
}

}  // namespace
}  // namespace nubo
