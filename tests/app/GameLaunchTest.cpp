#include <gtest/gtest.h>

#include "app/HeadlessRunner.h"
#include "app/RunSession.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/TestTempDir.h"
#include "engine/render/Image.h"
#include "engine/storage/SettingsStore.h"
#include "game/frame/NuboData.h"
#include "game/frame/NuboScreenManager.h"
#include "game/promo/AppManager.h"

namespace nubo {
namespace {

// The real program, headless, on the built sample content with its embedded server and the
// simulated host: what `nubo --headless --set yinsi_agree=true --script ...` does.
class GameLaunch : public ::testing::Test {
protected:
    void SetUp() override {
        NuboData::getInstance().reset();
        NuboScreenManager::getInstance().reset();
        AppManager::getInstance()->reset();
        options_.contentDir = NUBO_CONTENT_DIR;
        options_.dataDir = dir_.file("data");
        options_.headless = true;
        options_.strict = true;
        Log::clearHistory();
    }
    void TearDown() override { SettingsStore::getInstance().close(); }

    int run(const std::string& script) {
        options_.script = dir_.write("launch.txt", script);
        RunSession session(options_);
        if (!session.start(false)) {
            return session.finish();
        }
        return HeadlessRunner::run(session);
    }

    TestTempDir dir_;
    RunnerOptions options_;
};

// The app lists come over real sockets while headless frames run faster than real time, so
// what they bring is checked by the app-list tests, which wait in real time, not here.
TEST_F(GameLaunch, ConsentGivenLogoThenHome) {
    options_.settings = {{"yinsi_agree", "true"}};
    EXPECT_EQ(run("expect scene CS_LOGO\n"
                  "expect host-call showSplash\n"
                  "expect host-call onAllInit\n"
                  "wait 1.5\n"
                  "expect scene CS_HOME\n"
                  "expect state FirstHome true\n"
                  "expect setting yinsi_agree true\n"),
              RunSession::kPassedStatus);
}

TEST_F(GameLaunch, AFailingExpectationFailsTheRunAndSaysWhatItFound) {
    options_.settings = {{"yinsi_agree", "true"}};
    EXPECT_EQ(run("expect scene CS_HOME\n"), RunSession::kFailedStatus);
    EXPECT_TRUE(Log::contains("CS_LOGO"));
}

TEST_F(GameLaunch, FirstLaunchStaysOutOfTheLogoScene) {
    EXPECT_EQ(run("wait 1\nexpect scene CS_NONE\n"), RunSession::kPassedStatus);
}

// content/scripts/frontdoor.txt from a fresh data folder: consent, agree, logo, home, map.
TEST_F(GameLaunch, FrontDoorScriptReachesTheMapWithEveryStepInItsOwnColour) {
    options_.script = std::string(NUBO_CONTENT_SOURCE_DIR) + "/scripts/frontdoor.txt";
    options_.shots = dir_.file("shots");
    RunSession session(options_);
    ASSERT_TRUE(session.start(false));
    ASSERT_EQ(HeadlessRunner::run(session), RunSession::kPassedStatus)
        << "last line: " << Log::history().back();

    RefPtr<Image> map = create<Image>(dir_.file("shots/map.png"));
    ASSERT_TRUE(map);
    auto pixel = [&](int x, int y) { return map->pixelAt(x, map->height() - 1 - y); };
    // Inside the rims of step 1's button (light blue) and step 2's (orange), not grey.
    Color4B spa = pixel(180, 231);
    EXPECT_GT(spa.b, 200);
    EXPECT_LT(spa.r, 160);
    Color4B basket = pixel(519, 364);
    EXPECT_GT(basket.r, 220);
    EXPECT_LT(basket.b, 130);
}

}  // namespace
}  // namespace nubo
