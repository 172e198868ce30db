#include <gtest/gtest.h>

#include "app/HeadlessRunner.h"
#include "app/RunSession.h"
#include "engine/base/Log.h"
#include "support/ScriptRunTest.h"

namespace nubo {
namespace {

// The promotion script, promo.txt, run strict on the sample content.
class PromoScript : public test::ScriptRunTest {
protected:
    void SetUp() override {
        ScriptRunTest::SetUp();
        useScript("promo.txt");
        options_.settings = {{"yinsi_agree", "true"}};
    }

    static int brightness(Color4B c) { return c.r + c.g + c.b; }
    // How much darker, summed over the three channels, the pop-up's backdrop makes the game.
    static constexpr int kDimmed = 150;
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
