#include <gtest/gtest.h>

#include <string>

#include "app/HeadlessRunner.h"
#include "app/RunSession.h"
#include "engine/base/Log.h"
#include "game/dressup/TrophyManager.h"
#include "support/ScriptRunTest.h"

namespace nubo {
namespace {

// Window points (origin at the bottom left) of the spa script's 720x1280 window with the banner
// up: one on the back hair beside the face, clear of the tangles and the wet spots, one on the
// right tangle, and one on the face's dirt, below its label.
constexpr int kHairX = 150;
constexpr int kHairY = 629;
constexpr int kTangleX = 600;
constexpr int kTangleY = 679;
constexpr int kDirtX = 265;
constexpr int kDirtY = 936;

// `nubo --headless --strict --set yinsi_agree=true --start-scene CS_MAP --script
// content/scripts/spa.txt` on the built sample content, with the shots in a temporary folder.
class SpaScript : public test::ScriptRunTest {
protected:
    void SetUp() override {
        ScriptRunTest::SetUp();
        useScript("spa.txt");
        options_.settings = {{"yinsi_agree", "true"}};
        options_.startScene = "CS_MAP";
    }

    // Dry hair is a warm brown, wet hair a dark blue.
    static bool isDryHair(Color4B c) { return c.r > c.b + 60; }
    static bool isWetHair(Color4B c) { return c.b > c.r + 40; }
    static bool isTangle(Color4B c) { return c.r > 200 && c.g > 120 && c.b < 90; }
    // The dirt is a dark brown over the skin; the clean face is the light skin.
    static bool isDirty(Color4B c) { return c.r < 190 && c.g < 150; }
    static bool isClean(Color4B c) { return c.r > 230 && c.g > 190; }
};

TEST_F(SpaScript, PlaysTheWholeStepToTheNextButtonAndTheShotsShowEachTask) {
    RunSession session(options_);
    ASSERT_TRUE(session.start(false));
    ASSERT_EQ(HeadlessRunner::run(session), RunSession::kPassedStatus)
        << "last line: " << Log::history().back();

    EXPECT_TRUE(isDryHair(shotPixel("spa_01_start.png", kHairX, kHairY)));
    EXPECT_TRUE(isWetHair(shotPixel("spa_03_washed.png", kHairX, kHairY)));
    EXPECT_TRUE(isDryHair(shotPixel("spa_04_dried.png", kHairX, kHairY)));
    EXPECT_TRUE(isTangle(shotPixel("spa_01_start.png", kTangleX, kTangleY)));
    EXPECT_FALSE(isTangle(shotPixel("spa_04_dried.png", kTangleX, kTangleY)))
        << "washed away, and drying does not bring it back";
    EXPECT_TRUE(isDirty(shotPixel("spa_05_wringing.png", kDirtX, kDirtY)));
    EXPECT_TRUE(isClean(shotPixel("spa_06_cleaned.png", kDirtX, kDirtY)));
    EXPECT_TRUE(TrophyManager::getInstance().getTrophy(1).open);
}

}  // namespace
}  // namespace nubo
